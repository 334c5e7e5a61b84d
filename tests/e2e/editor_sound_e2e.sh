#!/usr/bin/env bash
# Playback through a real sound server: a PulseAudio null sink takes the editor's output while
# the demo song plays, and the recording of its monitor must not be silent.
# usage: editor_sound_e2e.sh ZYMBALA SONG
set -u
ZYMBALA=$1
SONG=$2
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool pulseaudio pactl parec sox

started_pulse=""
# The editor gets a runtime folder of its own; the server's is the caller's.
pulse_runtime=${XDG_RUNTIME_DIR-}
sink_module=""
stop_sound() {
  [ -n "$sink_module" ] && pactl unload-module "$sink_module" 2>/dev/null
  if [ -n "$started_pulse" ]; then
    if [ -n "$pulse_runtime" ]; then
      XDG_RUNTIME_DIR=$pulse_runtime pulseaudio --kill 2>/dev/null
    else
      env -u XDG_RUNTIME_DIR pulseaudio --kill 2>/dev/null
    fi
  fi
  cleanup
}
trap stop_sound EXIT

if ! pactl info >/dev/null 2>&1; then
  pulseaudio -D --exit-idle-time=-1 >"$work/pulse.log" 2>&1 || { echo "SKIP: no PulseAudio server"; exit 77; }
  started_pulse=1
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
fi
pactl info >/dev/null 2>&1 || { echo "SKIP: the PulseAudio server does not answer"; exit 77; }
server=$(pactl info | sed -n 's/^Server String: //p')
[ -n "$server" ] && export PULSE_SERVER="$server"
sink="zym_e2e_$$"
sink_module=$(pactl load-module module-null-sink sink_name="$sink") || fail "no null sink"
export PULSE_SINK="$sink"
export SDL_AUDIODRIVER=pulseaudio

start_display
start_editor "$SONG"

timeout 4 parec --latency-msec=20 -d "$sink.monitor" --format=s16le --rate=48000 --channels=2 \
  >"$work/silence.raw" 2>/dev/null
keys F5
timeout 4 parec --latency-msec=20 -d "$sink.monitor" --format=s16le --rate=48000 --channels=2 \
  >"$work/playing.raw" 2>/dev/null
keys F5
# The device opens for the first sound.
grep -q "playback is silent" "$work/editor.log" && fail "the editor found no sound device"

rms() {
  sox -t raw -r 48000 -e signed -b 16 -c 2 "$1" -n remix 1 stat 2>&1 |
    sed -n 's/^RMS *amplitude: *//p'
}
quiet=$(rms "$work/silence.raw")
loud=$(rms "$work/playing.raw")
echo "RMS before play: $quiet, while playing: $loud"
awk -v q="$quiet" -v l="$loud" 'BEGIN { exit !(l > 0.01 && l > 10 * q) }' ||
  fail "playback is silent"

keys alt+f
keys Up Return
wait_exit 10
echo "PASS: the editor is heard"
