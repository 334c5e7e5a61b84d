#!/usr/bin/env bash
# check.sh BUILD_DIR VERSION APP_ID: installs the build into a temporary prefix and checks the tree as
# a desktop sees it: the desktop entry and metainfo validate, both installed programs run from
# there (the editor offscreen, ended by SIGTERM), the song type is found by its magic alone,
# and the manual pages format without a warning. Exit 77 (skipped) when a tool is missing.
set -uo pipefail
build=$1
version=$2
id=$3

for tool in desktop-file-validate appstreamcli update-mime-database gio man groff file; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zym-install.XXXXXX")
editor_pid=""
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null
  if [ -n "${KEEP_INSTALL_CHECK:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
share="$prefix/share"

for f in bin/zymbala bin/zymbala-cli "share/applications/$id.desktop" \
  "share/metainfo/$id.metainfo.xml" "share/mime/packages/$id.xml" \
  share/man/man1/zymbala.1.gz share/man/man1/zymbala-cli.1.gz share/zymbala/demo.zym; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# Each icon is drawn for its size: a file of exactly that many pixels, in apps and mimetypes.
for s in 16 24 32 48 64 128 256; do
  for icon in "apps/$id.png" mimetypes/application-x-zymbala-song.png; do
    png="$share/icons/hicolor/${s}x$s/$icon"
    file -b "$png" 2>/dev/null | grep -q "^PNG image data, $s x $s, 8-bit/color RGBA" ||
      fail "$png: $(file -b "$png" 2>&1)"
  done
done

desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }

# The programs run from the prefix alone, in a home of their own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_STATE_HOME="$work/home/state" XDG_RUNTIME_DIR="$work/run"
unset ZYMBALA_SETTINGS
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$work" || exit 1
out=$("$prefix/bin/zymbala-cli" --version) || fail "zymbala-cli --version failed"
[ "$out" = "zymbala-cli $version" ] || fail "zymbala-cli --version printed '$out'"
"$prefix/bin/zymbala-cli" info "$share/zymbala/demo.zym" >"$work/info.json" ||
  fail "zymbala-cli info on the installed demo song failed"
head -c 1 "$work/info.json" | grep -q '{' || fail "zymbala-cli info printed no JSON"
# An export loads the encoders from the prefix's private folder, wherever the prefix is.
for module in zymbala-audio zymbala-midi; do
  [ -n "$(find "$prefix" -name "$module.so" -path '*/lib*/zymbala/*')" ] ||
    fail "$module.so is not installed in a private lib folder"
done
"$prefix/bin/zymbala-cli" render "$share/zymbala/demo.zym" -o "$work/demo.flac" 2>"$work/render.log" ||
  fail "zymbala-cli render to FLAC from the prefix: $(cat "$work/render.log")"
head -c 4 "$work/demo.flac" 2>/dev/null | grep -q fLaC || fail "the installed render is no FLAC file"

# The editor: still running after its start (the window is up), then ended by SIGTERM, which
# its handler answers with 128 + 15.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
QT_QPA_PLATFORM=offscreen "$prefix/bin/zymbala" "$share/zymbala/demo.zym" >"$work/editor.log" 2>&1 &
editor_pid=$!
for _ in $(seq 30); do
  kill -0 "$editor_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$editor_pid" 2>/dev/null; then
  kill -TERM "$editor_pid"
  wait "$editor_pid"
  code=$?
  editor_pid=""
  [ "$code" -eq 143 ] || fail "the editor ended with $code after SIGTERM: $(cat "$work/editor.log")"
else
  wait "$editor_pid"
  fail "the installed editor ended at start ($?): $(cat "$work/editor.log")"
  editor_pid=""
fi
# Nothing lands beside an installed program, even where its folder is writable.
extra=$(ls -A "$prefix/bin" | grep -v -x -e zymbala -e zymbala-cli)
[ -z "$extra" ] || fail "the editor wrote beside itself: $extra"

# The song type: by name, and by its magic alone (a file without extension).
export XDG_DATA_DIRS="$share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
update-mime-database "$share/mime" || fail "update-mime-database"
cp "$share/zymbala/demo.zym" "$work/song"
cp "$share/zymbala/demo.zym" "$work/named.zym"
for f in song named.zym; do
  type=$(gio info -a standard::content-type "$work/$f" | sed -n 's/^ *standard::content-type: //p')
  [ "$type" = application/x-zymbala-song ] || fail "$f is taken for '$type'"
done

# The manual pages: man and groff -ww without a single warning.
for page in man1/zymbala.1 man1/zymbala-cli.1 man3/zymbala.3; do
  gz="$prefix/share/man/$page.gz"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
  warnings=$(gzip -dc "$gz" | LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z 2>&1)
  [ -z "$warnings" ] || fail "groff $page: $warnings"
  LC_ALL=C.UTF-8 man -l "$gz" 2>/dev/null | grep -q "^NAME" || fail "man -l $page shows no NAME"
done

[ "$failures" -eq 0 ] || exit 1
echo "installed tree OK"
