#!/usr/bin/env bash
# Times a stocktake on a copy of the demo register of 10,000 PCs: beginning
# it at a department and at everywhere, and each scanned code marked.
#
#   bench/stocktake/run.sh BUILD_DIR [PCS]     (default 10000)
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [PCS]}"
pcs="${2:-10000}"
. "$(dirname "${BASH_SOURCE[0]}")/../support/demo.sh"
copy="$(demo_copy "$build" "$pcs" stocktake)"
"$build/bin/bench_stocktake" "$copy"
rm -f "$copy"
