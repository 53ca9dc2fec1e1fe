#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: tools/bench.sh [NAME [ARGS...]]
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup/install-deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BENCH=ON -DTV_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
if [ $# -gt 0 ]; then
  name="$1"; shift
  exec "$(find "$build/bench" -type f -name "$name" -perm -u+x | head -n1)" "$@"
fi
for b in $(find "$build/bench" -type f -perm -u+x -name '*_bench' | sort); do
  echo "== $b"; "$b"
done
