#!/usr/bin/env bash
# Printing on the large demo database: the processor list (1,000,000 rows) and
# the full PC list (100,000 PCs with their components), each from the print
# command to the report file written by Report, with the peak memory of the
# command, beside isql-fb; and the statistics of the processor list, its one
# statement beside the five of before and a plain count(*).
#   bench/reporting_print/run.sh [build dir]     (default: ./build)
# $BENCH_DB names an existing database; otherwise one is made with pcdb in
# $BENCH_DIR (default /tmp/print-bench; about 1 GB and two minutes).
# $BENCH_RUNS sets the runs (default 3).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
work="${BENCH_DIR:-/tmp/print-bench}"
db="${BENCH_DB:-$work/big.fdb}"

for t in bench_print pcdb Report; do
  [ -x "$build/bin/$t" ] || cmake --build "$build" --target "$t" -j2
done
mkdir -p "$work"
if [ ! -f "$db" ]; then
  "$build/bin/pcdb" create "$db" >/dev/null
  "$build/bin/pcdb" demo "$db" --pcs 100000 --cpus 1000000 >/dev/null
fi
"$build/bin/bench_print" "$db" --runs "${BENCH_RUNS:-3}"
