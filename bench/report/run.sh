#!/usr/bin/env bash
# Report as users run it: the Report program itself, its bare merge engine and
# the same merge written in awk, on one data file in one run; then the peak
# memory of the program and of the engine on a data file ten times larger.
#   bench/report/run.sh [build dir]      (default: ./build; builds what is missing)
# The data file is master/detail, 1,000,000 lines (about 96 MB) by default. It is
# merged with master_detail.rtf, in turns, BENCH_RUNS times each by
#   - bench_report_merge (BuildReport alone, no Qt),
#   - Report data template report x /m under QT_QPA_PLATFORM=offscreen and
#     =minimal (no screen: its progress window is drawn all the same),
#   - Report the same way on an X server (Xvfb), when Xvfb is installed,
# then once by merge.awk. Every report must be the engine's, byte for byte.
# Environment:
#   BENCH_LINES      lines of the timed data file (default 1000000)
#   BENCH_BIG_LINES  lines of the memory data file (default 10000000, about 963 MB;
#                    0 skips it)
#   BENCH_RUNS       timed runs of each (default 3)
#   BENCH_DIR        scratch folder (default /tmp/report-bench), removed at the end
#   AWK              the awk to compare with (default awk)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
bench="$build/bin/bench_report_merge"
program="$build/bin/Report"
work="${BENCH_DIR:-/tmp/report-bench}"
lines="${BENCH_LINES:-1000000}"
big_lines="${BENCH_BIG_LINES:-10000000}"
runs="${BENCH_RUNS:-3}"
awk_bin="${AWK:-awk}"
templ="$here/master_detail.rtf"

for target in bench_report_merge Report; do
  [ -x "$build/bin/$target" ] || cmake --build "$build" --target "$target" -j2
done

# A data line is about 96 bytes and its share of the report about 120: the
# larger of the two data files and its report must fit at once.
largest=$(( lines > big_lines ? lines : big_lines ))
need_mb=$(( largest * 230 / 1000000 + 100 ))
mkdir -p "$work"
free_mb=$(df -Pm "$work" | awk 'NR == 2 { print $4 }')
if [ "$free_mb" -lt "$need_mb" ]; then
  echo "$work: $free_mb MB free, $need_mb MB needed" >&2
  rm -rf "$work"
  exit 1
fi

xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Keeps Qt quiet about a missing runtime folder; the messages go nowhere anyway.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset REPORT_MESSAGES REPORT_LAUNCHER

display=""
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] && display=":$(cat "$work/display")"
fi

# The ways the data file is merged, by name: the command before its three file
# names, and what follows them.
names=(engine offscreen minimal)
declare -A before after
before[engine]="$bench merge"
after[engine]=""
before[offscreen]="env QT_QPA_PLATFORM=offscreen $program"
after[offscreen]="x /m"
before[minimal]="env QT_QPA_PLATFORM=minimal $program"
after[minimal]="x /m"
if [ -n "$display" ]; then
  names+=(x11)
  before[x11]="env QT_QPA_PLATFORM=xcb DISPLAY=$display $program"
  after[x11]="x /m"
fi

# Prints "wall-seconds cpu-seconds peak-kB" of one command run under
# /usr/bin/time. CPU time (user + system) is what to compare on a busy machine.
measure() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >"$work/out" 2>&1 || { cat "$work/out"; exit 1; }
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time"
}

