#!/usr/bin/env bash
# The real editor under Xvfb ends on SIGTERM, SIGHUP and SIGINT after an unsaved edit, asking
# nothing: it ends within seconds with status 128 + the signal, the settings file and the song
# are byte for byte as before, and the song's folder holds no temporary file. Each signal
# comes at a different moment: while playing, with the quit question open (a nested event
# loop) and idle. Each keeps the edit in its autosave.
# usage: signal_e2e.sh ZYMBALA SONG
set -u
EDITOR_PROGRAM=$1
SONG=$2
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool env cmp

start_display
export SDL_AUDIODRIVER=dummy

# A shell's background job starts with SIGINT ignored, which the editor keeps; the signals
# are given back their default action so that each one is the editor's to handle.
ZYMBALA="$work/editor"
printf '#!/bin/sh\nexec env --default-signal=INT,HUP,TERM "%s" "$@"\n' "$EDITOR_PROGRAM" >"$ZYMBALA"
chmod +x "$ZYMBALA"

# wait_for_window NAME: the id of a window whose title is NAME, within 15 s (CI machines can
# be slow while other builds run).
wait_for_window() {
  local box=""
  for _ in $(seq 150); do
    box=$(xdotool search --name "^$1\$" 2>/dev/null | tail -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  echo "$box"
}

run_case() {
  local sig=$1 moment=$2
  local folder="$work/song-$sig"
  rm -rf "$folder" && mkdir -p "$folder"
  local song="$folder/signal.zym"
  cp "$SONG" "$song"
  cat >"$work/zymbala.ini" <<INI
[WINDOW]
NoteWidth=9
[TRACK]
left=700
top=600
[RECENT]
File1=$song
INI
  cp "$work/zymbala.ini" "$work/settings.before"
  # Each case starts with no autosave: the last one's would be offered at start-up.
  rm -rf "$work/state"

  start_editor "$song"
  keys ctrl+shift+u
  for _ in $(seq 50); do
    [ "$(title)" = "signal.zym* - Zymbala 3" ] && break
    sleep 0.1
  done
  [ "$(title)" = "signal.zym* - Zymbala 3" ] || fail "SIG$sig: after an edit the title reads '$(title)'"
  case $moment in
    playing)
      keys F5
      sleep 0.5
      ;;
    question)
      # Quit from the File menu: its last item; the unsaved edit brings up the question.
      keys alt+f
      keys Up Return
      [ -n "$(wait_for_window "Unsaved Changes")" ] || fail "SIG$sig: the quit question did not appear"
      ;;
    idle) ;;
  esac

  local pid=$editor_pid
  kill -s "$sig" "$pid"
  local ended=""
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || { ended=1; break; }
    sleep 0.1
  done
  [ -n "$ended" ] || fail "SIG$sig ($moment): the editor still runs 20 s after the signal"
  local status=0
  wait "$pid" || status=$?
  editor_pid=""
  local want=$((128 + $(kill -l "$sig")))
  [ "$status" -eq "$want" ] || fail "SIG$sig ($moment): the editor ended with $status, not $want: $(cat "$work/editor.log")"

  cmp -s "$work/settings.before" "$work/zymbala.ini" ||
    fail "SIG$sig ($moment): the settings file changed: $(diff "$work/settings.before" "$work/zymbala.ini")"
  cmp -s "$SONG" "$song" || fail "SIG$sig ($moment): the song changed"
  ls "$work/state/zymbala/autosave/"*.zym >/dev/null 2>&1 ||
    fail "SIG$sig ($moment): no autosave kept the unsaved edit"
  local left
  left=$(ls -A "$folder")
  [ "$left" = "signal.zym" ] || fail "SIG$sig ($moment): the song's folder holds: $left"
  left=$(ls -A "$work" | grep -E '^\.zym-|^zymbala\.ini\.' || true)
  [ -z "$left" ] || fail "SIG$sig ($moment): temporary files beside the settings: $left"
}

run_case TERM playing
run_case HUP question
run_case INT idle
echo "PASS: signals end the editor"
