"""Writes the small MIDI files that the import tests read, with mido (a MIDI library we did not
write), so that the import is checked against files it did not make itself. Usage:
write_import_samples.py OUTDIR. Exits 77 when mido is missing."""
import os
import sys

try:
    import mido
    from mido import Message, MetaMessage, MidiFile, MidiTrack
except ImportError:
    print("SKIP: python3-mido is not installed")
    sys.exit(77)


def track(events, name=None):
    """A track from (absolute tick, message) pairs, in the order given for equal ticks."""
    t = MidiTrack()
    if name is not None:
        t.append(MetaMessage("track_name", name=name, time=0))
    now = 0
    for tick, msg in sorted(events, key=lambda e: e[0]):
        t.append(msg.copy(time=tick - now))
        now = tick
    t.append(MetaMessage("end_of_track", time=0))
    return t


def note(tick, length, key, channel=0, velocity=100):
    return [(tick, Message("note_on", note=key, velocity=velocity, channel=channel)),
            (tick + length, Message("note_off", note=key, velocity=0, channel=channel))]


def tempo(tick, microseconds):
    return (tick, MetaMessage("set_tempo", tempo=microseconds))


def save(directory, name, tracks, division=480, kind=1):
    midi = MidiFile(type=kind, ticks_per_beat=division)
    midi.tracks.extend(tracks)
    midi.save(os.path.join(directory, name))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    one_note = note(0, 480, 69)

    # Tempo to wait: at 4 steps a beat, a step is a quarter of the microseconds a beat.
    save(out, "tempo_120.mid", [track([tempo(0, 500000)]), track(one_note)])
    save(out, "tempo_half_up.mid", [track([tempo(0, 602000)]), track(one_note)])
    save(out, "tempo_slowest.mid", [track([tempo(0, 16000000)]), track(one_note)])
    save(out, "no_tempo.mid", [track(one_note)])
    # The tempo in effect at the first note (tick 960) counts; the one after it is reported.
    save(out, "tempo_changes.mid",
         [track([tempo(0, 300000), tempo(480, 400000), tempo(1920, 1000000)]),
          track(note(960, 480, 69))])

    # Quantisation at 96 ticks a beat, 24 a step: each tick goes to the nearest step.
    save(out, "quantise.mid", [track(note(11, 13, 60) + note(37, 30, 62) + note(60, 2, 64) +
                                     note(95, 50, 65))], division=96)

    # Channels to tracks: the busiest first, ties by channel number, channel 10 aside.
    channels = []
    for i in range(3):
        channels += note(480 * i, 240, 60, channel=0)
    for i in range(5):
        channels += note(480 * i, 240, 64, channel=1)
        channels += note(480 * i, 240, 67, channel=2)
    channels += note(0, 120, 36, channel=9)
    channels += [(0, Message("program_change", program=40, channel=1)),
                 (0, Message("program_change", program=120, channel=2))]
    save(out, "channels.mid", [track([tempo(0, 500000)]), track(channels)])
    # Ten melody channels, channel k with k notes (11 with 11): 1 and 2 do not fit.
    many = []
    for channel in [0, 1, 2, 3, 4, 5, 6, 7, 8, 10]:
        for i in range(channel + 1):
            many += note(120 * i, 120, 60 + channel, channel=channel)
    save(out, "ten_channels.mid", [track(many)])

    # Drums: one track per drum in order of first use; a pedal hi-hat (44) has no drum of its
    # own and goes to the nearest exported key, a tom's.
    hits = []
    for step, key in [(0, 36), (2, 42), (4, 38), (6, 45), (8, 49), (10, 44), (12, 36)]:
        hits += note(step * 120, 60, key, channel=9, velocity=90)
    save(out, "drums.mid", [track(hits)])

    # Velocity to volume (doubled) and controller 10 to pan.
    def pan(tick, value):
        return (tick, Message("control_change", control=10, value=value, channel=0))
    save(out, "velocity_pan.mid",
         [track([pan(0, 0)] + note(0, 120, 60, velocity=100) + [pan(240, 127)] +
                note(480, 120, 60, velocity=127) + note(720, 120, 60, velocity=1) +
                note(960, 120, 60, velocity=50) + [pan(960, 64)])])

    # Time signatures: 3/4 with the first note in the second measure (the first goes), and
    # 6/8, whose beat is an eighth note.
    meter_3 = (0, MetaMessage("time_signature", numerator=3, denominator=4))
    save(out, "meter_3_4.mid", [track([meter_3, tempo(0, 500000)]), track(note(1920, 480, 72))])
    meter_6 = (0, MetaMessage("time_signature", numerator=6, denominator=8))
    save(out, "meter_6_8.mid", [track([meter_6, tempo(0, 500000)]), track(note(240, 240, 72))])

    # One track of type 0 carrying the tempo and two channels.
    save(out, "type0.mid",
         [track([tempo(0, 400000)] + note(0, 480, 60, channel=3) + note(0, 960, 48, channel=5) +
                note(480, 480, 62, channel=3))], kind=0)

    # True pitch: note 69 (A, 440 Hz) is key 45; 24 .. 119 fit the 96 keys.
    save(out, "pitch.mid", [track(note(0, 120, 69) + note(120, 120, 24) + note(240, 120, 119) +
                                  note(360, 120, 23) + note(480, 120, 120))])
    print(f"wrote the import samples with mido {mido.__version__}")


if __name__ == "__main__":
    main()
