"""What an exported file should hold, worked out from the song alone (no code shared with the
writer): every note's on and off tick, key and velocity, per channel, and the two tempos."""

TICKS = 60
MAX_TEMPO = 0xFFFFFF

# General MIDI percussion key of each drum instrument; 99 follows the note's key (toms).
DRUM_KEYS = [36, 36, 38, 38, 99, 42, 46, 57, 76, 77, 35, 99, 35, 36, 40, 38, 42, 46, 42, 46, 57,
             55, 51, 99, 99, 35, 81, 58, 36, 36, 40, 69, 38, 99, 46, 42, 39, 75, 70, 36, 60, 42]


def drum_key(instrument, key):
    gm = DRUM_KEYS[instrument] if 0 <= instrument < len(DRUM_KEYS) else 36
    if gm == 99:
        for limit, tom in ((19, 41), (27, 43), (34, 45), (40, 47), (47, 48)):
            if key < limit:
                return tom
        return 50
    if gm == 57 and key < 36:
        return 49
    return gm


def tempos(song):
    beat = song["steps_per_beat"] * song["wait"]
    return min(beat * 25, MAX_TEMPO), min(beat * 1000, MAX_TEMPO)


def expected_notes(song):
    """{channel: sorted [(on, off or None, note, velocity)]}"""
    bpm, spb = song["beats_per_measure"], song["steps_per_beat"]
    lead = bpm * spb * TICKS
    ls, le = song["loop_start"], song["loop_end"]
    repeat = max(1, min(song.get("repeat", 1), 65535))
    out = {}
    for channel in range(8):
        track = song["tracks"][channel]
        first = []
        for e in track["events"]:
            if e["pos"] >= le:
                break
            first.append(e)
        loop = [e for e in first if e["pos"] >= ls]
        velocity = 100
        notes = []
        for k in range(repeat):
            part = first if k == 0 else loop
            base = lead + k * (le - ls) * TICKS
            keyed = [e for e in part if e["key"] != 255]
            for i, e in enumerate(keyed):
                on = base + e["pos"] * TICKS
                off = base + min(e["pos"] + e["length"], le) * TICKS - (20 if track["pipi"] else 0)
                if i + 1 < len(keyed):
                    off = min(off, base + keyed[i + 1]["pos"] * TICKS)
                if e["volume"] != 255:
                    velocity = max(1, e["volume"] // 2)
                notes.append((on, off, e["key"] + 12, velocity))
        out[channel] = sorted(notes)

    grid_end = 256 * bpm * spb
    hits = {}
    for j in range(8):
        track = song["tracks"][8 + j]
        for e in track["events"]:
            if e["key"] != 255 and 1 <= e["volume"] <= 254 and 0 <= e["pos"] < grid_end:
                hits[(e["pos"], j)] = (e["volume"], drum_key(track["instrument"], e["key"]))
    drums = []
    for k in range(repeat):
        lo = 0 if k == 0 else ls
        base = lead + k * (le - ls) * TICKS
        for (pos, j), (volume, key) in sorted(hits.items()):
            if lo <= pos < le:
                on = base + pos * TICKS
                last_step = pos == le - 1 and (k == repeat - 1 or ls >= le)
                drums.append((on, None if last_step else on + TICKS, key, max(1, volume // 2)))
    out[9] = sorted(drums, key=lambda n: (n[0], n[1] is None, n[1] or 0, n[2], n[3]))
    return out
