# Sourced: starts a virtual display of its own (1280x1024, 24 bits) on the
# first free number from $own_display_from on and exports DISPLAY;
# own_display_pid is the server (the caller stops it). A number another
# test takes at the same moment is passed over: its server does not stay
# up. Exits 1 when no number is free.
own_display_pid=
for n in $(seq "$own_display_from" $((own_display_from + 40))); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  own_display_pid=$!
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$n" ] || ! kill -0 "$own_display_pid" 2>/dev/null && break
    sleep 0.1
  done
  if ! kill -0 "$own_display_pid" 2>/dev/null || ! grep -qs "^ *$own_display_pid\$" "/tmp/.X$n-lock"; then
    kill "$own_display_pid" 2>/dev/null || true
    own_display_pid=
    continue
  fi
  export DISPLAY=":$n"
  break
done
[ -n "$own_display_pid" ] || { echo "no free display"; exit 1; }
