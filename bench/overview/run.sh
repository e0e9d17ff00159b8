#!/usr/bin/env bash
# Makes a demo register of 10,000 PCs once (kept under $BENCH_DIR), and times
# the main window's overview on a copy, beside isql-fb running its statements.
#
#   bench/overview/run.sh BUILD_DIR [PCS]     (default 10000)
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [PCS]}"
pcs="${2:-10000}"
dir="${BENCH_DIR:-/tmp/pc-bench}"
db="$dir/demo-$pcs.fdb"
mkdir -p "$dir"
if [ ! -f "$db" ]; then
  echo "making $db"
  "$build/bin/pcdb" create "$db.part" --user SYSDBA >/dev/null
  "$build/bin/pcdb" demo "$db.part" --pcs "$pcs" --user SYSDBA >/dev/null
  mv "$db.part" "$db"
fi
copy="$dir/overview.fdb"
cp "$db" "$copy"
"$build/bin/bench_overview" "$copy"
rm -f "$copy"
