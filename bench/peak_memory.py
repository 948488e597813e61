#!/usr/bin/env python3
"""Peak memory of the real game: /usr/bin/time -v around kegrush with its generated
art and sound on (SDL's disk driver, every sound decoded into the bank), then closed
as a window manager would. By default it stays on the title screen for a while; with
--play HOUSE it plays one delivery at that house size (Play, Play, the fetch, the
meters, the roll and the pins), clicking on a timetable so that all the art stays the
game's own. Run it on an X server:
    tests/run-under-xvfb /usr/bin/python3 bench/peak_memory.py build/game [seconds]
    tests/run-under-xvfb /usr/bin/python3 bench/peak_memory.py build/game --play 4
KEGRUSH_SOUND=0 measures with sound off."""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import gamekit  # noqa: E402
import playkit  # noqa: E402
from render_menus_test import Player, main_button  # noqa: E402

AFTER_RELEASE = 7.0  # the roll, the pins falling, the sweep


def play_one_delivery():
    """By the clock: the menus and the instructions keep their generated art, whose
    memory is measured. Run it on a quiet machine."""
    time.sleep(2.5)
    player = Player()
    player.click_button(main_button(0))  # Play: the ball page
    time.sleep(3.0)
    player.click_button((1, -6))  # Play: the game
    time.sleep(7.5)  # the fade and the camera's move to the ball on the return
    playkit.throw_by_the_clock()
    time.sleep(AFTER_RELEASE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("game_dir")
    parser.add_argument("seconds", nargs="?", type=float, default=10, help="on the title, without --play")
    parser.add_argument("--play", type=int, metavar="HOUSE", help="play a delivery at this house size")
    args = parser.parse_args()
    folder = gamekit.GameFolder(args.game_dir)
    try:
        if os.path.isdir(os.path.join(args.game_dir, "Tunes")):
            shutil.copytree(os.path.join(args.game_dir, "Tunes"), folder.file("Tunes"))
        folder.write("VXL.cfg", struct.pack("<Biii", 0 if os.environ.get("KEGRUSH_SOUND") == "0" else 1, 2, 1, 7))
        if args.play is not None:
            folder.write("user.cfg", struct.pack("<3h", args.play, 3, 0))  # house size, music volume, ball
        report = folder.file("time.txt")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIODELAY="0", SDL_DISKAUDIOFILE="/dev/null")
        game = subprocess.Popen(["/usr/bin/time", "-v", "-o", report, folder.file("kegrush")], cwd="/", env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # Found once it draws: the game may have made its window a second time, on a
        # new connection, when the first one was given a visual it cannot use.
        gamekit.wait_drawn()
        window = gamekit.find_window("Kegrush")
        if args.play is not None:
            play_one_delivery()
            where = "in play at house size %d (one delivery)" % args.play
        else:
            time.sleep(args.seconds)
            where = "after %.0f s on the title" % args.seconds
        code, _, _ = gamekit.close_and_wait(window, game)
        text = open(report).read()
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
        print("peak resident memory %.1f MB %s (exit %s)" % (peak / 1024, where, code))
    finally:
        folder.remove()


if __name__ == "__main__":
    main()
