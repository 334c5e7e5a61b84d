#!/usr/bin/env bash
# package_check.sh DEB: lintian without errors or warnings for the program's package and the
# library's two beside it (libzymbala1, libzymbala-dev), the control fields and files they
# must carry, and, as root on a machine without them, an install in which a C program builds
# against the library with pkg-config and renders what zymbala-cli renders, and a removal
# that leaves no file.
set -euo pipefail
deb=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$(dpkg-deb -f "$deb" Version)
lib=$(dirname "$deb")/libzymbala1_${version}_$(dpkg-deb -f "$deb" Architecture).deb
dev=${lib/libzymbala1_/libzymbala-dev_}
for package in "$deb" "$lib" "$dev"; do
  [ -f "$package" ] || fail "$package is missing"
  lintian --fail-on error,warning "$package"
done
[ "$(dpkg-deb -f "$lib" Section)" = libs ] || fail "libzymbala1's Section"
[ "$(dpkg-deb -f "$dev" Section)" = libdevel ] || fail "libzymbala-dev's Section"
dpkg-deb -f "$dev" Depends | grep -qF "libzymbala1 (= $version)" ||
  fail "libzymbala-dev does not depend on its library: $(dpkg-deb -f "$dev" Depends)"
if dpkg-deb -f "$lib" Depends | grep -Eiq 'qt|sdl|sndfile|png'; then
  fail "libzymbala1 depends on $(dpkg-deb -f "$lib" Depends)"
fi
# (Listings are read whole first: grep -q would end a pipe early, and pipefail with it.)
lib_files=$(dpkg-deb -c "$lib")
grep -q '/libzymbala\.so\.1 -> ' <<<"$lib_files" || fail "libzymbala1 lacks libzymbala.so.1"
lib_control=$(dpkg-deb --ctrl-tarfile "$lib" | tar -t)
grep -qx './shlibs' <<<"$lib_control" || fail "libzymbala1 has no shlibs"
dev_files=$(dpkg-deb -c "$dev")
for f in usr/include/zymbala/zymbala.h /libzymbala.a /libzymbala.so /pkgconfig/zymbala.pc \
  usr/share/man/man3/zymbala.3.gz; do
  grep -qF "$f" <<<"$dev_files" || fail "libzymbala-dev lacks $f"
done
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = sound ] || fail "Section is '$(field Section)'"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries: $(field Depends)"
contents=$(dpkg-deb -c "$deb")
grep -q '\./usr/bin/zymbala$' <<<"$contents" || fail "the editor is not in the package"
# The modules loaded on first use (the export's encoders, the MIDI input) and the libraries
# only the encoders' links.
for module in zymbala-audio zymbala-midi; do
  grep -qE "\./usr/lib/([^/]+/)?zymbala/$module\.so\$" <<<"$contents" ||
    fail "the module $module.so is not in the package"
done
for library in libsndfile1 libebur128 libtag; do
  field Depends | grep -q "$library" || fail "Depends lacks $library (the module's): $(field Depends)"
done
id=$(sed -n 's|.*\./usr/share/applications/\(.*\)\.desktop$|\1|p' <<<"$contents")
[ -n "$id" ] || fail "the package holds no desktop entry"

# Whether dpkg holds any of the package (files or configuration); a bare record of a purged
# package reads "pn" or "un".
known() { dpkg-query -W -f='${db:Status-Abbrev}' "${1:-zymbala}" 2>/dev/null | grep -q '^.[^n]'; }
any_known() { known zymbala || known libzymbala1 || known libzymbala-dev; }
if [ "$(id -u)" -ne 0 ] || any_known; then
  echo "package OK (install and removal not tried: needs root and no zymbala installed)"
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zym-deb.XXXXXX")
editor_pid=""
# Whatever fails, the machine is left without the package.
cleanup() {
  set +e  # a step that fails here must not skip the removal
  if [ -n "$editor_pid" ]; then
    kill -KILL "$editor_pid" 2>/dev/null
    wait "$editor_pid" 2>/dev/null
  fi
  for p in libzymbala-dev libzymbala1 zymbala; do
    if known "$p"; then dpkg -P "$p" >/dev/null 2>&1 || echo "could not remove $p" >&2; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
dpkg -i "$deb" "$lib" "$dev" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
dpkg -L zymbala libzymbala1 libzymbala-dev >"$work/files"
# A game's build against the installed library, with pkg-config alone.
# shellcheck disable=SC2046  # pkg-config's words are separate arguments
cc -std=c99 -Wall -Wextra -Werror "$here/../player/installed_render.c" -o "$work/render" \
  $(pkg-config --cflags --libs zymbala) || fail "a C99 program does not build against the package"
"$work/render" /usr/share/zymbala/demo.zym 2 44100 "$work/library.raw" || fail "the library's render"
zymbala-cli render /usr/share/zymbala/demo.zym --loops 2 --rate 44100 -o "$work/cli.wav" ||
  fail "zymbala-cli render"
python3 "$here/../support/wav_data.py" "$work/cli.wav" "$work/cli.raw" ||
  fail "cannot read the render's WAV"
cmp "$work/cli.raw" "$work/library.raw" ||
  fail "the packaged library does not render what zymbala-cli renders"
[ "$(zymbala-cli --version)" = "zymbala-cli $(field Version)" ] || fail "zymbala-cli --version"
grep -q "application/x-zymbala-song=.*$id.desktop" \
  /usr/share/applications/mimeinfo.cache || fail "the desktop database does not know the song type"
grep -qx application/x-zymbala-song /usr/share/mime/types ||
  fail "the MIME database does not know the song type"
man -w zymbala zymbala-cli >/dev/null || fail "man does not find the pages"
# The editor as a user would start it, in a home of its own, ended by SIGTERM.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
unset ZYMBALA_SETTINGS XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
zymbala /usr/share/zymbala/demo.zym >"$work/editor.log" 2>&1 &
editor_pid=$!
for _ in $(seq 30); do
  kill -0 "$editor_pid" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$editor_pid" 2>/dev/null || true
code=0
wait "$editor_pid" || code=$?
editor_pid=""
[ "$code" -eq 143 ] || fail "the installed editor ended with $code: $(cat "$work/editor.log")"
dpkg -P libzymbala-dev libzymbala1 zymbala >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg -P"; }
! any_known || fail "dpkg still lists a package after its removal"
while read -r path; do
  [ -d "$path" ] && continue
  [ -e "$path" ] && fail "$path is left after removal"
done <"$work/files"
for dir in /usr/share/zymbala /usr/share/doc/zymbala /usr/include/zymbala; do
  [ ! -e "$dir" ] || fail "$dir is left after removal"
done
[ ! -e /usr/bin/themes ] && [ ! -e /usr/bin/zymbala.ini ] || fail "the editor wrote into /usr/bin"
if grep -q zymbala /usr/share/applications/mimeinfo.cache; then
  fail "the desktop database still names it"
fi
! grep -qx application/x-zymbala-song /usr/share/mime/types || fail "the MIME database still names it"
echo "package OK (installed, run and removed)"
