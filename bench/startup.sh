#!/usr/bin/env bash
# Start-up to the first painted main window with the demo song, against an empty Qt window
# on the same display: the median of several runs of each.
# usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/default}
runs=${2:-15}
probe="$build/src/app/zym_startup_probe"
[ -x "$probe" ] || { echo "build $probe first (target zym_startup_probe)" >&2; exit 2; }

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

measure() {
  local out=()
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    t1=$("$probe" "$@" 2>/dev/null | tail -1)
    out+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${out[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

measure --empty >/dev/null  # warm the file cache
empty=$(measure --empty)
editor=$(measure examples/demo.zym)
awk -v e="$empty" -v z="$editor" -v p="$platform" 'BEGIN {
  printf "first paint on %s (median): empty Qt window %.1f ms, editor with the demo song %.1f ms, ratio %.2f\n",
    p, e / 1000, z / 1000, z / e }'
