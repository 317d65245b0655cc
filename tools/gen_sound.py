#!/usr/bin/python3
"""Makes the start-up sound, resources/sound/Tavrin.wav: a short rising chime of two bell-like
notes (a fifth apart, E5 then B5), 0.7 s, mono, 16-bit, 22050 Hz.

Standard library only:

    /usr/bin/python3 tools/gen_sound.py [resources/sound/Tavrin.wav]

The output is deterministic (no randomness, integer rounding only), so the committed file can
be made again byte for byte. The build copies it beside the program; the install puts it in
share/corvane.
"""

import math
import os
import struct
import sys
import wave

RATE = 22050
LENGTH_S = 0.7
PEAK = 0.6 * 32767

# (start in seconds, fundamental in Hz, loudness)
NOTES = [(0.00, 659.26, 1.0), (0.14, 987.77, 0.85)]
# A bell: the fundamental with a few inharmonic partials that fade faster.
PARTIALS = [(1.0, 1.0, 1.0), (2.0, 0.35, 1.8), (2.76, 0.18, 2.6), (5.4, 0.06, 4.0)]
DECAY = 6.5  # per second, for the fundamental
ATTACK_S = 0.004


def sample(t):
    value = 0.0
    for start, freq, loud in NOTES:
        u = t - start
        if u < 0:
            continue
        attack = min(1.0, u / ATTACK_S)
        for ratio, gain, decay_factor in PARTIALS:
            value += loud * gain * attack * math.exp(-DECAY * decay_factor * u) * math.sin(2 * math.pi * freq * ratio * u)
    # Fade the last 50 ms to silence so that the end does not click.
    tail = LENGTH_S - t
    if tail < 0.05:
        value *= max(0.0, tail / 0.05)
    return value


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "sound",
                                                             "Tavrin.wav")
    count = int(RATE * LENGTH_S)
    raw = [sample(i / RATE) for i in range(count)]
    scale = PEAK / max(abs(v) for v in raw)
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in raw)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


if __name__ == "__main__":
    main()
