#!/usr/bin/env bash
# example_sdl_check.sh PLAY_SDL CLI SONG: the game-style example plays through SDL's disk
# driver, which writes exactly what the audio callback produced, after the silent blocks it
# writes while the device is still paused; the rest must be the start of what
# `zymbala-cli render` writes for the song.
set -uo pipefail
play=$1
cli=$2
song=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/zym-sdl.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk.raw" SDL_VIDEODRIVER=dummy \
  "$play" "$song" 0.5 >"$work/play.log" 2>&1 || fail "play_sdl: $(cat "$work/play.log")"
"$cli" render "$song" --loops 1 -o "$work/cli.wav" || fail "zymbala-cli render"
python3 "$(dirname "$0")/../support/wav_data.py" "$work/cli.wav" "$work/cli.raw" ||
  fail "cannot read the render's WAV"
python3 - "$work/disk.raw" "$work/cli.raw" <<'PY' || fail "the example's sound differs from the render"
import sys
played = open(sys.argv[1], "rb").read()
rendered = open(sys.argv[2], "rb").read()
block = 512 * 4  # the frames the example asks its device for, 16-bit stereo
while played[:block] == bytes(block):
    played = played[block:]
if not played:
    sys.exit("the example wrote no sound")
if len(played) >= len(rendered) or rendered[:len(played)] != played:
    sys.exit("FAIL: the example's %d bytes are not the render's first" % len(played))
print("the example played the render's first %d bytes" % len(played))
PY
