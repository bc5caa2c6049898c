#!/usr/bin/env python3
"""Synthesises the game's sound effects and home music into resources/sounds/.

22050 Hz, mono, 16-bit WAV. Deterministic: running it again gives the same files.
Usage: tools/gen_sounds.py [output folder]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def note(n):
    """Frequency of a note, in semitones from A4."""
    return 440.0 * 2 ** (n / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, attack=0.005, decay=8.0, harmonics=(1.0, 0.25, 0.08), glide=0.0):
    """A soft plucked tone: a few harmonics under an exponential decay.

    glide: the pitch moves by this factor over the tone (0.5 = an octave down)."""
    out = []
    n = int(seconds * RATE)
    phase = [0.0] * len(harmonics)
    for i in range(n):
        t = i / RATE
        f = freq * (1 + glide * t / seconds) if glide else freq
        env = min(1.0, t / attack) * math.exp(-decay * t)
        # a short fade at the very end so no tone ends on a click
        tail = min(1.0, (n - i) / (0.004 * RATE))
        s = 0.0
        for k, amp in enumerate(harmonics):
            phase[k] += 2 * math.pi * f * (k + 1) / RATE
            s += amp * math.sin(phase[k])
        out.append(s * env * tail)
    return out


def mix(dst, src, at_seconds, gain=1.0):
    start = int(at_seconds * RATE)
    need = start + len(src)
    if len(dst) < need:
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain


def write(path, samples, peak=0.8):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = peak / top
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def raindrop():
    # a water "plip": a high note gliding down fast
    s = tone(note(19), 0.18, attack=0.002, decay=22.0, harmonics=(1.0, 0.15), glide=-0.45)
    return s + silence(0.02)


def tap():
    s = tone(note(7), 0.07, attack=0.001, decay=60.0, harmonics=(1.0, 0.4, 0.2, 0.1))
    return s


def popup():
    s = []
    mix(s, tone(note(3), 0.18, decay=14.0), 0.0, 0.8)    # C5
    mix(s, tone(note(10), 0.30, decay=10.0), 0.09, 0.9)  # G5
    mix(s, tone(note(15), 0.30, decay=10.0), 0.16, 0.6)  # C6
    return s


def button():
    return tone(note(12), 0.09, attack=0.002, decay=40.0, harmonics=(1.0, 0.2))


def coin():
    s = []
    mix(s, tone(note(26), 0.12, attack=0.001, decay=25.0, harmonics=(1.0, 0.3, 0.1)), 0.0)
    mix(s, tone(note(31), 0.28, attack=0.001, decay=12.0, harmonics=(1.0, 0.3, 0.1)), 0.07)
    return s


def warning():
    s = []
    for k in range(2):
        mix(s, tone(note(-5), 0.16, attack=0.01, decay=6.0, harmonics=(1.0, 0.5, 0.25, 0.12)), 0.2 * k, 0.9)
    return s


def roulette_tick():
    # a wooden peg flicking the needle: a dry knock and a bright click, short enough
    # that the fast ticks at the start of a spin stay apart
    s = []
    mix(s, tone(note(-2), 0.04, attack=0.0005, decay=110.0, harmonics=(1.0, 0.5, 0.3)), 0.0, 0.7)
    mix(s, tone(note(27), 0.03, attack=0.0005, decay=160.0, harmonics=(1.0, 0.45, 0.2)), 0.0, 0.5)
    return s


def roulette_stop():
    # the wheel comes to rest on a prize: a rising bell arpeggio
    s = []
    bell = (1.0, 0.0, 0.35, 0.0, 0.15)
    for k, n in enumerate((15, 19, 22, 27)):  # C6 E6 G6 C7
        mix(s, tone(note(n), 0.5 if k < 3 else 0.8, attack=0.002, decay=7.0 if k < 3 else 4.5, harmonics=bell), 0.07 * k, 0.8)
    return s


def bgm_home():
    """A calm 12-second loop: a pentatonic arpeggio over two soft chords.

    Every note ends inside the loop and the pad's notes are whole numbers of cycles
    long, so the end joins the start without a click."""
    length = 12.0
    s = silence(length)
    beat = 0.5
    # bars of 8 beats: C major pentatonic around the middle of the keyboard
    bars = [
        [3, 7, 10, 14, 15, 14, 10, 7],      # C E G B C B G E (C major 7)
        [0, 3, 7, 12, 10, 7, 5, 3],         # A C E A G E D C (A minor)
        [-2, 2, 5, 10, 9, 5, 2, -2],        # G B D G F# D B G
    ]
    t = 0.0
    for bar in bars:
        for n in bar:
            mix(s, tone(note(n), 1.1, attack=0.01, decay=3.2, harmonics=(1.0, 0.12, 0.03)), t, 0.5)
            t += beat
    roots = [3 - 24, 0 - 24, -2 - 24]
    for i, r in enumerate(roots):
        f = note(r)
        dur = 4.0
        cycles = round(f * dur)
        f = cycles / dur
        pad = []
        n = int(dur * RATE)
        for j in range(n):
            x = j / n
            env = math.sin(math.pi * x) ** 2
            v = math.sin(2 * math.pi * f * j / RATE) + 0.3 * math.sin(2 * math.pi * 2 * f * j / RATE)
            pad.append(v * env)
        mix(s, pad, 4.0 * i, 0.35)
    # notes that ring past the end wrap to the start
    n = int(length * RATE)
    for i in range(n, len(s)):
        s[i - n] += s[i]
    return s[:n]


SOUNDS = {
    "raindrop": raindrop,
    "tap": tap,
    "popup": popup,
    "button": button,
    "coin": coin,
    "warning": warning,
    "roulette_tick": roulette_tick,
    "roulette_stop": roulette_stop,
    "bgm_home": bgm_home,
}

# quieter than the one-shots: music under everything, ticks a dozen times a second
PEAKS = {"bgm_home": 0.5, "roulette_tick": 0.55}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, make in SOUNDS.items():
        write(os.path.join(out, name + ".wav"), make(), peak=PEAKS.get(name, 0.8))
    print("wrote", len(SOUNDS), "sounds to", os.path.normpath(out))


if __name__ == "__main__":
    main()
