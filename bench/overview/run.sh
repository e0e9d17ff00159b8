#!/usr/bin/env bash
# Makes a demo register of 10,000 PCs once (kept under $BENCH_DIR), and times
# the main window's overview on a copy, beside isql-fb running its statements.
#
#   bench/overview/run.sh BUILD_DIR [PCS]     (default 10000)
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [PCS]}"
pcs="${2:-10000}"
. "$(dirname "${BASH_SOURCE[0]}")/../support/demo.sh"
copy="$(demo_copy "$build" "$pcs" overview)"
"$build/bin/bench_overview" "$copy"
rm -f "$copy"
