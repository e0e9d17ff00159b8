#!/usr/bin/env bash
# Benchmark of Report's merge engine against the same merge written in awk.
#   bench/report/run.sh [build dir]      (default: ./build; builds the target if missing)
# Generates a master/detail data file of 1,000,000 lines (about 100 MB), merges
# it with master_detail.rtf through the engine (best of three) and through
# merge.awk, checks that both reports are the same bytes, then merges a data
# file of about 1 GB to show that peak memory does not grow with the data.
# The generated files live in $BENCH_DIR (default /tmp/report-bench) and are
# deleted at the end.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
bin="$build/bin/bench_report_merge"
work="${BENCH_DIR:-/tmp/report-bench}"
lines="${BENCH_LINES:-1000000}"
big_lines="${BENCH_BIG_LINES:-10000000}"
awk_bin="${AWK:-awk}"

if [ ! -x "$bin" ]; then
  cmake --build "$build" --target bench_report_merge -j2
fi
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
templ="$here/master_detail.rtf"

# Prints "wall-seconds cpu-seconds peak-kB" of one command run under
# /usr/bin/time. CPU time (user + system) is what to compare on a busy machine.
measure() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >"$work/out" 2>&1 || { cat "$work/out"; exit 1; }
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time"
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GB RAM"
echo "awk: $("$awk_bin" -W version 2>/dev/null | head -1 || "$awk_bin" --version | head -1)"

"$bin" generate "$lines" "$work/dat.txt"
size=$(stat -c %s "$work/dat.txt")
echo "data: $lines lines, $size bytes"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
best="" best_cpu=""
for run in 1 2 3; do
  read -r secs cpu kb < <(measure "$bin" merge "$work/dat.txt" "$templ" "$work/rep.rtf")
  echo "engine run $run: wall $secs s, cpu $cpu s, peak RSS $kb kB  ($(cat "$work/out"))"
  if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$secs; fi
  if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN{exit !(a<b)}'; then best_cpu=$cpu; fi
done

read -r awk_secs awk_cpu awk_kb < <(measure env LC_ALL=C "$awk_bin" -v tpl="$templ" -v out="$work/rep_awk.rtf" \
  -f "$here/merge.awk" "$work/dat.txt")
echo "awk: wall $awk_secs s, cpu $awk_cpu s, peak RSS $awk_kb kB"
if cmp -s "$work/rep.rtf" "$work/rep_awk.rtf"; then
  echo "reports: identical ($(stat -c %s "$work/rep.rtf") bytes)"
else
  echo "reports: DIFFER"; cmp "$work/rep.rtf" "$work/rep_awk.rtf" | head -1
fi
rm -f "$work/rep_awk.rtf"

awk -v s="$size" -v e="$best" -v c="$best_cpu" -v a="$awk_secs" -v ac="$awk_cpu" 'BEGIN {
  printf "engine best: wall %.2f s = %.0f MB/s, cpu %.2f s = %.0f MB/s of data read\n", e, s / 1e6 / e, c, s / 1e6 / c
  printf "awk: wall %.2f s, cpu %.2f s; engine is %.1fx faster (wall), %.1fx (cpu)\n", a, ac, a / e, ac / c }'

"$bin" generate "$big_lines" "$work/big.txt"
rm -f "$work/dat.txt" "$work/rep.rtf"
big=$(stat -c %s "$work/big.txt")
read -r secs cpu kb < <(measure "$bin" merge "$work/big.txt" "$templ" "$work/big.rtf")
echo "big data: $big_lines lines, $big bytes: wall $secs s, cpu $cpu s, peak RSS $kb kB  ($(cat "$work/out"))"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
