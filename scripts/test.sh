#!/usr/bin/env bash
# Builds Korvane with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# every warning an error, runs every test, runs each fuzz target briefly on its
# seeds, and builds the benchmarks.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh"

build="$here/build/check"
jobs="$(nproc)"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
  -DKORVANE_SANITIZE=ON -DKORVANE_FUZZ=ON -DKORVANE_TESTS=ON -DKORVANE_BENCH=ON -DKORVANE_WERROR=ON
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# Fuzz targets: a few seconds each on a scratch copy of their seeds, as many at
# once as there are cores, so each still has a core to itself.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fuzz() {
  local target="$1" name rc=0
  name="$(basename "$target")"
  "$target" -max_total_time="${KORVANE_FUZZ_SECONDS:-5}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 "$scratch/$name" 2>"$scratch/$name.log" || rc=$?
  echo "$rc" >"$scratch/$name.rc"
}
fuzzed=()
for target in "$build"/fuzz/korvane_fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  seeds="$here/fuzz/corpus/${name#korvane_}"
  mkdir -p "$scratch/$name"
  if [ -d "$seeds" ]; then cp -r "$seeds"/. "$scratch/$name/"; fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "== fuzzing $name"
  fuzz "$target" &
  fuzzed+=("$name")
done
wait
failed=0
for name in "${fuzzed[@]}"; do
  # A target without its result file did not finish: that fails too.
  if [ "$(cat "$scratch/$name.rc" 2>/dev/null)" != 0 ]; then
    echo "== $name failed"
    tail -n 60 "$scratch/$name.log"
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1

cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600
