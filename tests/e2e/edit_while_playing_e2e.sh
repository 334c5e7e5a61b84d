#!/usr/bin/env bash
# The real editor under Xvfb: with "Edit While Playing" on, a note clicked into the score while
# the song plays is in the saved file; with it off the same click changes nothing.
# usage: edit_while_playing_e2e.sh ZYMBALA ZYMBALA_CLI EMPTY_SONG
set -u
ZYMBALA=$1
CLI=$2
EMPTY=$3
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool import convert od /usr/bin/python3

start_display
export SDL_AUDIODRIVER=dummy

# settings EDIT_WHILE_PLAYING: the tool windows below the main window, so that no click lands
# on them.
settings() {
  cat >"$work/zymbala.ini" <<EOF
[WINDOW]
EditWhilePlaying=$1
SmoothScroll=1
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
}


# notes SONG: the notes of track 1 as [pos, key, length], and how many events all tracks hold.
notes() {
  "$CLI" info "$1" >"$work/info.json" || fail "zymbala-cli info failed on $1"
  /usr/bin/python3 - "$work/info.json" <<'EOF'
import json, sys
tracks = json.load(open(sys.argv[1]))["tracks"]
print(json.dumps([[e["pos"], e["key"], e["length"]] for e in tracks[0]["events"] if e["key"] != 255], separators=(",", ":")),
      sum(len(t["events"]) for t in tracks))
EOF
}

# play_and_click: F5, a click on key 60 a few steps into the view, F5 again, Ctrl+S.
play_and_click() {
  local top="" height
  for _ in $(seq 20); do
    read -r top height < <(score_edges)
    [ -n "$top" ] && break
    sleep 0.2
  done
  [ -n "$top" ] && [ "$top" -ge 5 ] && [ "$top" -le 40 ] || fail "score top edge at '$top'"
  keys F5
  sleep 0.5
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  # Key 60's row at a row offset of 33; the column of the fourth step on screen.
  xdotool mousemove --window "$wid" $((64 + 16 * 3 + 8)) $((top + (62 - 60) * 12 + 6))
  sleep 0.2
  xdotool click 1
  sleep 0.5
  shot "$(basename "$song" .zym)_playing"
  keys F5
  keys ctrl+s
  sleep 0.5
}

# On: the click places a note while playing, and the save writes it. The view has moved on
# with the play position by then, so the note lies beyond the fourth step of the song.
settings 1
song="$work/on.zym"
cp "$EMPTY" "$song"
start_editor "$song"
play_and_click
wait_title "on.zym - Zymbala 3" || fail "with editing on, after saving the title reads '$(title)'"
read -r got events < <(notes "$song")
/usr/bin/python3 -c "
import json, sys
n = json.loads(sys.argv[1])
sys.exit(0 if len(n) == 1 and n[0][1] == 60 and n[0][0] > 3 and int(sys.argv[2]) == 1 else 1)" "$got" "$events" ||
  fail "with editing on the saved song holds $got ($events events), not one note of key 60 placed while playing"
keys alt+f
keys Up Return
wait_exit 10

# Off: the same click during playback is refused; the song stays empty and unmodified.
settings 0
song="$work/off.zym"
cp "$EMPTY" "$song"
start_editor "$song"
play_and_click
[ "$(title)" = "off.zym - Zymbala 3" ] || fail "with editing off the title reads '$(title)'"
read -r got events < <(notes "$song")
[ "$events" = 0 ] || fail "with editing off the song holds $got ($events events)"
cmp -s "$EMPTY" "$song" || fail "with editing off the song file changed"
keys alt+f
keys Up Return
wait_exit 10
echo "PASS: edit while playing end to end"
