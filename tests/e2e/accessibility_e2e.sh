#!/usr/bin/env bash
# The editor as a screen reader meets it: under Xvfb with a private D-Bus session and the
# accessibility bus, the accessible tree is read with python3-pyatspi (accessibility_tree.py).
# usage: accessibility_e2e.sh ZYMBALA
# Skips (77) only when a tool is missing: Xvfb, xdotool, dbus-run-session, the AT-SPI bus
# launcher or python3-pyatspi.
set -u
ZYMBALA=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_session.sh"
need Xvfb xdotool dbus-run-session
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher \
  /usr/lib/at-spi2/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || { echo "SKIP: at-spi-bus-launcher (at-spi2-core) is not installed"; exit 77; }
/usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
  { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

start_display
export SDL_AUDIODRIVER=dummy
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
export ZYMBALA LAUNCHER="$launcher" HERE="$here" WORK="$work"

# Everything that talks to the buses runs inside one private session, which ends with it.
dbus-run-session -- bash -c '
  "$LAUNCHER" --launch-immediately >"$WORK/bus.log" 2>&1 &
  launcher_pid=$!
  # The accessibility bus is up once the launcher answers for its address.
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && break
    sleep 0.2
  done
  export ZYMBALA_SETTINGS="$WORK/zymbala.ini" XDG_RUNTIME_DIR="$WORK/run" XDG_STATE_HOME="$WORK/state"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  # Step Input on: the score tells its step cursor.
  printf "[MIDI_INPUT]\nStepInput=1\n" >"$ZYMBALA_SETTINGS"
  "$ZYMBALA" >"$WORK/editor.log" 2>&1 &
  editor=$!
  wid=""
  for _ in $(seq 300); do
    wid=$(xdotool search --name "^Untitled - Zymbala 3\$" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    kill -0 $editor 2>/dev/null || { echo "FAIL: the editor ended at start: $(cat "$WORK/editor.log")" >&2; exit 1; }
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "FAIL: no editor window appeared" >&2; kill $editor; exit 1; }
  /usr/bin/python3 "$HERE/accessibility_tree.py" "$wid"
  status=$?
  kill $editor 2>/dev/null
  wait $editor 2>/dev/null
  kill $launcher_pid 2>/dev/null
  exit $status
'
status=$?
[ $status -eq 0 ] || echo "editor log: $(cat "$work/editor.log" 2>/dev/null | tail -5)" >&2
exit $status
