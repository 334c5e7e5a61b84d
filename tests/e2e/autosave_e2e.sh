#!/usr/bin/env bash
# The real editor under Xvfb autosaves an unsaved edit: the copy is a song the command-line
# tool reads, the user's file stays as it was and no .pvi appears. A second editor started
# meanwhile offers nothing; after kill -9 the copy stays, and the next start offers it in
# "Recover Unsaved Song". Recover brings the song back modified under its own name, and a
# clean quit then leaves no autosave behind.
# usage: autosave_e2e.sh ZYMBALA ZYMBALA_CLI SONG
set -u
ZYMBALA=$1
CLI=$2
SONG=$3
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool cmp

start_display
export SDL_AUDIODRIVER=dummy
export XDG_STATE_HOME="$work/state"
folder="$XDG_STATE_HOME/zymbala/autosave"

# wait_for_window NAME: the id of a window whose title is NAME, within 15 s.
wait_for_window() {
  local box=""
  for _ in $(seq 150); do
    box=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  echo "$box"
}

# autosaved: the autosaved songs in the folder.
autosaved() {
  ls "$folder"/*.zym 2>/dev/null
}

mkdir -p "$work/songs"
song="$work/songs/tune.zym"
cp "$SONG" "$song"
printf '[WINDOW]\nAutosaveSeconds=1\nNoteWidth=9\n[INIT_PAN_VOL]\nautosave=1\n' >"$work/zymbala.ini"

start_editor "$song"
first_pid=$editor_pid
first_wid=$wid
keys ctrl+shift+u
wait_title "tune.zym* - Zymbala 3" || fail "after an edit the title reads '$(title)'"
copy=""
for _ in $(seq 100); do
  copy=$(autosaved | head -1)
  [ -n "$copy" ] && [ -e "${copy%.zym}.note" ] && break
  sleep 0.1
done
[ -n "$copy" ] || fail "no autosave appeared in $folder: $(cat "$work/editor.log")"
"$CLI" info "$copy" >"$work/info.json" || fail "the autosave is not a readable song"
cmp -s "$SONG" "$song" || fail "autosave wrote the user's file"
[ ! -e "$work/songs/tune.pvi" ] || fail "autosave wrote a .pvi"
[ "$(title)" = "tune.zym* - Zymbala 3" ] || fail "autosave changed the title to '$(title)'"

# A second editor while the first runs takes nothing of the first's.
start_editor ""
second_pid=$editor_pid
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Recover Unsaved Song$' 2>/dev/null)" ] ||
  fail "a second editor offered the running one's autosave"
kill -9 "$second_pid"
wait "$second_pid" 2>/dev/null

kill -9 "$first_pid"
wait "$first_pid" 2>/dev/null
editor_pid=""
[ -n "$(autosaved)" ] || fail "kill -9 took the autosave with it"

start_editor ""
box=$(wait_for_window "Recover Unsaved Song")
[ -n "$box" ] || fail "the next start offered nothing: $(cat "$work/editor.log")"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --delay 50 Return
wait_title "tune.zym* - Zymbala 3" || fail "after Recover the title reads '$(title)'"
cmp -s "$SONG" "$song" || fail "Recover wrote the user's file"

# Quit from the File menu (its last item) and answer the unsaved-changes question.
keys alt+f
keys Up Return
question=$(wait_for_window "Unsaved Changes")
[ -n "$question" ] || fail "the quit question did not appear"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key --delay 50 Return
wait_exit 20
[ -z "$(autosaved)" ] || fail "a clean quit left $(autosaved)"
[ -z "$(ls "$folder"/*.note 2>/dev/null)" ] || fail "a clean quit left a note"
cmp -s "$SONG" "$song" || fail "the user's file changed"
echo "PASS: autosave and recovery"
