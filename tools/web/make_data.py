#!/usr/bin/env python3
"""Makes what the browser build's page preloads, small for its download: the game's
resources, with each sound stored as IMA-ADPCM WAV (SDL_LoadWAV decodes it), and its
two fonts cut to the characters the game can show: every character of the scene,
table and settings files, of the code's own texts (message tables), and printable
ASCII for numbers and formats."""
import argparse
import logging
import os
import shutil
import struct
import sys
import wave

FONTS = ("NanumGothic.ttf", "NanumGothicBold.ttf")
TEXT_FILES = (".json", ".csv", ".txt")
CODE_FILES = (".cpp", ".h")


def shown_characters(resources, source):
    """Every character a text of the game may hold."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("\u2026\u00b7\u00d7\u2190\u2192")  # ellipsis, dots and arrows that formats may add
    folders = [(resources, TEXT_FILES)] + [(os.path.join(source, d), CODE_FILES) for d in ("src", "app")]
    for folder, endings in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith(endings):
                    with open(os.path.join(root, name), encoding="utf-8") as fh:
                        chars.update(c for c in fh.read() if c.isprintable())
    return "".join(sorted(chars))


def cut_font(src, dst, text):
    from fontTools import subset

    logging.getLogger("fontTools").setLevel(logging.ERROR)  # the tables it drops are the font editor's
    options = subset.Options()
    options.layout_features = ["*"]  # kerning and the Hangul features stay
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(src, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    subset.save_font(font, dst, options)


# IMA-ADPCM as WAV files hold it (format 0x11): blocks that each start with a whole
# sample and the step index, then four bits a sample, the earlier in the low bits.
STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
         88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598,
         658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327,
         3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289,
         16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX_MOVES = [-1, -1, -1, -1, 2, 4, 6, 8] * 2
BLOCK_BYTES = 512
SAMPLES_PER_BLOCK = (BLOCK_BYTES - 4) * 2 + 1


def adpcm_code(sample, predicted, index):
    step = STEPS[index]
    diff = sample - predicted
    code = 0
    if diff < 0:
        code, diff = 8, -diff
    delta = step >> 3
    for bit, part in ((4, step), (2, step >> 1), (1, step >> 2)):
        if diff >= part:
            code |= bit
            diff -= part
            delta += part
    predicted = max(-32768, min(32767, predicted - delta if code & 8 else predicted + delta))
    return code, predicted, max(0, min(88, index + INDEX_MOVES[code]))


def to_adpcm(src, dst):
    """A mono 16-bit PCM WAV as IMA-ADPCM; false (and nothing written) for any other."""
    with wave.open(src, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getcomptype() != "NONE":
            return False
        rate, frames = w.getframerate(), w.getnframes()
        samples = list(struct.unpack(f"<{frames}h", w.readframes(frames)))
    # A block size that the samples fill exactly where there is one (a track loops
    # with no silence at its end), else the usual one.
    # (SDL takes blocks of a multiple of four bytes.)
    fits = [n for n in range(2041, 257, -8) if frames % n == 0]
    per_block = min(fits, key=lambda n: abs(n - SAMPLES_PER_BLOCK)) if fits else SAMPLES_PER_BLOCK
    block_bytes = (per_block - 1) // 2 + 4
    blocks = bytearray()
    index = 0
    for start in range(0, len(samples), per_block):
        # SDL reads whole blocks only: the last one is filled out with silence.
        block = samples[start:start + per_block]
        block += [0] * (per_block - len(block))
        predicted = block[0]
        blocks += struct.pack("<hBB", predicted, index, 0)
        codes = []
        for sample in block[1:]:
            code, predicted, index = adpcm_code(sample, predicted, index)
            codes.append(code)
        blocks += bytes(codes[i] | (codes[i + 1] << 4) for i in range(0, len(codes), 2))
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, rate * block_bytes // per_block, block_bytes, 4, 2, per_block)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    chunks += b"fact" + struct.pack("<II", 4, frames)
    chunks += b"data" + struct.pack("<I", len(blocks)) + bytes(blocks)
    with open(dst, "wb") as fh:
        fh.write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)
    return True


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--adpcm":  # one file, for the tests
        return 0 if to_adpcm(sys.argv[2], sys.argv[3]) else 1
    ap = argparse.ArgumentParser()
    ap.add_argument("--resources", required=True)
    ap.add_argument("--fonts", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    if os.path.exists(a.out):
        shutil.rmtree(a.out)
    shutil.copytree(a.resources, os.path.join(a.out, "resources"))
    sounds = os.path.join(a.out, "resources", "sounds")
    for name in sorted(os.listdir(sounds)):
        if name.endswith(".wav"):
            to_adpcm(os.path.join(a.resources, "sounds", name), os.path.join(sounds, name))
    os.makedirs(os.path.join(a.out, "fonts"))
    text = shown_characters(a.resources, a.source)
    with open(os.path.join(a.out, "fonts", "characters.txt"), "w", encoding="utf-8") as fh:
        fh.write(text)
    for font in FONTS:
        cut_font(os.path.join(a.fonts, font), os.path.join(a.out, "fonts", font), text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
