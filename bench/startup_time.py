#!/usr/bin/env python3
"""Start-up to the first title frame: the time from starting the real game until the
screen is first not black (the title fades in from black, so this is the first frame
drawn plus the one or two ticks of fade that make its centre visible). Run it on an
X server, for example:
    tests/run-under-xvfb /usr/bin/python3 bench/startup_time.py build/game [runs]
The game folder is copied with its art to a temporary folder (the end-to-end tests'
GameFolder, which stands in empty models for any art not generated yet); the figures
are milliseconds, with sound off and on (SDL's dummy driver)."""
import os
import shutil
import statistics
import struct
import subprocess
import sys
import time

from Xlib import X, display as xdisplay

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import gamekit  # noqa: E402


def first_lit(root, deadline):
    """Polls a grid of points for the first non-black pixel; returns when it is seen."""
    geometry = root.get_geometry()
    while time.monotonic() < deadline:
        image = root.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        if any(data[i] or data[i + 1] or data[i + 2] for i in range(0, len(data) - 4, 4 * 97)):
            return time.monotonic()
        time.sleep(0.002)
    return None


def one_run(game_dir, sound):
    game_folder = gamekit.GameFolder(game_dir)
    folder = game_folder.path
    try:
        if os.path.isdir(os.path.join(game_dir, "Tunes")):
            shutil.copytree(os.path.join(game_dir, "Tunes"), os.path.join(folder, "Tunes"))
        game_folder.write("VXL.cfg", struct.pack("<Biii", 1 if sound else 0, 2, 1, 7))
        d = xdisplay.Display()
        root = d.screen().root
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        start = time.monotonic()
        game = subprocess.Popen([os.path.join(folder, "kegrush")], cwd="/", env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        lit = first_lit(root, start + 30)
        game.terminate()  # SDL turns SIGTERM into a quit
        game.wait(timeout=30)
        d.close()
        return None if lit is None else (lit - start) * 1000
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    game_dir = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for sound in (False, True):
        times = [one_run(game_dir, sound) for _ in range(runs)]
        ok = [t for t in times if t is not None]
        print("sound %-3s start-up to first title frame: median %.0f ms, min %.0f, max %.0f (%d runs)"
              % ("on" if sound else "off", statistics.median(ok), min(ok), max(ok), len(ok)))


if __name__ == "__main__":
    main()
