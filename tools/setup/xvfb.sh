# Sourced: starts a virtual X display when none is set and Xvfb exists,
# so OpenGL tests run headless. The display is stopped when the shell exits.
# A number whose server does not come up (taken by a server this folder
# cannot see, as in a container sharing the network) is passed over.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    TV_XVFB_PID=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] || ! kill -0 "$TV_XVFB_PID" 2>/dev/null && break
      sleep 0.1
    done
    kill -0 "$TV_XVFB_PID" 2>/dev/null || continue
    export DISPLAY=":$n"
    trap 'kill $TV_XVFB_PID 2>/dev/null || true' EXIT
    break
  done
fi
