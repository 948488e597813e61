#!/usr/bin/env python3
"""Draws ball paths traced by `kegrush-sim throw --trace` as a top view of the lane.

    tools/sim/plot_paths.py OUT.png TRACE.csv [TRACE.csv ...]

Writes a PPM by hand (no plotting library needed) and converts it with ImageMagick's
`convert`. Across the lane one unit is 6 pixels, along it one pixel, so hooks show.
Each path has its colour; crosses mark where its pins ended (grey: standing).
"""
import csv
import subprocess
import sys
import tempfile

X_MIN, X_MAX, X_SCALE = -36.0, 36.0, 6.0
Z_TOP, Z_BOTTOM = 780.0, -70.0
WIDTH = int((X_MAX - X_MIN) * X_SCALE)
HEIGHT = int(Z_TOP - Z_BOTTOM)
COLOURS = [(220, 40, 40), (40, 110, 230), (30, 160, 60), (200, 120, 0), (150, 50, 190), (0, 150, 160)]


def to_pixel(x, z):
    return int((x - X_MIN) * X_SCALE), int(Z_TOP - z)


class Canvas:
    def __init__(self):
        self.pixels = [[(250, 246, 235)] * WIDTH for _ in range(HEIGHT)]

    def put(self, px, py, colour):
        if 0 <= px < WIDTH and 0 <= py < HEIGHT:
            self.pixels[py][px] = colour

    def dot(self, x, z, colour, radius=1):
        px, py = to_pixel(x, z)
        for dy in range(-radius, radius + 1):
            for dx in range(-radius, radius + 1):
                self.put(px + dx, py + dy, colour)

    def cross(self, x, z, colour):
        px, py = to_pixel(x, z)
        for d in range(-4, 5):
            self.put(px + d, py + d, colour)
            self.put(px + d, py - d, colour)

    def vline(self, x, z0, z1, colour):
        px, py0 = to_pixel(x, z0)
        _, py1 = to_pixel(x, z1)
        for py in range(min(py0, py1), max(py0, py1) + 1):
            self.put(px, py, colour)

    def hline(self, z, x0, x1, colour):
        px0, py = to_pixel(x0, z)
        px1, _ = to_pixel(x1, z)
        for px in range(px0, px1 + 1):
            self.put(px, py, colour)

    def save(self, path):
        with tempfile.NamedTemporaryFile(suffix=".ppm") as ppm:
            ppm.write(f"P6 {WIDTH} {HEIGHT} 255\n".encode())
            ppm.write(bytes(c for row in self.pixels for p in row for c in p))
            ppm.flush()
            subprocess.run(["convert", ppm.name, path], check=True)


def draw_lane(canvas):
    wood = (225, 200, 150)
    for z in range(int(Z_BOTTOM), int(Z_TOP)):
        if z > -40.5:
            canvas.hline(z, -21, 21, wood)
    for x in (-21, 21):
        canvas.vline(x, -40.5, Z_TOP, (120, 90, 50))
    for x in (-30, 30):
        canvas.vline(x, -64, 5, (90, 90, 90))
    canvas.hline(741, -21, 21, (200, 30, 30))  # foul line
    canvas.hline(-40.5, -30, 30, (60, 60, 60))  # pit edge
    canvas.hline(-64, -30, 30, (0, 0, 0))  # back wall
    for x, z in [(0, -2), (-6, -10), (6, -10), (-12, -18), (0, -18), (12, -18),
                 (-18, -26), (-6, -26), (6, -26), (18, -26)]:
        canvas.dot(x, z, (255, 255, 255), 2)


def draw_trace(canvas, path, colour):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for row in rows:
        canvas.dot(float(row["ballX"]), float(row["ballZ"]), colour)
    last = rows[-1]
    for i in range(1, 11):
        standing = last[f"pin{i}Down"] == "0"
        canvas.cross(float(last[f"pin{i}X"]), float(last[f"pin{i}Z"]), (150, 150, 150) if standing else colour)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    canvas = Canvas()
    draw_lane(canvas)
    for n, trace in enumerate(sys.argv[2:]):
        draw_trace(canvas, trace, COLOURS[n % len(COLOURS)])
    canvas.save(sys.argv[1])


if __name__ == "__main__":
    main()
