#!/usr/bin/env bash
# The song dialogs in the real editor under Xvfb, from the keyboard: F2, Alt+W and a new wait
# typed and confirmed with Enter reach the saved song; F1 and F3 open their dialogs and Esc
# closes them without a change; the help opens from the Help menu.
# usage: song_dialogs_e2e.sh ZYMBALA ZYMBALA_CLI SONG
set -u
ZYMBALA=$1
CLI=$2
SONG=$3
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool /usr/bin/python3

start_display
export SDL_AUDIODRIVER=dummy
song="$work/dialogs.zym"
cp "$SONG" "$song"
"$CLI" info "$song" >"$work/before.json" || fail "zymbala-cli info failed on the song"
start_editor "$song"

# window NAME: the id of the newest window of that title, waiting for it to appear.
window() {
  local w=""
  for _ in $(seq 50); do
    w=$(xdotool search --name "^$1\$" 2>/dev/null | tail -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
# in_window NAME KEYS...: the keys go to that window.
in_window() {
  local name=$1 w
  shift
  w=$(window "$name") || fail "no '$name' window appeared"
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key --delay 80 "$@"
  sleep 0.5
}

keys F2
in_window "Song Properties" alt+w ctrl+a 2 0 0 Return
gone "Song Properties" || fail "the Song Properties dialog did not close"
wait_title "dialogs.zym* - Zymbala 3" || fail "after the new wait the title reads '$(title)'"

keys F1
in_window "Instruments" Escape
gone "Instruments" || fail "the Instruments dialog did not close"
keys F3
in_window "Default Pan/Volume" Escape
gone "Default Pan/Volume" || fail "the Default Pan/Volume dialog did not close"

keys ctrl+s
wait_title "dialogs.zym - Zymbala 3" || fail "after saving the title reads '$(title)'"
"$CLI" info "$song" >"$work/after.json" || fail "zymbala-cli info failed on the saved song"
/usr/bin/python3 - "$work/before.json" "$work/after.json" <<'PY' || fail "the saved song differs"
import json, sys
before = json.load(open(sys.argv[1]))
after = json.load(open(sys.argv[2]))
ok = True
if after["wait"] != 200:
    print(f"wait: got {after['wait']}, expected 200", file=sys.stderr)
    ok = False
before["wait"] = 200
if after != before:
    print("the song changed beyond its wait", file=sys.stderr)
    ok = False
sys.exit(0 if ok else 1)
PY

keys alt+h Return
window Help >/dev/null || fail "the help window did not open"

keys alt+f
keys Up Return
wait_exit 10
echo "PASS: song dialogs end to end"
