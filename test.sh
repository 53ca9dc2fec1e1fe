#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. The libraries are shared
# there, so the test programs stay small on disk; line tables (-g1) are all
# the sanitizers' reports need.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup/install-deps.sh
build="${TV_BUILD_DIR:-build/test}"
jobs="$(nproc)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON -DTV_WERROR=ON -DTV_SHARED_LIBS=ON -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_C_FLAGS="-O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1"
cmake --build "$build" -j "$jobs"
source tools/setup/xvfb.sh
# Settings and saves of the tests go to a private folder.
export XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_DATA_HOME="$XDG_CONFIG_HOME/data"
export XDG_STATE_HOME="$XDG_CONFIG_HOME/state"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
