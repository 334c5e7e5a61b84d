#!/usr/bin/env bash
# The real editor under Xvfb, driven with xdotool: the demo song is shown under its name,
# plays and stops with F5, undoes an edit, zooms, and quits with its settings written.
# usage: editor_e2e.sh ZYMBALA SONG
set -u
ZYMBALA=$1
SONG=$2
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool import compare identify

start_display
export SDL_AUDIODRIVER=dummy
start_editor "$SONG"

[ "$(title)" = "$(basename "$SONG") - Zymbala 3" ] || fail "title reads '$(title)'"
shot start
colours=$(identify -format %k "$work/start.png")
[ "$colours" -gt 40 ] || fail "the window shows $colours colours: no score drawn"

keys F5
sleep 1.5
shot playing
keys F5
[ "$(differing start playing)" -gt 0 ] || fail "nothing moved during playback"

keys ctrl+shift+u
[ "$(title)" = "$(basename "$SONG")* - Zymbala 3" ] || fail "after an edit the title reads '$(title)'"
keys ctrl+z
[ "$(title)" = "$(basename "$SONG") - Zymbala 3" ] || fail "after undo the title reads '$(title)'"

shot before_zoom
keys F8
shot zoomed
[ "$(differing before_zoom zoomed)" -gt 1000 ] || fail "zoom out changed nothing"
keys F7
shot unzoomed
[ "$(differing before_zoom unzoomed)" -lt 1000 ] || fail "zoom in did not restore the view"
keys F8

# Quit from the File menu: its last item (the letter keys are the track keys).
keys alt+f
keys Up Return
wait_exit 10

ini="$ZYMBALA_SETTINGS"
[ -f "$ini" ] || fail "no settings file written at exit"
grep -q '^\[WINDOW\]' "$ini" || fail "settings lack [WINDOW]"
grep -q '^NoteWidth=14' "$ini" || fail "the zoom was not kept: $(grep NoteWidth "$ini")"
grep -q "^File1=.*$(basename "$SONG")" "$ini" || fail "the song is not in the recent list"
echo "PASS: editor end to end"
