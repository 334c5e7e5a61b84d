#!/usr/bin/env bash
# installed_check.sh BUILD_DIR SOURCE_DIR: installs the build into a temporary prefix and
# builds C99 programs against it with pkg-config alone, as a game would (the test program and
# the WAV writer example, -Wall -Wextra -Werror, linked with the shared library and with the
# static one). The test program renders the demo for 3 loops; its samples must equal the data
# of the WAV that `zymbala-cli render --loops 3` writes, byte for byte. Exit 77 (skipped) when
# a tool is missing.
set -uo pipefail
build=$1
source=$2
for tool in pkg-config cc cmp; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zym-player.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
libdir=$(dirname "$(find "$prefix" -name zymbala.pc -print -quit)")
[ -n "$libdir" ] || fail "zymbala.pc is not installed"
export PKG_CONFIG_PATH="$libdir"
flags=(-std=c99 -Wall -Wextra -Werror -pedantic)
for program in "$source/tests/player/installed_render.c" "$source/examples/player/write_wav.c"; do
  name=$(basename "$program" .c)
  # shellcheck disable=SC2046  # pkg-config's words are separate arguments
  cc "${flags[@]}" "$program" -o "$work/$name" $(pkg-config --cflags --libs zymbala) ||
    fail "$name does not build against the installed tree"
  # shellcheck disable=SC2046
  cc "${flags[@]}" "$program" -o "$work/$name-static" $(pkg-config --cflags zymbala) \
    "$libdir/../libzymbala.a" $(pkg-config --static --libs-only-l zymbala | sed 's/-lzymbala//') ||
    fail "$name does not build against the static library"
done
# The game-style example too, where SDL2's development files are found.
if pkg-config --exists sdl2; then
  # shellcheck disable=SC2046
  cc "${flags[@]}" "$source/examples/player/play_sdl.c" -o "$work/play_sdl" \
    $(pkg-config --cflags --libs zymbala sdl2) || fail "play_sdl does not build against the tree"
fi
export LD_LIBRARY_PATH="$libdir/.."

song="$prefix/share/zymbala/demo.zym"
"$prefix/bin/zymbala-cli" render "$song" --loops 3 -o "$work/cli.wav" || fail "zymbala-cli render"
# The WAV's sample data: the bytes of its "data" chunk.
wav_data() {
  python3 "$(dirname "$0")/../support/wav_data.py" "$1" "$2"
}
wav_data "$work/cli.wav" "$work/cli.raw" || fail "cannot read the render's WAV"
for program in installed_render installed_render-static; do
  "$work/$program" "$song" 3 48000 "$work/$program.raw" || fail "$program failed"
  cmp "$work/cli.raw" "$work/$program.raw" || fail "$program differs from zymbala-cli render"
done
# The example's WAV holds the same samples.
"$work/write_wav" "$song" "$work/example.wav" 3 || fail "write_wav failed"
wav_data "$work/example.wav" "$work/example.raw" || fail "cannot read the example's WAV"
cmp "$work/cli.raw" "$work/example.raw" || fail "the example's WAV differs from zymbala-cli render"
echo "the installed library renders what zymbala-cli renders ($(stat -c %s "$work/cli.raw") bytes)"