# merge <name> <data> <report>: prints the figures of measure.
merge() {
  # Emptying a file that has data makes ext4 write it out on close: each run
  # writes a new file instead, as the first run of the day does.
  rm -f "$3"
  # shellcheck disable=SC2086 # the command words are split on purpose
  measure ${before[$1]} "$2" "$templ" "$3" ${after[$1]}
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GB RAM"
echo "awk: $("$awk_bin" -W version 2>/dev/null | head -1 || "$awk_bin" --version | head -1)"
echo "X server for the x11 runs: ${display:-none (Xvfb not installed)}"
echo "scratch: $work, $free_mb MB free"

"$bench" generate "$lines" "$work/dat.txt"
size=$(stat -c %s "$work/dat.txt")
echo "data: $lines lines, $size bytes"

# One merge of a few lines each first: the font cache and the libraries are
# read once, as on a machine where Report has run before.
head -n 20 "$work/dat.txt" >"$work/warm.txt"
for name in "${names[@]}"; do merge "$name" "$work/warm.txt" "$work/warm.rtf" >/dev/null; done

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A best best_cpu peak all
for run in $(seq "$runs"); do
  for name in "${names[@]}"; do
    read -r secs cpu kb < <(merge "$name" "$work/dat.txt" "$work/rep_$name.rtf")
    echo "run $run, $name: wall $secs s, cpu $cpu s, peak RSS $kb kB"
    all[$name]="${all[$name]:-}${all[$name]:+ }$secs"
    if [ -z "${best[$name]:-}" ] || awk -v a="$secs" -v b="${best[$name]}" 'BEGIN{exit !(a<b)}'; then best[$name]=$secs; fi
    if [ -z "${best_cpu[$name]:-}" ] || awk -v a="$cpu" -v b="${best_cpu[$name]}" 'BEGIN{exit !(a<b)}'; then best_cpu[$name]=$cpu; fi
    peak[$name]=$kb
  done
done

read -r awk_secs awk_cpu awk_kb < <(measure env LC_ALL=C "$awk_bin" -v tpl="$templ" -v out="$work/rep_awk.rtf" \
  -f "$here/merge.awk" "$work/dat.txt")
echo "awk: wall $awk_secs s, cpu $awk_cpu s, peak RSS $awk_kb kB"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

for name in "${names[@]:1}" awk; do
  if cmp -s "$work/rep_engine.rtf" "$work/rep_$name.rtf"; then
    echo "report of $name: the engine's ($(stat -c %s "$work/rep_$name.rtf") bytes)"
  else
    echo "report of $name: DIFFERS"; cmp "$work/rep_engine.rtf" "$work/rep_$name.rtf" | head -1 || true
  fi
done

echo
printf '%-10s %10s %10s %7s %9s %9s %9s %12s  %s\n' "" "best wall" "best cpu" "MB/s" "x engine" "(by cpu)" "x awk" "peak RSS kB" "all walls"
for name in "${names[@]}"; do
  awk -v n="$name" -v s="$size" -v w="${best[$name]}" -v c="${best_cpu[$name]}" -v e="${best[engine]}" \
      -v ec="${best_cpu[engine]}" -v a="$awk_secs" -v k="${peak[$name]}" -v l="${all[$name]}" 'BEGIN {
    printf "%-10s %9.2fs %9.2fs %7.0f %9.2f %9.2f %9.1f %12d  %s\n", n, w, c, s / 1e6 / w, w / e, c / ec, a / w, k, l }'
done
printf '%-10s %9.2fs %9.2fs %7.0f %9s %9s %9s %12d\n' awk "$awk_secs" "$awk_cpu" \
  "$(awk -v s="$size" -v w="$awk_secs" 'BEGIN { printf "%.0f", s / 1e6 / w }')" "" "" "" "$awk_kb"

[ "$big_lines" -gt 0 ] || exit 0
rm -f "$work"/dat.txt "$work"/rep_*.rtf
"$bench" generate "$big_lines" "$work/big.txt"
big=$(stat -c %s "$work/big.txt")
echo
echo "big data: $big_lines lines, $big bytes"
for name in engine offscreen; do
  read -r secs cpu kb < <(merge "$name" "$work/big.txt" "$work/big.rtf")
  echo "big, $name: wall $secs s, cpu $cpu s, peak RSS $kb kB (at $lines lines: ${peak[$name]} kB)"
  rm -f "$work/big.rtf"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
