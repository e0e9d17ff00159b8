#!/usr/bin/env bash
# Makes a demo register of 10,000 PCs once (kept under $BENCH_DIR), and times
# "Импорт из CSV..." and pcdb import of 10,000 processors on copies of it.
#
#   bench/import/run.sh BUILD_DIR [PCS]     (default 10000)
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [PCS]}"
pcs="${2:-10000}"
. "$(dirname "${BASH_SOURCE[0]}")/../support/demo.sh"
db="$(demo_register "$build" "$pcs")"
dir="$(dirname "$db")"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bin/bench_import" "$db" "$dir" "$build/bin/pcdb"
