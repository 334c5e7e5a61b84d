# Shared by the end-to-end scripts: a private Xvfb display and the editor started on it.
# Sourced, not run. Exit code 77 tells CTest the test was skipped.

need() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/zym-e2e.XXXXXX")
xvfb_pid=""
editor_pid=""

cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ -n "${KEEP_E2E:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

start_display() {
  # Xvfb picks a free display itself and takes its lock before it says which: two tests run
  # side by side can never share one, as they could when this script picked a number that only
  # looked free.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local n=""
  for _ in $(seq 100); do
    n=$(head -n 1 "$work/display" 2>/dev/null)
    [ -n "$n" ] && [ "$(wc -l <"$work/display")" -ge 1 ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended at start: $(cat "$work/xvfb.log")"
    n=""
    sleep 0.1
  done
  [ -n "$n" ] || fail "no Xvfb display could be started"
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    xdotool getmouselocation >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "Xvfb display $DISPLAY does not answer"
}

# start_editor SONG: runs the editor with a settings file of its own; sets $wid.
start_editor() {
  export ZYMBALA_SETTINGS="$work/zymbala.ini"
  # Under AddressSanitizer the desktop's own libraries (D-Bus) keep a few blocks at exit;
  # leaks of our code are the unit tests' to find.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
  export XDG_RUNTIME_DIR="$work/run"
  # Autosaves stay in the test's folder: a kill keeps one, and the next start would offer it.
  export XDG_STATE_HOME="$work/state"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  "$ZYMBALA" "$1" >"$work/editor.log" 2>&1 &
  editor_pid=$!
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --name " - Zymbala 3\$" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended at start: $(cat "$work/editor.log")"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no editor window appeared"
  sleep 0.5
}

title() {
  xdotool getwindowname "$wid"
}

# wait_output TEXT COMMAND...: true once COMMAND prints TEXT, within 10 s (a loaded machine
# may take a while to act on a key, or to finish the save it asked for).
wait_output() {
  local want=$1
  shift
  for _ in $(seq 100); do
    [ "$("$@")" = "$want" ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_title TEXT: true once the main window's title reads TEXT.
wait_title() {
  wait_output "$1" title
}

# gone NAME: true once no window titled NAME is shown, within 10 s.
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

keys() {
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key --delay 50 "$@"
  sleep 0.4
}

shot() {
  import -window "$wid" "$work/$1.png"
}

# score_edges: the score widget's top edge and height, found on a screenshot of the window:
# its dark rows in a column of the note area, between the light menu bar above and the light
# scroll bar below. Empty while the window is still being painted.
score_edges() {
  shot start
  convert "$work/start.png" -crop 1x600+200+0 +repage -colorspace Gray -depth 8 gray:- |
    od -An -v -tu1 | tr -s ' ' '\n' | grep -v '^$' |
    awk '$1 < 128 { if (first == "") first = NR - 1; last = NR - 1 }
         END { if (first != "") print first, last - first + 1 }'
}

# The number of pixels that differ between two screenshots.
differing() {
  compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1
}

# wait_exit SECONDS: waits for the editor to end by itself.
wait_exit() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$editor_pid" 2>/dev/null || { editor_pid=""; return 0; }
    sleep 0.1
  done
  fail "the editor did not end"
}
