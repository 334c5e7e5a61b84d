"""Renders the demo song's export with FluidSynth and the General MIDI soundfont, melody and
drums apart, and checks that each is heard and starts when the song says it should."""
import argparse
import array
import json
import math
import os
import shutil
import subprocess
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from midi_model import expected_notes, tempos  # noqa: E402

RATE = 22050
FRAME = 0.005  # seconds per loudness frame


def skip(why):
    print("SKIP: " + why)
    sys.exit(77)


def seconds_at(song, tick):
    """The time of `tick` under the export's two tempos."""
    fast, normal = tempos(song)
    division = song["steps_per_beat"] * 60
    change = (song["beats_per_measure"] - 1) * division
    if tick <= change:
        return tick / division * fast / 1e6
    return change / division * fast / 1e6 + (tick - change) / division * normal / 1e6


def loudness(path):
    with wave.open(path) as w:
        channels, width = w.getnchannels(), w.getsampwidth()
        frames = w.readframes(w.getnframes())
        rate = w.getframerate()
    if width != 2:
        raise AssertionError(f"expected 16-bit output, got {width * 8}-bit")
    samples = array.array("h", frames)
    step = int(rate * FRAME) * channels
    return [math.sqrt(sum(s * s for s in samples[i:i + step]) / max(1, len(samples[i:i + step])))
            for i in range(0, len(samples), step)]


def onset(levels, threshold):
    return next((i * FRAME for i, v in enumerate(levels) if v > threshold), None)


def render(fluidsynth, soundfont, midi_path, wav_path):
    subprocess.run([fluidsynth, "-ni", "-q", "-g", "1.0", "-r", str(RATE), "-T", "wav",
                    "-O", "s16", "-F", wav_path, soundfont, midi_path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--soundfont", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    fluidsynth = shutil.which("fluidsynth")
    if not fluidsynth:
        skip("fluidsynth is not installed")
    if not os.path.exists(args.soundfont):
        skip(f"no soundfont at {args.soundfont}")
    try:
        import mido
    except ImportError:
        skip("python3-mido is not installed")

    os.makedirs(args.work, exist_ok=True)
    song = json.loads(subprocess.run([args.cli, "info", args.demo], check=True,
                                     capture_output=True, text=True).stdout)
    exported = os.path.join(args.work, "demo.mid")
    subprocess.run([args.cli, "midi", args.demo, "-o", exported], check=True)
    expected = expected_notes(song)
    first_melody = min((n[0] for c in range(8) for n in expected[c]), default=None)
    first_drum = min((n[0] for n in expected[9]), default=None)
    if first_melody is None or first_drum is None:
        raise AssertionError("the demo song should have melody and drums")

    ok = True
    onsets = {}
    full = mido.MidiFile(exported)
    parts = {"melody": (set(range(2, 10)), first_melody), "drums": ({10}, first_drum)}
    for name, (keep, first_tick) in parts.items():
        part = mido.MidiFile(type=1, ticks_per_beat=full.ticks_per_beat)
        for i, track in enumerate(full.tracks):
            part.tracks.append(track if i in keep or i < 2 else mido.MidiTrack(
                [mido.MetaMessage("end_of_track", time=0)]))
        midi_path = os.path.join(args.work, f"demo_{name}.mid")
        wav_path = os.path.join(args.work, f"demo_{name}.wav")
        part.save(midi_path)
        render(fluidsynth, args.soundfont, midi_path, wav_path)
        levels = loudness(wav_path)
        peak = max(levels, default=0)
        heard = onset(levels, max(50.0, peak * 0.05))
        want = seconds_at(song, first_tick)
        if peak < 100 or heard is None:
            print(f"FAIL {name}: silent (peak loudness {peak:.0f})")
            ok = False
        # FluidSynth's player applies events in periods of a few tens of milliseconds, so the
        # lead-in's short fast part may pass in one period: allow for that here, and check the
        # parts against each other more tightly below.
        elif abs(heard - want) > 0.06:
            print(f"FAIL {name}: first sound at {heard:.3f} s, the song's first note at {want:.3f} s")
            ok = False
        else:
            onsets[name] = heard - want
            print(f"ok   {name}: first sound at {heard:.3f} s (note at {want:.3f} s), "
                  f"peak loudness {peak:.0f}, {len(levels) * FRAME:.1f} s rendered")
    if len(onsets) == 2 and abs(onsets["melody"] - onsets["drums"]) > 0.015:
        print(f"FAIL melody and drums are {onsets['melody'] - onsets['drums']:+.3f} s apart")
        ok = False
    whole = os.path.join(args.work, "demo.wav")
    render(fluidsynth, args.soundfont, exported, whole)
    peak = max(loudness(whole), default=0)
    if peak < 100:
        print(f"FAIL whole song: silent (peak loudness {peak:.0f})")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
