"""Reads every sample export and the demo song's export with mido (a MIDI library we did not
write) and checks tempos, names and every note's times against the song."""
import argparse
import json
import struct
import os
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from midi_model import expected_notes, tempos  # noqa: E402

try:
    import mido
except ImportError:
    print("SKIP: python3-mido is not installed")
    sys.exit(77)


def read_notes(midi):
    """{channel: sorted [(on, off or None, note, velocity)]} and the tempo events."""
    notes, tempo_events = {}, []
    for track in midi.tracks:
        tick = 0
        sounding = {}
        for msg in track:
            if msg.time < 0:
                raise AssertionError("negative delta time")
            tick += msg.time
            if msg.type == "set_tempo":
                tempo_events.append((tick, msg.tempo))
            elif msg.type == "note_on" and msg.velocity > 0:
                sounding.setdefault((msg.channel, msg.note), []).append(
                    len(notes.setdefault(msg.channel, [])))
                notes[msg.channel].append([tick, None, msg.note, msg.velocity])
            elif msg.type in ("note_off", "note_on"):
                waiting = sounding.get((msg.channel, msg.note))
                if waiting:
                    notes[msg.channel][waiting.pop(0)][1] = tick
    result = {}
    for channel, found in notes.items():
        found = [tuple(n) for n in found]
        if channel == 9:
            result[channel] = sorted(found, key=lambda n: (n[0], n[1] is None, n[1] or 0, n[2], n[3]))
        else:
            result[channel] = sorted(found)
    return result, tempo_events


def own_chunk_problem(midi_path):
    """Our chunk with the song ends the file, after the 11 tracks mido read; its CRC-32 is
    of all the bytes before it."""
    with open(midi_path, "rb") as f:
        data = f.read()
    at, chunks = 0, []
    while len(data) - at >= 8:
        length = struct.unpack(">I", data[at + 4:at + 8])[0]
        chunks.append((data[at:at + 4], at, length))
        at += 8 + length
    if at != len(data) or len(chunks) != 13 or chunks[-1][0] != b"ZyMs":
        return f"chunks {[c[0] for c in chunks]}, ending at {at} of {len(data)}"
    _, start, length = chunks[-1]
    body = data[start + 8:]
    if length < 5 or body[0] != 1:
        return f"own chunk of {length} bytes, version {body[:1]}"
    if struct.unpack(">I", body[1:5])[0] != zlib.crc32(data[:start]):
        return "own chunk checksum differs from the bytes before it"
    return None


def check(name, midi_path, song):
    midi = mido.MidiFile(midi_path)  # raises on a malformed file
    problems = []
    if (problem := own_chunk_problem(midi_path)) is not None:
        problems.append(problem)
    if midi.type != 1 or len(midi.tracks) != 11:
        problems.append(f"type {midi.type} with {len(midi.tracks)} tracks")
    if midi.ticks_per_beat != song["steps_per_beat"] * 60:
        problems.append(f"division {midi.ticks_per_beat}")
    names = [t.name for t in midi.tracks]
    if names[1] != "System Setup" or names[10] != "DRUMS" or not names[2].startswith("TRACK_1"):
        problems.append(f"track names {names}")
    found, tempo_events = read_notes(midi)
    fast, normal = tempos(song)
    lead_in_beats = (song["beats_per_measure"] - 1) * song["steps_per_beat"] * 60
    if tempo_events != [(0, fast), (lead_in_beats, normal)]:
        problems.append(f"tempos {tempo_events}, expected {[(0, fast), (lead_in_beats, normal)]}")
    expected = expected_notes(song)
    for channel in sorted(set(expected) | set(found)):
        want, got = expected.get(channel, []), found.get(channel, [])
        if want != got:
            diff = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b), min(len(want), len(got)))
            problems.append(f"channel {channel + 1}: {len(got)} notes, expected {len(want)}; first "
                            f"difference at {diff}: got {got[diff:diff + 2]} expected {want[diff:diff + 2]}")
    count = sum(len(v) for v in found.values())
    if problems:
        print(f"FAIL {name}:\n  " + "\n  ".join(problems))
        return False
    print(f"ok   {name}: {count} notes, {midi.length:.2f} s")
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--samples", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    subprocess.run([args.samples, args.work], check=True)
    ok = True
    for file in sorted(os.listdir(args.work)):
        if file.endswith(".json") and not file.startswith("demo"):
            with open(os.path.join(args.work, file)) as f:
                song = json.load(f)
            ok &= check(file[:-5], os.path.join(args.work, file[:-5] + ".mid"), song)

    info = subprocess.run([args.cli, "info", args.demo], check=True, capture_output=True, text=True)
    song = json.loads(info.stdout)
    for repeat in (1, 3):
        song["repeat"] = repeat
        out = os.path.join(args.work, f"demo_{repeat}.mid")
        subprocess.run([args.cli, "midi", args.demo, "-o", out, "--repeat", str(repeat)], check=True)
        ok &= check(f"demo, repeat {repeat}", out, song)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
