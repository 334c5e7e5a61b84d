#!/usr/bin/env bash
# Start-up to the first painted main window with the demo song, against an empty Qt window
# (a program that links Qt alone) on the same display, runs taken in turn: the median time of
# each and the median of the ratios pair by pair; then the resident memory of each once
# started and at rest, the empty window also at the editor's window size.
# usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/default}
runs=${2:-15}
probe="$build/src/app/zym_startup_probe"
empty="$build/src/app/zym_empty_window"
for p in "$probe" "$empty"; do
  [ -x "$p" ] || { echo "build $p first (targets zym_startup_probe zym_empty_window)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid"; rm -rf "$work"' EXIT
if command -v Xvfb >/dev/null; then
  for n in $(seq 150 190); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    sleep 1
    break
  done
  platform="Xvfb"
else
  export QT_QPA_PLATFORM=offscreen
  platform="offscreen"
fi
export ZYMBALA_SETTINGS="$work/zymbala.ini" SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work" \
  XDG_STATE_HOME="$work/state"
chmod 700 "$work"

# Microseconds from the launch to the end of the first paint.
once() {
  local t0 t1
  t0=$(date +%s%N)
  t1=$("$@" 2>/dev/null | tail -1)
  echo $(( (t1 - t0) / 1000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Resident memory (KiB) a second after the first paint, and the main window's size.
at_rest() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 1.5
  local rss size
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  # The largest of its windows: the main window, not a tool window.
  size=$(xwininfo -root -tree 2>/dev/null | grep -E 'Zymbala|zym_empty_window' |
    grep -oE ' [0-9]+x[0-9]+\+' | tr -d ' +' |
    awk -Fx '$1 * $2 > best { best = $1 * $2; s = $0 } END { print s }')
  wait "$pid"
  echo "$rss ${size:-}"
}

once "$empty" >/dev/null  # warm the file cache
once "$probe" examples/demo.zym >/dev/null
: >"$work/empty" ; : >"$work/editor"; : >"$work/ratio"; : >"$work/same"
for _ in $(seq "$runs"); do
  e=$(once "$empty"); z=$(once "$probe" examples/demo.zym); s=$(once "$probe" --empty)
  echo "$e" >>"$work/empty"; echo "$z" >>"$work/editor"; echo "$s" >>"$work/same"
  awk -v e="$e" -v z="$z" 'BEGIN { printf "%.4f\n", z / e }' >>"$work/ratio"
done
awk -v e="$(median <"$work/empty")" -v z="$(median <"$work/editor")" \
  -v s="$(median <"$work/same")" -v r="$(median <"$work/ratio")" -v p="$platform" -v n="$runs" 'BEGIN {
  printf "first paint on %s (medians of %d): empty Qt window %.1f ms, editor with the demo song %.1f ms, ratio %.2f (pair by pair)\n",
    p, n, e / 1000, z / 1000, r
  printf "  the empty window from the editor'"'"'s own program (all its libraries loaded): %.1f ms\n", s / 1000 }'

read -r editor_rss editor_size <<<"$(at_rest "$probe" --hold 3000 examples/demo.zym)"
read -r empty_rss _ <<<"$(at_rest "$empty" --hold 3000)"
read -r sized_rss _ <<<"$(at_rest "$empty" --hold 3000 "${editor_size:-560x560}")"
awk -v z="$editor_rss" -v e="$empty_rss" -v s="$sized_rss" -v size="$editor_size" 'BEGIN {
  printf "resident at rest: editor %.1f MiB (window %s), empty Qt window %.1f MiB at 560x560 (ratio %.2f), %.1f MiB at %s (ratio %.2f)\n",
    z / 1024, size, e / 1024, z / e, s / 1024, size, z / s }'
