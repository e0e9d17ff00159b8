#!/usr/bin/env bash
# Builds the libFuzzer target of Report's merge engine with clang and the
# address and undefined-behaviour sanitizers. Not part of the CMake build.
#   fuzz/report/build.sh            build into fuzz-out/report/
#   fuzz/report/build.sh run [sec] [libFuzzer options...]
#                                   build, then fuzz for sec seconds (default 300)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${FUZZ_OUT:-$root/fuzz-out/report}"
engine="$root/src/report/engine"
cxx="${CXX_FUZZ:-clang++}"
mkdir -p "$out"

flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$engine")
"$cxx" "${flags[@]}" "$engine"/*.cpp "$here/model.cpp" "$here/fuzz_report.cpp" -o "$out/fuzz_report"
echo "built $out/fuzz_report"

if [ "${1:-}" = run ]; then
  seconds="${2:-300}"
  shift $(( $# > 1 ? 2 : 1 ))
  corpus="$out/corpus"
  mkdir -p "$corpus" "$out/artifacts"
  # Work on a copy so that the checked-in seed corpus stays small.
  cp -n "$here"/corpus/* "$corpus"/
  cd "$out"
  ./fuzz_report -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -dict="$here/report.dict" -artifact_prefix="$out/artifacts/" \
    -print_final_stats=1 "$@" "$corpus"
fi
