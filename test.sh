#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (with no arguments, the
# clang check too). The libraries are shared there, so the test programs
# stay small on disk; line tables (-g1) are all the sanitizers' reports need.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup/install-deps.sh
build="${TV_BUILD_DIR:-build/test}"
jobs="$(nproc)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON -DTV_WERROR=ON -DTV_SHARED_LIBS=ON -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_C_FLAGS="-O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1"
# With the whole suite, the project's own code is also compiled with clang,
# syntax and warnings only, at the lowest priority beside the build and the
# tests (it needs only the compile commands).
clang_pid=""
if [ $# -eq 0 ] && command -v clang++ >/dev/null 2>&1; then
  nice -n 19 python3 tools/check-clang.py "$build" --jobs "$jobs" > "$build/clang-check.log" 2>&1 &
  clang_pid=$!
fi
rc=0
cmake --build "$build" -j "$jobs" || rc=$?
if [ "$rc" -eq 0 ]; then
  source tools/setup/xvfb.sh
  # Settings and saves of the tests go to a private folder.
  export XDG_CONFIG_HOME="$(mktemp -d)"
  export XDG_DATA_HOME="$XDG_CONFIG_HOME/data"
  export XDG_STATE_HOME="$XDG_CONFIG_HOME/state"
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" || rc=$?
fi
if [ -n "$clang_pid" ]; then
  if [ "$rc" -ne 0 ]; then
    kill "$clang_pid" 2>/dev/null || true
    wait "$clang_pid" 2>/dev/null || true
  elif ! wait "$clang_pid"; then
    cat "$build/clang-check.log"
    rc=1
  else
    tail -n 1 "$build/clang-check.log"
  fi
fi
exit "$rc"
