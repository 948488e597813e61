#!/usr/bin/env python3
"""Peak memory of the real game: /usr/bin/time -v around kegrush with its generated
art and sound on (SDL's disk driver, every sound decoded into the bank), on the title
screen for a while, then closed as a window manager would. Run it on an X server:
    tests/run-under-xvfb /usr/bin/python3 bench/peak_memory.py build/game [seconds]"""
import os
import re
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import gamekit  # noqa: E402


def main():
    game_dir = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    folder = gamekit.GameFolder(game_dir)
    try:
        if os.path.isdir(os.path.join(game_dir, "Tunes")):
            shutil.copytree(os.path.join(game_dir, "Tunes"), folder.file("Tunes"))
        folder.write("VXL.cfg", struct.pack("<Biii", 0 if os.environ.get("KEGRUSH_SOUND") == "0" else 1, 2, 1, 7))
        report = folder.file("time.txt")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIODELAY="0", SDL_DISKAUDIOFILE="/dev/null")
        game = subprocess.Popen(["/usr/bin/time", "-v", "-o", report, folder.file("kegrush")], cwd="/", env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        window = gamekit.find_window("Kegrush")
        gamekit.wait_drawn()
        time.sleep(seconds)
        code, _, _ = gamekit.close_and_wait(window, game)
        text = open(report).read()
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
        print("peak resident memory %.1f MB after %.0f s on the title (exit %s)" % (peak / 1024, seconds, code))
    finally:
        folder.remove()


if __name__ == "__main__":
    main()
