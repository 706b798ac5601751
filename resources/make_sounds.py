#!/usr/bin/env python3
"""Makes the chest screen's two sounds at build time.

chestopen.wav    0.35 s: a wooden lid lifted, a rising knock and a short creak.
chestclosed.wav  0.30 s: the lid falling shut, a low knock.

Both are 22050 Hz, 16-bit, mono PCM.
"""
import math
import random
import struct
import sys
from pathlib import Path

RATE = 22050


def knock(t, start, pitch, decay, loudness):
    """A damped wooden knock: a low tone with a touch of filtered noise."""
    if t < start:
        return 0.0
    u = t - start
    envelope = math.exp(-u * decay) * loudness
    tone = math.sin(2 * math.pi * pitch * u) + 0.4 * math.sin(2 * math.pi * pitch * 2.7 * u)
    return envelope * tone


def creak(t, start, length, pitch):
    """A rough rising squeak made of a buzzing pulse."""
    if t < start or t > start + length:
        return 0.0
    u = (t - start) / length
    envelope = math.sin(math.pi * u) * 0.25
    f = pitch * (1 + 0.6 * u)
    phase = (f * (t - start)) % 1.0
    return envelope * (1.0 if phase < 0.3 else -0.4)


def render(length, voice, seed):
    noise = random.Random(seed)
    samples = []
    smoothed = 0.0
    for n in range(int(length * RATE)):
        t = n / RATE
        smoothed = 0.85 * smoothed + 0.15 * (noise.random() * 2 - 1)
        value = voice(t, smoothed)
        samples.append(max(-1.0, min(1.0, value)))
    return samples


def open_voice(t, grain):
    return (knock(t, 0.0, 180, 28, 0.55) + creak(t, 0.05, 0.22, 260) + knock(t, 0.27, 240, 40, 0.35)
            + grain * 0.08 * math.exp(-t * 12))


def close_voice(t, grain):
    return knock(t, 0.0, 120, 22, 0.8) + knock(t, 0.06, 95, 30, 0.4) + grain * 0.15 * math.exp(-t * 25)


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", int(s * 32000)) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    path.write_bytes(header + fmt + b"data" + struct.pack("<I", len(data)) + data)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    write_wav(out / "chestopen.wav", render(0.35, open_voice, 1))
    write_wav(out / "chestclosed.wav", render(0.30, close_voice, 2))


if __name__ == "__main__":
    main()
