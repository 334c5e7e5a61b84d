#!/usr/bin/env bash
# File > Import MIDI in the real editor under Xvfb, from the keyboard: the file dialog takes
# our own export of the demo, the import dialog shows what the song will be, 8 steps per beat
# are picked, and the imported song, saved, has them.
# usage: midi_import_e2e.sh ZYMBALA ZYMBALA_CLI SONG
set -u
ZYMBALA=$1
CLI=$2
SONG=$3
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool import /usr/bin/python3

start_display
export SDL_AUDIODRIVER=dummy
"$CLI" midi "$SONG" -o "$work/demo.mid" || fail "zymbala-cli midi failed"
start_editor "$SONG"

# newest NAME: the id of the newest visible window of that title, waiting for it.
newest() {
  local w=""
  for _ in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
    [ -n "$w" ] && [ "$w" != "${2:-}" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

keys alt+f i
chooser=$(newest "Import MIDI") || fail "no file dialog appeared"
xdotool windowfocus --sync "$chooser" 2>/dev/null || true
sleep 0.3
xdotool type --delay 20 "$work/demo.mid"
xdotool key Return
sleep 0.5
dialog=$(newest "Import MIDI" "$chooser") || fail "no import dialog appeared"
import -window "$dialog" "$work/import_dialog.png"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --delay 80 alt+s 8 Return
wait_title "Untitled* - Zymbala 3" || fail "after the import the title reads '$(title)'"

keys ctrl+s
saver=$(newest 'Save As \(\.zym format\)') || fail "no save dialog appeared"
xdotool windowfocus --sync "$saver" 2>/dev/null || true
sleep 0.3
xdotool type --delay 20 "$work/imported.zym"
xdotool key Return
wait_title "imported.zym - Zymbala 3" || fail "after saving the title reads '$(title)'"
"$CLI" info "$work/imported.zym" >"$work/imported.json" || fail "the saved song does not load"
/usr/bin/python3 - "$work/imported.json" <<'PY' || fail "the song was not imported at 8 steps a beat"
import json, sys
song = json.load(open(sys.argv[1]))
sys.exit(0 if song["steps_per_beat"] == 8 and song["wait"] == 60 else 1)
PY
echo "PASS"
