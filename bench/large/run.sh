#!/usr/bin/env bash
# Makes the large database once (kept by its size under $BENCH_DIR) and runs
# the benchmarks that need it.
#
#   bench/large/run.sh BUILD_DIR [PCS] [PROCESSORS]     (default 100000 1000000)
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [PCS] [PROCESSORS]}"
pcs="${2:-100000}"
cpus="${3:-1000000}"
dir="${BENCH_DIR:-/tmp/pc-bench}"
db="$dir/large-$pcs-$cpus.fdb"
mkdir -p "$dir"
if [ ! -f "$db" ]; then
  echo "making $db"
  "$build/bin/pcdb" create "$db.part" >/dev/null
  /usr/bin/time -f "demo data: %e s, %M KB peak" "$build/bin/pcdb" demo "$db.part" --pcs "$pcs" --cpus "$cpus" --user SYSDBA >/dev/null
  mv "$db.part" "$db"
fi
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bin/bench_large" "$db"
