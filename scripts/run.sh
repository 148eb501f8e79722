#!/usr/bin/env bash
# Builds an optimized Korvane and starts it. Arguments go to the program
# (the first one names a show to open).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh"

build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=g++ -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)" --target korvane
exec "$build/src/mainwindow/korvane" "$@"
