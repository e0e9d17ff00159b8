#!/usr/bin/env bash
# Makes the large demo database and prints the wall time and peak memory of
# pcdb demo, with the machine's load before and after.
#   bench/demo/run.sh [PCS] [CPUS] [build dir]   (default 100000 1000000 ./build)
# The database goes to $BENCH_DIR (default /tmp/demo-bench), about 1 GB at the
# default size, and is deleted afterwards unless $BENCH_KEEP is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
pcs="${1:-100000}"
cpus="${2:-1000000}"
build="${3:-$root/build}"
work="${BENCH_DIR:-/tmp/demo-bench}"
user="${PC_DB_USER:-ADMIN}"
export PC_DB_USER="$user"
pcdb="$build/bin/pcdb"

[ -x "$pcdb" ] || cmake --build "$build" --target pcdb -j2
mkdir -p "$work"
db="$work/demo-$pcs-$cpus.fdb"
rm -f "$db"
"$pcdb" create "$db" --user "$user" >/dev/null
[ -n "${BENCH_KEEP:-}" ] || trap 'rm -f "$db"' EXIT

echo "before: $(uptime)"
/usr/bin/time -f '%e %U %S %M' -o "$work/time" "$pcdb" demo "$db" --pcs "$pcs" --cpus "$cpus" --user "$user" >/dev/null
echo "after:  $(uptime)"
read -r wall user_s sys_s peak < "$work/time"
awk -v w="$wall" -v u="$user_s" -v s="$sys_s" -v m="$peak" -v p="$pcs" -v c="$cpus" -v b="$(stat -c %s "$db")" 'BEGIN {
  printf "pcdb demo --pcs %d --cpus %d: %.1f s wall, %.1f s CPU (user %.1f, system %.1f), peak %.0f MB, database %.0f MB\n",
         p, c, w, u + s, u, s, m / 1024, b / 1048576
}'
