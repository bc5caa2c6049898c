#!/usr/bin/env python3
"""Finishes the browser build's site after the link: the web app manifest, the game's
icons at the sizes a home screen asks for, and the service worker with the list of
the site's files and a cache name made from their contents."""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--sources", required=True)
    ap.add_argument("--icon", required=True)
    ap.add_argument("--version", required=True)
    a = ap.parse_args()

    shutil.copyfile(os.path.join(a.sources, "manifest.webmanifest"), os.path.join(a.site, "manifest.webmanifest"))
    for size in (192, 512):
        out = os.path.join(a.site, f"icon-{size}.png")
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-a", "-o", out, a.icon], check=True)

    files = sorted(f for f in os.listdir(a.site) if f != "sw.js" and os.path.isfile(os.path.join(a.site, f)))
    digest = hashlib.sha256(a.version.encode())
    for f in files:
        digest.update(f.encode())
        with open(os.path.join(a.site, f), "rb") as fh:
            digest.update(hashlib.sha256(fh.read()).digest())
    version = f"{a.version}-{digest.hexdigest()[:12]}"
    with open(os.path.join(a.sources, "sw.js"), encoding="utf-8") as fh:
        worker = fh.read()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(a.site, "sw.js"), "w", encoding="utf-8") as fh:
        fh.write(worker)
    print(f"site {a.site}: {len(files) + 1} files, version {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
