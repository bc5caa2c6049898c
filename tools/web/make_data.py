#!/usr/bin/env python3
"""Makes what the browser build's page preloads: the game's resources and its two
fonts, at the paths the game reads them from."""
import argparse
import os
import shutil
import sys

FONTS = ("NanumGothic.ttf", "NanumGothicBold.ttf")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--resources", required=True)
    ap.add_argument("--fonts", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    if os.path.exists(a.out):
        shutil.rmtree(a.out)
    shutil.copytree(a.resources, os.path.join(a.out, "resources"))
    os.makedirs(os.path.join(a.out, "fonts"))
    for font in FONTS:
        shutil.copyfile(os.path.join(a.fonts, font), os.path.join(a.out, "fonts", font))
    return 0


if __name__ == "__main__":
    sys.exit(main())
