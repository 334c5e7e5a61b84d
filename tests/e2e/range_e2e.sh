#!/usr/bin/env bash
# The real editor under Xvfb, driven with the keyboard alone: keypad 1 selects the first
# measure of track 1 and Delete empties it; keypad 2 selects two measures and Transpose,
# opened by its key and applied with Enter, raises them a semitone; the saved song holds
# exactly that change.
# usage: range_e2e.sh ZYMBALA ZYMBALA_CLI SONG
set -u
ZYMBALA=$1
CLI=$2
SONG=$3
here=$(dirname "$0")
. "$here/x_session.sh"
need Xvfb xdotool /usr/bin/python3

start_display
export SDL_AUDIODRIVER=dummy
cat >"$work/zymbala.ini" <<'INI'
[TRACK]
left=700
top=600
[PLAYWINDOW]
left=700
top=700
[COPYWINDOW]
left=0
top=800
INI
song="$work/range.zym"
cp "$SONG" "$song"
"$CLI" info "$song" >"$work/before.json" || fail "zymbala-cli info failed on the song"
start_editor "$song"

# A box whose title is `name` appears, the keys go to it, and it closes.
answer() {
  local name=$1 key=$2 box=""
  for _ in $(seq 50); do
    box=$(xdotool search --name "^$name\$" 2>/dev/null | tail -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no '$name' window appeared"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key --delay 50 "$key"
  sleep 0.4
}

keys KP_1
keys Delete
wait_title "range.zym* - Zymbala 3" || fail "after Delete the title reads '$(title)'"
keys KP_2
keys shift+F4
answer Transpose Return   # OK applies and the dialog stays open
answer Notice Return      # "Changed the key for the specified range."
answer Transpose Escape
gone Transpose || fail "the Transpose dialog did not close"
keys ctrl+s
wait_title "range.zym - Zymbala 3" || fail "after saving the title reads '$(title)'"

"$CLI" info "$song" >"$work/after.json" || fail "zymbala-cli info failed on the saved song"
/usr/bin/python3 - "$work/before.json" "$work/after.json" <<'PY' || fail "the saved song differs"
import json, sys
before = json.load(open(sys.argv[1]))["tracks"]
after = json.load(open(sys.argv[2]))["tracks"]
ok = True
def expect(what, got, want):
    global ok
    if got != want:
        print(f"{what}:\n  got      {got}\n  expected {want}", file=sys.stderr)
        ok = False
def shape(events):
    return [(e["pos"], e["key"], e["length"], e["volume"], e["pan"]) for e in events]
want = []
for pos, key, length, volume, pan in shape(before[0]["events"]):
    if pos < 16:
        continue  # measure 0 deleted
    if pos < 32 and key != 255:
        key += 1  # measure 1 transposed
    want.append((pos, key, length, volume, pan))
expect("track 1", shape(after[0]["events"]), want)
for t in range(1, 16):
    expect(f"track {t + 1}", shape(after[t]["events"]), shape(before[t]["events"]))
sys.exit(0 if ok else 1)
PY

keys alt+f
keys Up Return
wait_exit 10
echo "PASS: range editing end to end"
