#!/usr/bin/python3
"""Writes the bell's five built-in sounds (assets/sounds/*.wav), synthesised from sine partials.

Run from the repository's root: /usr/bin/python3 scripts/sunete_clopotel.py
Only the standard library is used; the output is the same on every run.
"""
import math
import struct
import wave

RATE = 22050


def bell(freq, dur, partials=((1.0, 1.0), (2.76, 0.5), (5.40, 0.25), (8.93, 0.12)), decay=3.0):
    n = int(RATE * dur)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(a * math.sin(2 * math.pi * freq * r * t) * math.exp(-decay * r ** 0.5 * t) for r, a in partials)
        out.append(v)
    return out


def mix(into, samples, at):
    start = int(at * RATE)
    need = start + len(samples)
    if len(into) < need:
        into.extend([0.0] * (need - len(into)))
    for i, v in enumerate(samples):
        into[start + i] += v
    return into


def write(name, samples, peak=0.8):
    top = max(abs(v) for v in samples) or 1.0
    fade = int(0.02 * RATE)
    with wave.open(f"assets/sounds/{name}", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for i, v in enumerate(samples):
            g = min(1.0, (len(samples) - i) / fade)
            frames += struct.pack("<h", int(32767 * peak * g * v / top))
        w.writeframes(bytes(frames))


# A classic bell: a hammer striking a small bell twelve times.
clasic = []
for k in range(12):
    mix(clasic, bell(1046.5, 0.6, decay=6.0), k * 0.22)
write("clopotel_clasic.wav", clasic)

# An electronic ring: two alternating tones, gated like a school buzzer.
sonerie = []
for i in range(int(RATE * 2.4)):
    t = i / RATE
    f = 800 if int(t * 16) % 2 == 0 else 1000
    sq = 1.0 if math.sin(2 * math.pi * f * t) >= 0 else -1.0
    sonerie.append(0.6 * sq + 0.4 * math.sin(2 * math.pi * f * t))
write("sonerie_electronica.wav", sonerie, peak=0.5)

# A carillon of four notes (E5, C5, D5, G4).
carillon = []
for k, f in enumerate((659.3, 523.3, 587.3, 392.0)):
    mix(carillon, bell(f, 1.6, decay=2.2), k * 0.55)
write("carillon.wav", carillon)

# A gong: a low, slowly fading tone with a beating partial.
gong = bell(110.0, 4.0, partials=((1.0, 1.0), (1.48, 0.6), (2.02, 0.4), (2.93, 0.3), (1.01, 0.5)), decay=0.9)
write("gong.wav", gong)

# A short warning of two notes.
avertizare = []
mix(avertizare, bell(880.0, 0.5, decay=5.0), 0.0)
mix(avertizare, bell(659.3, 0.7, decay=4.0), 0.35)
write("avertizare.wav", avertizare)
