#!/usr/bin/env python3
"""Peak memory of the real game with small hostile files in place of its art and sound
(tests/e2e/hostile_files.py): a run-length picture that decodes to 16384 x 16384, a
118-byte header claiming as much, a model of 300 materials naming one picture, and a
2-hour WAV as an effect. Each case runs kegrush with the generated art and sound on
(SDL's disk driver) under /usr/bin/time -v, to the title and closed as a window manager
would, and prints its peak resident memory, how it ended and the refusals it printed.
With --limit-mb the game runs under that address-space limit (RLIMIT_AS), with Mesa's
software renderer on two threads as on a two-core machine (each thread it starts reserves
address space: on 15 cores the game with its own art reserves 2.8 GB, on two 0.9 GB).
Run it on an X server:
    tests/run-under-xvfb /usr/bin/python3 bench/hostile_memory.py build/game [--limit-mb 2048]"""
import argparse
import os
import re
import resource
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import gamekit  # noqa: E402
import hostile_files  # noqa: E402

DISK_AUDIO = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIODELAY": "0", "SDL_DISKAUDIOFILE": "/dev/null"}


def address_space_limit(megabytes):
    def apply():
        limit = megabytes << 20
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    return apply if megabytes else None


def wait_for_window_or_exit(game, timeout=60.0):
    end = time.time() + timeout
    while time.time() < end and game.poll() is None:
        window = gamekit.find_window("Kegrush", timeout=1)
        if window is not None:
            return window
    return None


def run_case(game_dir, planted, limit_mb, seconds):
    folder = gamekit.GameFolder(game_dir)
    try:
        if os.path.isdir(os.path.join(game_dir, "Tunes")):
            shutil.copytree(os.path.join(game_dir, "Tunes"), folder.file("Tunes"))
        folder.write("VXL.cfg", struct.pack("<Biii", 1, 2, 1, 7))
        for path, data in planted:
            os.makedirs(os.path.dirname(folder.file(path)), exist_ok=True)
            folder.write(path, data)
        report = folder.file("time.txt")
        env = dict(os.environ, **DISK_AUDIO)
        if limit_mb:
            env["LP_NUM_THREADS"] = "2"
        game = subprocess.Popen(["/usr/bin/time", "-v", "-o", report, folder.file("kegrush")], cwd="/",
                                env=env, preexec_fn=address_space_limit(limit_mb),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        window = wait_for_window_or_exit(game)
        if window is not None:
            gamekit.wait_drawn()
            time.sleep(seconds)
        if window is not None and game.poll() is None:
            _, _, err = gamekit.close_and_wait(window, game)
        else:
            _, _, err = gamekit.wait_exit(game)
        text = open(report).read()
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
        signal = re.search(r"Command terminated by signal (\d+)", text)
        status = re.search(r"Exit status: (\d+)", text)
        ended = "signal %s" % signal.group(1) if signal else "exit %s" % (status.group(1) if status else "?")
        refusals = [line for line in err.splitlines() if "kegrush:" in line or "bad_alloc" in line]
        return peak / 1024, ended, refusals
    finally:
        folder.remove()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game_dir")
    parser.add_argument("--limit-mb", type=int, default=0, help="address-space limit for the game (0: none)")
    parser.add_argument("--seconds", type=float, default=2, help="time on the title before closing")
    args = parser.parse_args()
    cases = hostile_files.cases()
    runs = [("the generated art only", [])] + [(name, [planted]) for name, planted in cases.items()]
    runs.append(("all four at once", list(cases.values())))
    limit = "%d MB address-space limit" % args.limit_mb if args.limit_mb else "no limit"
    print("peak resident memory of kegrush to the title (%s)" % limit)
    for name, planted in runs:
        peak, ended, refusals = run_case(args.game_dir, planted, args.limit_mb, args.seconds)
        print("  %-46s %8.1f MB  %s" % (name, peak, ended))
        for line in refusals:
            print("      " + line)


if __name__ == "__main__":
    main()
