#!/usr/bin/env bash
# Makes a demo register of 10,000 PCs once (kept under $BENCH_DIR), and times
# the comparison window and pcdb hardware --compare of 1,000 files on a copy.
#
#   bench/hardware/run.sh BUILD_DIR [PCS]     (default 10000)
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [PCS]}"
pcs="${2:-10000}"
. "$(dirname "${BASH_SOURCE[0]}")/../support/demo.sh"
copy="$(demo_copy "$build" "$pcs" hardware-check)"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bin/bench_hardware_check" "$copy" "$build/bin/pcdb"
rm -f "$copy"
