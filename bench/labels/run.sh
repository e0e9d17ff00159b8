#!/usr/bin/env bash
# "Печать этикеток" for 240 PCs chosen in the list of the 10,000-PC demo
# register: from the command to the report file written by Report, beside
# the qrencode program making the same 240 codes.
#   bench/labels/run.sh [build dir] [PCS] [--keep DIR]   (default: ./build, 10000)
# The register is made once under $BENCH_DIR (default /tmp/pc-bench), as
# bench/hardware/run.sh makes it; $BENCH_RUNS sets the runs (default 5).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
pcs="${2:-10000}"
shift $(( $# < 2 ? $# : 2 ))
for t in bench_labels pcdb Report; do
  [ -x "$build/bin/$t" ] || cmake --build "$build" --target "$t" -j2
done
. "$(dirname "${BASH_SOURCE[0]}")/../support/demo.sh"
copy="$(demo_copy "$build" "$pcs" labels)"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bin/bench_labels" "$copy" --runs "${BENCH_RUNS:-5}" "$@"
rm -f "$copy"
