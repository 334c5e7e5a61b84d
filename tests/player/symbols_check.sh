#!/usr/bin/env bash
# symbols_check.sh LIBRARY ARCHIVE: the shared library exports zym_ names only (and its
# version node), carries the SONAME libzymbala.so.1, and neither it nor the static library
# needs Qt, SDL2, libsndfile or libpng.
set -uo pipefail
lib=$1
archive=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
exported=$(nm -D --defined-only "$lib" | awk '{print $3}' | sed 's/@.*//')
[ -n "$exported" ] || fail "nm -D lists nothing"
others=$(grep -v -e '^zym_' -e '^ZYMBALA_1$' <<<"$exported")
[ -z "$others" ] || fail "exported besides zym_: $(head -n 5 <<<"$others")"
for call in zym_version zym_song_load zym_song_load_file zym_song_free zym_player_new \
  zym_player_free zym_player_set_loops zym_player_render_s16 zym_player_render_f32 \
  zym_player_set_track_muted zym_player_seek_step zym_player_step zym_player_loops_done; do
  grep -qx "$call" <<<"$exported" || fail "$call is not exported"
done
dynamic=$(readelf -d "$lib")
grep -q 'Library soname: \[libzymbala.so.1\]' <<<"$dynamic" || fail "SONAME: $dynamic"
needed=$(grep NEEDED <<<"$dynamic")
if grep -Eiq 'qt|sdl|sndfile|png' <<<"$needed"; then fail "needs: $needed"; fi
undefined=$( (nm -D --undefined-only "$lib"; nm -u "$archive" 2>/dev/null) | awk '{print $NF}')
if grep -Eq '^(SDL_|sf_|png_|_ZN?[0-9]*Q|qt_)' <<<"$undefined"; then
  fail "refers to: $(grep -E '^(SDL_|sf_|png_|_ZN?[0-9]*Q|qt_)' <<<"$undefined" | head)"
fi
echo "exports $(wc -l <<<"$exported") names; needs $(grep -c NEEDED <<<"$dynamic") libraries"
