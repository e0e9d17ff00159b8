#!/usr/bin/env bash
# Printing on the large demo database: the processor list (100,000 rows) and
# the full PC list (10,000 PCs with their components), each from the print
# command to the report file written by Report, beside isql-fb.
#   bench/reporting_print/run.sh [build dir]     (default: ./build)
# $BENCH_DB names an existing database; otherwise one is made with pcdb in
# $BENCH_DIR (default /tmp/print-bench). $BENCH_RUNS sets the runs (default 7).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
work="${BENCH_DIR:-/tmp/print-bench}"
db="${BENCH_DB:-$work/bench.fdb}"

for t in bench_print pcdb Report; do
  [ -x "$build/bin/$t" ] || cmake --build "$build" --target "$t" -j2
done
mkdir -p "$work"
if [ ! -f "$db" ]; then
  "$build/bin/pcdb" create "$db" >/dev/null
  "$build/bin/pcdb" demo "$db" --pcs 10000 --cpus 100000 >/dev/null
fi
"$build/bin/bench_print" "$db" --runs "${BENCH_RUNS:-7}"
