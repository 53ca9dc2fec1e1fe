#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup/install-deps.sh
build="${TV_BUILD_DIR:-build/release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
exec "$build/game/tovarra5" "$@"
