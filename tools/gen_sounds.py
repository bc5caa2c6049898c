#!/usr/bin/env python3
"""Synthesises the game's sound effects and its music loop into resources/sounds/.

22050 Hz, mono, 16-bit WAV. Deterministic: running it again gives the same files.

bgm_main: 32 seconds (16 bars of 4 beats at 120 bpm) that join end to start with no
gap and no click: every note that rings past the end wraps round to the start, and
each note starts and ends at zero.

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


def draw_result():
    s = []
    for k, n in enumerate([15, 19, 22, 27]):  # C6 E6 G6 C7
        mix(s, tone(note(n), 0.6, attack=0.003, decay=7.0, harmonics=(1.0, 0.3, 0.1)), 0.07 * k, 0.7)
    for k, n in enumerate([34, 31, 39]):  # a sparkle above
        mix(s, tone(note(n), 0.25, attack=0.002, decay=18.0, harmonics=(1.0, 0.1)), 0.3 + 0.06 * k, 0.25)
    return s + silence(0.03)


# ---- the music loop -------------------------------------------------------------

BEAT = 0.5
BAR = 4 * BEAT
BARS = 16
LENGTH = BARS * BAR  # 32 s

# I - vi - IV - V in C major, twice per phrase of 8 bars; notes in semitones from A4.
CHORDS = [
    [3, 7, 10],    # C E G
    [0, 3, 7],     # A C E
    [-4, 0, 3],    # F A C
    [-2, 2, 5],    # G B D
]
ROOTS = [3 - 24, 0 - 24, -4 - 24, -2 - 24]

# Melodies of 8 notes a bar (eighths); None rests. Pentatonic over each chord.
PHRASE_A = [
    [15, None, 14, 10, 7, None, 10, None],
    [12, None, 10, 7, 3, None, 7, None],
    [8, None, 12, 15, 12, None, 10, None],
    [14, None, 10, 7, 5, None, 2, None],
]
PHRASE_B = [
    [10, 15, 19, None, 17, 15, 14, None],
    [12, 15, 19, None, 15, 12, 10, None],
    [8, 12, 15, None, 20, 19, 15, None],
    [14, 17, 14, None, 10, 7, 5, None],
]


def wrap_into(loop, samples, at_seconds, gain):
    """Adds `samples` at a time inside the loop; what runs past the end goes round."""
    n = len(loop)
    start = int(round(at_seconds * RATE)) % n
    for i, v in enumerate(samples):
        loop[(start + i) % n] += v * gain


def pad_note(freq, seconds):
    """A soft sustained tone under a raised-cosine window, so overlapping pads sum evenly."""
    out = []
    n = int(seconds * RATE)
    for j in range(n):
        x = j / n
        env = 0.5 - 0.5 * math.cos(2 * math.pi * x)
        ph = 2 * math.pi * freq * j / RATE
        out.append((math.sin(ph) + 0.25 * math.sin(2 * ph) + 0.08 * math.sin(3 * ph)) * env)
    return out


def shaker(seconds, seed):
    """A faint brushed tick: filtered noise under a fast decay."""
    state = seed
    out = []
    prev = 0.0
    n = int(seconds * RATE)
    for i in range(n):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        white = state / 0x3FFFFFFF - 1.0
        hp = white - prev  # tilt towards the highs
        prev = white
        t = i / RATE
        env = min(1.0, t / 0.002) * math.exp(-60 * t) * min(1.0, (n - i) / (0.004 * RATE))
        out.append(hp * env)
    return out


def bgm_main():
    loop = silence(LENGTH)
    for bar in range(BARS):
        chord = bar % 4
        t0 = bar * BAR
        # pads: each bar's chord fades in over the previous one (windows of two bars at half overlap)
        for n in CHORDS[chord]:
            wrap_into(loop, pad_note(note(n - 12), 2 * BAR), t0 - BAR / 2, 0.10)
        # bass on beats 1 and 3, a fifth up on beat 3
        root = ROOTS[chord]
        wrap_into(loop, tone(note(root), 1.2, attack=0.01, decay=2.5, harmonics=(1.0, 0.35, 0.1)), t0, 0.55)
        wrap_into(loop, tone(note(root + 7), 1.0, attack=0.01, decay=3.0, harmonics=(1.0, 0.35, 0.1)),
                  t0 + 2 * BEAT, 0.40)
        # melody: phrase A for the first and last 4 bars, B in between
        phrase = PHRASE_B if 4 <= bar < 12 else PHRASE_A
        for k, n in enumerate(phrase[chord]):
            if n is None:
                continue
            accent = 1.0 if k % 4 == 0 else 0.8
            wrap_into(loop, tone(note(n), 0.9, attack=0.006, decay=4.0, harmonics=(1.0, 0.18, 0.05)),
                      t0 + k * BEAT / 2, 0.42 * accent)
        # a soft off-beat tick from the second phrase on, back out for the last bars
        if 2 <= bar < 14:
            for k in range(4):
                wrap_into(loop, shaker(0.08, 7 + bar * 4 + k), t0 + k * BEAT + BEAT / 2, 0.05)
    return loop


# name: (how it is made, its loudest sample). The mixer adds the music and every effect
# that plays: the loudest of each stay low enough that the music with an effect or two
# on top does not clip.
SOUNDS = {
    "raindrop": (raindrop, 0.5),
    "tap": (tap, 0.5),
    "popup": (popup, 0.5),
    "button": (button, 0.5),
    "coin": (coin, 0.45),
    "warning": (warning, 0.5),
    "draw_result": (draw_result, 0.55),
    # a dozen ticks a second under the music: quieter than the one-shots
    "roulette_tick": (roulette_tick, 0.35),
    "roulette_stop": (roulette_stop, 0.5),
    "bgm_main": (bgm_main, 0.35),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, (make, peak) in SOUNDS.items():
        write(os.path.join(out, name + ".wav"), make(), peak=peak)
    print("wrote", len(SOUNDS), "sounds to", os.path.normpath(out))


if __name__ == "__main__":
    main()
