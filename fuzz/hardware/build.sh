#!/usr/bin/env bash
# Builds the libFuzzer target of the hardware description readers with clang
# and the address and undefined-behaviour sanitizers (Qt itself is the
# system's, not instrumented). Not part of the CMake build.
#   fuzz/hardware/build.sh            build into fuzz-out/hardware/
#   fuzz/hardware/build.sh run [sec] [libFuzzer options...]
#                                     build, then fuzz for sec seconds (default 300)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${FUZZ_OUT:-$root/fuzz-out/hardware}"
cxx="${CXX_FUZZ:-clang++}"
mkdir -p "$out"

# shellcheck disable=SC2207 # pkg-config's words are the flags
qt_flags=($(pkg-config --cflags Qt6Core))
# shellcheck disable=SC2207
qt_libs=($(pkg-config --libs Qt6Core))
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fPIC
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -DQT_NO_CAST_FROM_ASCII -DQT_USE_QSTRINGBUILDER -I"$root/src" "${qt_flags[@]}")
"$cxx" "${flags[@]}" "$root"/src/hardware/*.cpp "$here/fuzz_hardware.cpp" "${qt_libs[@]}" -o "$out/fuzz_hardware"
echo "built $out/fuzz_hardware"

if [ "${1:-}" = run ]; then
  seconds="${2:-300}"
  shift $(( $# > 1 ? 2 : 1 ))
  corpus="$out/corpus"
  mkdir -p "$corpus" "$out/artifacts"
  # Seeded from the test fixtures: real descriptions of every format and the
  # hand-made quirks.
  cp -n "$root"/tests/hardware/data/* "$corpus"/
  cd "$out"
  ./fuzz_hardware -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=131072 -dict="$here/hardware.dict" -artifact_prefix="$out/artifacts/" \
    -print_final_stats=1 "$@" "$corpus"
fi
