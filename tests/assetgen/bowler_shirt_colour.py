#!/usr/bin/env python3
"""The bowler's shirt shows its painted colour under the game's two fixed lights.

Draws the game's screens with the renderer's own lights (bench_render --shots) and
measures the bowler-view picture: the middle of his back, where the player sees him
as he lines up, must come within 10 % of the shirt's authored colour in every
channel. Lights that wash the shirt out, or materials that darken it, fail here.

usage: bowler_shirt_colour.py BENCH_RENDER GAME_FOLDER
"""
import subprocess
import sys
import tempfile
from pathlib import Path

INTENDED = (47, 111, 168)  # 0x2f6fa8, as tools/assetgen/bowler/texture.cpp paints it
# A patch of his back between the shoulder blades, in the 1024 x 768 bowler view.
PATCH = (375, 215, 80, 60)  # x, y, width, height
TOLERANCE = 0.10


def read_ppm(path):
    data = Path(path).read_bytes()
    fields, at = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, each after white space
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    assert fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit binary PPM"
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


def patch_mean(width, pixels, patch):
    x0, y0, w, h = patch
    sums = [0, 0, 0]
    for y in range(y0, y0 + h):
        row = (y * width + x0) * 3
        for i in range(w * 3):
            sums[i % 3] += pixels[row + i]
    return [s / (w * h) for s in sums]


def main():
    bench_render, game = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as shots:
        subprocess.run([bench_render, "--shots", shots, "--game", game], check=True)
        width, _, pixels = read_ppm(Path(shots) / "bowler-view.ppm")
    mean = patch_mean(width, pixels, PATCH)
    print("shirt on screen %.1f %.1f %.1f, painted %d %d %d" % (*mean, *INTENDED))
    off = [abs(m - i) / i for m, i in zip(mean, INTENDED)]
    if max(off) > TOLERANCE:
        print("off by %s, more than %d %%" % (", ".join("%.0f %%" % (100 * o) for o in off), 100 * TOLERANCE))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
