#!/usr/bin/env bash
# package_check.sh DEB: lintian without errors, the control fields the package must carry, and,
# as root on a machine without the package, an install and a removal that leaves no file.
set -euo pipefail
deb=$1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

lintian --fail-on error "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = sound ] || fail "Section is '$(field Section)'"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries: $(field Depends)"
contents=$(dpkg-deb -c "$deb")
grep -q '\./usr/bin/zymbala$' <<<"$contents" || fail "the editor is not in the package"
id=$(sed -n 's|.*\./usr/share/applications/\(.*\)\.desktop$|\1|p' <<<"$contents")
[ -n "$id" ] || fail "the package holds no desktop entry"

# Whether dpkg holds any of the package (files or configuration); a bare record of a purged
# package reads "pn" or "un".
known() { dpkg-query -W -f='${db:Status-Abbrev}' zymbala 2>/dev/null | grep -q '^.[^n]'; }
if [ "$(id -u)" -ne 0 ] || known; then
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
  if known; then dpkg -P zymbala >/dev/null 2>&1 || echo "could not remove zymbala" >&2; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
dpkg -L zymbala >"$work/files"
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
dpkg -P zymbala >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -P"; }
! known || fail "dpkg still lists zymbala after its removal"
while read -r path; do
  [ -d "$path" ] && continue
  [ -e "$path" ] && fail "$path is left after removal"
done <"$work/files"
for dir in /usr/share/zymbala /usr/share/doc/zymbala; do
  [ ! -e "$dir" ] || fail "$dir is left after removal"
done
[ ! -e /usr/bin/themes ] && [ ! -e /usr/bin/zymbala.ini ] || fail "the editor wrote into /usr/bin"
if grep -q zymbala /usr/share/applications/mimeinfo.cache; then
  fail "the desktop database still names it"
fi
! grep -qx application/x-zymbala-song /usr/share/mime/types || fail "the MIME database still names it"
echo "package OK (installed, run and removed)"
