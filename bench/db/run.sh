#!/usr/bin/env bash
# Benchmark of the database layer on the processor list of 100,000 processors.
#   bench/db/run.sh [build dir]      (default: ./build; builds pcdb and bench_db if missing)
# Creates the database with pcdb (10,000 PCs, 100,000 processors) unless
# $BENCH_DB names one, then reads every row of the list query through
# isql-fb (output to /dev/null) and through the layer, each as a whole process
# (start, attach, query, every row, exit), and the first 100 rows through a
# RowSet. Prints the medians of $BENCH_RUNS runs (default 7) after one warm-up
# run each, and a table for docs/benchmarks.md. The whole-process runs of
# isql and of the layer alternate.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
runs="${BENCH_RUNS:-7}"
work="${BENCH_DIR:-/tmp/db-bench}"
db="${BENCH_DB:-$work/bench.fdb}"
bench="$build/bin/bench_db"
pcdb="$build/bin/pcdb"
user="${PC_DB_USER:-ADMIN}"
export PC_DB_USER="$user"

for t in bench_db pcdb; do
  [ -x "$build/bin/$t" ] || cmake --build "$build" --target "$t" -j2
done
mkdir -p "$work"
if [ ! -f "$db" ]; then
  "$pcdb" create "$db" --user "$user" >/dev/null
  start=$(date +%s%N)
  "$pcdb" demo "$db" --pcs 10000 --cpus 100000 --user "$user" >/dev/null
  echo "demo database: $(( ($(date +%s%N) - start) / 1000000 )) ms for pcdb demo --pcs 10000 --cpus 100000"
fi
"$bench" sql > "$work/list.sql"
"$bench" sql --sorted > "$work/sorted.sql"

ms_of() { # "wall cpu" of a command in milliseconds; cpu = user + system
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null
  awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/time"
}
median() { tr ' ' '\n' | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
value() { grep "^$1=" | cut -d= -f2; }

# isql and the layer take turns, so that a change in the machine's load
# falls on both alike. $1: the query file, $2: "--sorted" or "".
compare() {
  local isql=(isql-fb -q -user "$user" -ch WIN1251 -i "$1" "$db") sorted=${2:-} i
  local w_isql=() w_rowset=() w_query=() c_isql=() c_rowset=() c_query=() w c
  "${isql[@]}" >/dev/null
  "$bench" rowset "$db" $sorted >/dev/null
  for ((i = 0; i < runs; i++)); do
    read -r w c < <(ms_of "${isql[@]}"); w_isql+=("$w"); c_isql+=("$c")
    read -r w c < <(ms_of "$bench" rowset "$db" $sorted); w_rowset+=("$w"); c_rowset+=("$c")
    read -r w c < <(ms_of "$bench" query "$db" $sorted); w_query+=("$w"); c_query+=("$c")
  done
  local m=() a
  for a in w_isql w_rowset w_query c_isql c_rowset c_query; do
    local -n arr=$a
    m+=("$(echo "${arr[*]}" | median)")
  done
  echo "${m[*]}"
}

rows=$("$bench" rowset "$db" | value rows)
read -r isql_ms layer_ms query_ms isql_cpu layer_cpu query_cpu < <(compare "$work/list.sql")
read -r isql_sorted layer_sorted query_sorted isql_sorted_cpu layer_sorted_cpu query_sorted_cpu \
  < <(compare "$work/sorted.sql" --sorted)
inner_rowset=$("$bench" rowset "$db" --runs "$runs" | value rowset_ms)
inner_query=$("$bench" query "$db" --runs "$runs" | value query_ms)
attach=$("$bench" first "$db" | value attach_ms)
first=$("$bench" first "$db" --runs "$runs" | value first_ms)
first_sorted=$("$bench" first "$db" --runs "$runs" --sorted | value first_ms)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GB RAM"
echo "firebird: $(isql-fb -z -q </dev/null 2>/dev/null | head -1 | sed 's/^ *//'), embedded engine"
echo "rows: $rows; runs: $runs (median), after one warm-up run"
echo
echo "| What | Wall (median) | CPU, user + system (median) |"
echo "|---|---|---|"
echo "| isql-fb, whole process, every row to /dev/null | $isql_ms ms | $isql_cpu ms |"
echo "| bench_db rowset, whole process, every row into a RowSet | $layer_ms ms ($(ratio "$layer_ms" "$isql_ms")x isql) | $layer_cpu ms ($(ratio "$layer_cpu" "$isql_cpu")x isql) |"
echo "| bench_db query, whole process, every row through Query::next | $query_ms ms ($(ratio "$query_ms" "$isql_ms")x isql) | $query_cpu ms ($(ratio "$query_cpu" "$isql_cpu")x isql) |"
echo "| with ORDER BY MODEL: isql-fb | $isql_sorted ms | $isql_sorted_cpu ms |"
echo "| with ORDER BY MODEL: bench_db rowset | $layer_sorted ms ($(ratio "$layer_sorted" "$isql_sorted")x isql) | $layer_sorted_cpu ms ($(ratio "$layer_sorted_cpu" "$isql_sorted_cpu")x isql) |"
echo "| with ORDER BY MODEL: bench_db query | $query_sorted ms ($(ratio "$query_sorted" "$isql_sorted")x isql) | $query_sorted_cpu ms ($(ratio "$query_sorted_cpu" "$isql_sorted_cpu")x isql) |"
echo
echo "| In one process, attach excluded | Median |"
echo "|---|---|"
echo "| attach (embedded) | $attach ms |"
echo "| RowSet open + fetchAll | $inner_rowset ms |"
echo "| Query exec + next loop | $inner_query ms |"
echo "| first 100 rows through RowSet (open) | $first ms |"
echo "| with ORDER BY MODEL: first 100 rows through RowSet | $first_sorted ms |"
