#!/usr/bin/env bash
# The first hour under Xvfb: a first start places the tool windows off the score; F10 opens
# the menu bar; with Step Input on the keys Z X C write three notes in order and three undos
# take them away; a digit with the Help menu open stays the menu's; a BPM typed in Song
# Properties and confirmed with OK becomes the tempo.
# usage: step_input_e2e.sh ZYMBALA ZYMBALA_CLI EMPTY_SONG
set -u
ZYMBALA=$1
CLI=$2
EMPTY=$3
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool import convert od /usr/bin/python3

start_display
export SDL_AUDIODRIVER=dummy
song="$work/tune.zym"
cp "$EMPTY" "$song"

# geometry WID: "x y width height" of a window on the screen.
geometry() {
  xdotool getwindowgeometry --shell "$1" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}
tool_place() {
  local tool
  tool=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$tool" ] || fail "no $1 window"
  geometry "$tool"
}

# A first start, no settings file: no tool window lies over the score.
[ -e "$work/zymbala.ini" ] && fail "a settings file before the first start"
start_editor "$song"
top=""
for _ in $(seq 20); do
  read -r top height < <(score_edges)
  [ -n "$top" ] && break
  sleep 0.2
done
[ -n "$top" ] || fail "no score found"
read -r mx my mw mh < <(geometry "$wid")
sx0=$mx sy0=$((my + top)) sx1=$((mx + mw)) sy1=$((my + top + height))
[ "$mw" -ge 800 ] && [ "$height" -ge 400 ] || fail "a small first window: ${mw}x${mh}"
for tool in PLAYER TRACK COPYBD; do
  read -r tx ty tw th < <(tool_place "$tool")
  if [ "$tx" -lt "$sx1" ] && [ $((tx + tw)) -gt "$sx0" ] && [ "$ty" -lt "$sy1" ] &&
    [ $((ty + th)) -gt "$sy0" ]; then
    fail "$tool at $tx,$ty ${tw}x$th lies over the score $sx0,$sy0-$sx1,$sy1"
  fi
done
shot first_start

# F10 opens the File menu; its last item quits, and the places are kept.
keys F10
keys Up Return
wait_exit 10
grep -q '^\[TRACK\]' "$work/zymbala.ini" || fail "no settings written"
read -r track_x track_y _ < <(grep -A2 '^\[TRACK\]' "$work/zymbala.ini" |
  awk -F= '/^left=/{l=$2} /^top=/{t=$2} END{print l, t}')
# Step Input on for the next start.
sed -i 's/^StepInput=0/StepInput=1/' "$work/zymbala.ini"
grep -q '^StepInput=1' "$work/zymbala.ini" || fail "no StepInput key written"
start_editor "$song"
read -r tx ty _ < <(tool_place TRACK)
[ "$tx" = "$track_x" ] && [ "$ty" = "$track_y" ] ||
  fail "an existing settings file moved the track bar: $tx,$ty, not $track_x,$track_y"

notes() {
  "$CLI" info "$song" | /usr/bin/python3 -c '
import json, sys
song = json.load(sys.stdin)
print(song["wait"], [[e["pos"], e["key"], e["length"]] for t in song["tracks"] for e in t["events"]])'
}

# The Help menu open, a 3 typed: the menu's, not the track key (the notes stay on track 1).
keys alt+h
keys 3
keys Escape Escape
keys z x c
shot step_cursor
keys ctrl+s
wait_title "tune.zym - Zymbala 3" || fail "after saving the title reads '$(title)'"
wait_output "128 [[0, 33, 1], [1, 35, 1], [2, 36, 1]]" notes || fail "after Z X C: $(notes)"
"$CLI" info "$song" | /usr/bin/python3 -c '
import json, sys
tracks = json.load(sys.stdin)["tracks"]
sys.exit(0 if len(tracks[0]["events"]) == 3 else 1)' || fail "the notes are not on track 1"
keys ctrl+z ctrl+z ctrl+z
keys ctrl+s
wait_output "128 []" notes || fail "after three undos: $(notes)"

# Song Properties: a BPM typed, OK.
keys F2
dialog=""
for _ in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --name "^Song Properties\$" 2>/dev/null | head -1)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "F2 opened no Song Properties"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --delay 80 alt+b
xdotool type --delay 80 150
xdotool key --delay 80 Return
gone "Song Properties" || fail "Song Properties stayed open"
keys ctrl+s
wait_output "100 []" notes || fail "BPM 150 with OK gave: $(notes)"

keys F10
keys Up Return
wait_exit 10
echo "PASS: step input and the first hour end to end"
