#!/usr/bin/env bash
# The real editor under Xvfb, driven with the mouse: an empty song gets notes by clicks and a
# drag, loses one to a right click, gets a volume stroke, a note on track 2 is undone, and the
# saved file holds exactly what was drawn.
# usage: compose_e2e.sh ZYMBALA ZYMBALA_CLI EMPTY_SONG
set -u
ZYMBALA=$1
CLI=$2
EMPTY=$3
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool import convert od /usr/bin/python3

start_display
export SDL_AUDIODRIVER=dummy
# The tool windows go below the main window (0,0 560x560) so that no click lands on them;
# the mouse preferences this scenario relies on are pinned.
cat >"$work/zymbala.ini" <<'EOF'
[WINDOW]
DragMode=1
EnablePressNoteStretch=1
VPOS=33
NoteWidth=16
[TRACK]
left=700
top=600
[PLAYWINDOW]
left=700
top=700
[COPYWINDOW]
left=700
top=800
EOF
song="$work/tune.zym"
cp "$EMPTY" "$song"
start_editor "$song"
[ "$(title)" = "tune.zym - Zymbala 3" ] || fail "title reads '$(title)'"

top=""
for _ in $(seq 20); do
  read -r top height < <(score_edges)
  [ -n "$top" ] && break
  sleep 0.2
done
[ -n "$top" ] && [ "$top" -ge 5 ] && [ "$top" -le 40 ] || fail "score top edge at '$top'"
[ "$height" -ge 400 ] && [ "$height" -le 540 ] || fail "score height measured as $height"

# Window coordinates of step s (the middle of its column) and of key k's row (its middle),
# at 16 px per step, the view at step 0 and a row offset of 33.
sx() { echo $((64 + 16 * $1 + 8)); }
ky() { echo $((top + (62 - $1) * 12 + 6)); }
# The y of a volume v in the volume band, inverse of volume = (H - y) * 4 - 80.
vy() { echo $((top + height - ($1 + 80) / 4)); }

at() {
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.2
}
click() {
  at "$2" "$3"
  xdotool click "$1"
  sleep 0.3
}
# drag X0 Y0 X1 Y1: the left button held from one point to the other.
drag() {
  at "$1" "$2"
  xdotool mousedown 1
  sleep 0.3
  xdotool mousemove --window "$wid" "$3" "$4"
  sleep 0.3
  xdotool mouseup 1
  sleep 0.3
}

# A tune on track 1: four clicked notes, one drawn four steps long, one clicked away again.
click 1 "$(sx 0)" "$(ky 60)"
click 1 "$(sx 2)" "$(ky 55)"
click 1 "$(sx 4)" "$(ky 57)"
click 1 "$(sx 6)" "$(ky 50)"
drag "$(sx 8)" "$(ky 52)" "$(sx 11)" "$(ky 52)"
click 3 "$(sx 4)" "$(ky 57)"
[ "$(title)" = "tune.zym* - Zymbala 3" ] || fail "after editing the title reads '$(title)'"
# A volume stroke over steps 12..15, where no note is: a rising line of volume events.
drag "$(sx 12)" "$(vy 40)" "$(sx 15)" "$(vy 220)"

# check_song TRACK2_NOTES: the saved song holds the tune on track 1, the given notes
# [pos, key, length] on track 2 and nothing else.
check_song() {
  "$CLI" info "$song" >"$work/info.json" || fail "zymbala-cli info failed on the saved song"
  /usr/bin/python3 - "$work/info.json" "$1" <<'EOF' || fail "the saved song differs (score top $top, height $height)"
import json, sys
tracks = json.load(open(sys.argv[1]))["tracks"]
ok = True
def expect(what, got, want):
    global ok
    if got != want:
        print(f"{what}: got {got}, expected {want}", file=sys.stderr)
        ok = False
def notes(t):
    return [[e["pos"], e["key"], e["length"]] for e in tracks[t]["events"] if e["key"] != 255]
expect("track 1 notes [pos, key, length]", notes(0),
       [[0, 60, 1], [2, 55, 1], [6, 50, 1], [8, 52, 4]])
controls = [e for e in tracks[0]["events"] if e["key"] == 255]
expect("track 1 volume events (pos, volume)", [(e["pos"], e["volume"]) for e in controls],
       [(12, 40), (13, 100), (14, 160), (15, 220)])
expect("pans of the volume events", {e["pan"] for e in controls}, {255})
expect("track 2 notes [pos, key, length]", notes(1), json.loads(sys.argv[2]))
expect("events on track 2", len(tracks[1]["events"]), len(notes(1)))
for t in range(2, 16):
    expect(f"events on track {t + 1}", len(tracks[t]["events"]), 0)
sys.exit(0 if ok else 1)
EOF
}

# A note on track 2, saved, then undone and saved again.
keys 2
click 1 "$(sx 1)" "$(ky 58)"
keys ctrl+s
wait_title "tune.zym - Zymbala 3" || fail "after saving the title reads '$(title)'"
check_song '[[1, 58, 1]]'
keys ctrl+z
wait_title "tune.zym* - Zymbala 3" || fail "after the undo the title reads '$(title)'"
keys ctrl+s
wait_title "tune.zym - Zymbala 3" || fail "after saving again the title reads '$(title)'"
check_song '[]'

# Quit from the File menu: its last item (the letter keys are the track keys).
keys alt+f
keys Up Return
wait_exit 10
echo "PASS: compose end to end"
