#!/usr/bin/env python3
"""wav_data.py IN.wav OUT.raw: writes the bytes of the WAV's "data" chunk, wherever its tags
and other chunks put it."""
import struct
import sys

raw = open(sys.argv[1], "rb").read()
at = 12
while at + 8 <= len(raw):
    tag, size = raw[at:at + 4], struct.unpack("<I", raw[at + 4:at + 8])[0]
    if tag == b"data":
        open(sys.argv[2], "wb").write(raw[at + 8:at + 8 + size])
        sys.exit(0)
    at += 8 + size + (size & 1)
sys.exit("no data chunk")
