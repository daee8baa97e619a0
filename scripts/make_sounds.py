#!/usr/bin/env python3
"""Writes the pomodoro's two short sounds as 16-bit mono WAV files.

    python3 scripts/make_sounds.py [assets/sounds]

"start" rises (two tones), "end" falls (three tones). Each tone fades in and out over a few
milliseconds so it starts and stops without a click. The output is the same on every run.
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
VOLUME = 0.45
FADE_SECONDS = 0.008

SOUNDS = {
    "pomodoro_start.wav": [(660.0, 0.12), (0.0, 0.04), (880.0, 0.18)],
    "pomodoro_end.wav": [(988.0, 0.12), (0.0, 0.04), (784.0, 0.12), (0.0, 0.04), (587.0, 0.22)],
}


def tone(frequency, seconds):
    count = int(RATE * seconds)
    fade = int(RATE * FADE_SECONDS)
    samples = []
    for i in range(count):
        if frequency <= 0.0:
            samples.append(0)
            continue
        envelope = min(1.0, i / fade, (count - 1 - i) / fade) if fade else 1.0
        value = VOLUME * envelope * math.sin(2.0 * math.pi * frequency * i / RATE)
        samples.append(int(round(value * 32767)))
    return samples


def write(path, parts):
    samples = [s for frequency, seconds in parts for s in tone(frequency, seconds)]
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, parts in SOUNDS.items():
        write(folder / name, parts)


if __name__ == "__main__":
    main()
