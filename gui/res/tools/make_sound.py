#!/usr/bin/env python3
"""Writes gui/res/sounds/hover.wav, the soft blip played when the pointer enters a command button.

8-bit unsigned mono PCM at 22,050 Hz, 60 ms: a tone gliding from 1,250 Hz down to 850 Hz with
a 3 ms attack and an exponential fade, quiet enough to repeat often.
    python3 gui/res/tools/make_sound.py
"""
import math
import os
import wave

RATE = 22050
DURATION = 0.060
ATTACK = 0.003
START_HZ, END_HZ = 1250.0, 850.0
LOUDNESS = 0.35


def samples():
    count = int(RATE * DURATION)
    phase = 0.0
    for i in range(count):
        t = i / RATE
        frequency = START_HZ + (END_HZ - START_HZ) * (i / count)
        phase += 2 * math.pi * frequency / RATE
        envelope = min(1.0, t / ATTACK) * math.exp(-t / (DURATION / 4))
        # The last millisecond fades to silence so the sound ends without a click.
        envelope *= min(1.0, (count - i) / (RATE * 0.001))
        value = LOUDNESS * envelope * math.sin(phase)
        yield max(0, min(255, round(128 + 127 * value)))


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "sounds",
                        "hover.wav")
    with wave.open(os.path.normpath(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(RATE)
        out.writeframes(bytes(samples()))


if __name__ == "__main__":
    main()
