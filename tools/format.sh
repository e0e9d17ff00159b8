#!/usr/bin/env bash
# Formats the C++ sources with the repository's .clang-format, or with
# --check says which files differ (and fails) without changing anything.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
