#!/usr/bin/env bash
# Runs one libFuzzer target for a given time: tools/fuzz.sh NAME SECONDS
# (NAME is a fuzz target without "_fuzz"; "list" lists them).
# Seed corpora live in tests/fuzz/corpus/NAME; new finds go to build/fuzz/corpus/NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
name="${1:?usage: tools/fuzz.sh NAME SECONDS | list}"
if [ "$name" = list ]; then
  ls tests/fuzz/corpus
  exit 0
fi
secs="${2:-60}"
./tools/setup/install-deps.sh
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_FUZZ=ON -DTV_TESTS=OFF
cmake --build "$build" --target "${name}_fuzz" -j "$(nproc)"
work="$build/corpus/$name"
mkdir -p "$work"
bin="$(find "$build/tests" -type f -name "${name}_fuzz" | head -n1)"
exec "$bin" -max_total_time="$secs" "$work" "tests/fuzz/corpus/$name"
