#!/usr/bin/env python3
"""Frames per second and CPU milliseconds per frame of the real game's window, with the
frame cap off (--no-frame-cap), phase by phase: the title, the lane waiting for the
fetch click, a delivery's run-up and roll, and the ball among the pins. Each run starts
the game in a fresh folder with its generated art (the menu's Play and Quit buttons as
stand-in squares, so the script sees the menus at rest), at one house size, pinned to a
number of cores with taskset and llvmpipe's LP_NUM_THREADS set to match.

fps comes from Mesa's HUD (GALLIUM_HUD=fps, dumped to a file every HUD period); CPU is
utime + stime of the game's process from /proc/PID/stat over the phase, divided by the
frames the HUD counted in it, and the same as a share of one core. With --capped the
game keeps its frame cap, as a player runs it: the share of a core is then what a phase
costs at the refresh rate. Run it on an X server, for example:
    tests/run-under-xvfb /usr/bin/python3 bench/window_fps.py build/game
    tests/run-under-xvfb /usr/bin/python3 bench/window_fps.py build/game --smoke
It prints figures; nothing is checked against a time. The smoke mode is one short run
at house size 1 on every core, and fails only when a phase drew no frame."""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import gamekit  # noqa: E402
import playkit  # noqa: E402

HUD_PERIOD = 0.25   # seconds between two figures of the HUD's dump
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# From the release click: the run-up and the roll to the pins take about 3.1 s (the
# skip is allowed from 3.09 s on), the pins then fall and settle for a few seconds.
ROLL = (0.3, 2.9)
AMONG_PINS = (3.3, 5.8)
STILL_AFTER_THE_FETCH_HINT = 6.0  # seconds; measured: at 2.5 s nothing was kept yet, at 4 s half


class Hud:
    """Mesa's HUD dump: one fps figure per line, written as each HUD period ends."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "fps")

    def figures(self):
        try:
            with open(self.path) as f:
                return [float(line) for line in f.read().split()]
        except FileNotFoundError:
            return []


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime and stime


class Phase:
    """What the HUD and /proc say between begin and end."""

    def __init__(self, name, game, hud):
        self.name, self.game, self.hud = name, game, hud

    def begin(self):
        self.started = time.monotonic()
        self.cpu = cpu_seconds(self.game.pid)
        self.first = len(self.hud.figures())

    def end(self):
        seconds = time.monotonic() - self.started
        cpu = cpu_seconds(self.game.pid) - self.cpu
        # The figure being counted when the phase began is half in the phase before.
        figures = self.hud.figures()[self.first + 1:]
        fps = sum(figures) / len(figures) if figures else 0.0
        frames = fps * seconds
        self.result = {"phase": self.name, "fps": fps, "cpu_ms": 1000 * cpu / frames if frames else float("nan"),
                       "core_share": 100 * cpu / seconds, "seconds": seconds}
        return self.result


def measure_for(phase, seconds):
    phase.begin()
    time.sleep(seconds)
    return phase.end()


def measure_between(phase, window, since):
    """Waits until `window` (seconds after `since`) begins, measures through its end."""
    time.sleep(max(0.0, since + window[0] - time.monotonic()))
    phase.begin()
    time.sleep(max(0.0, since + window[1] - time.monotonic()))
    return phase.end()


def prepare(folder, house_size, sound):
    playkit.write_menu_stand_ins(folder)
    playkit.write_hint_stand_ins(folder)
    folder.write("VXL.cfg", gamekit.display_settings(sound=1 if sound else 0, resolution=2, depth=1, refresh=7))
    folder.write("user.cfg", struct.pack("<3h", house_size, 3, 0))  # house size, music volume, ball


def start(folder, cores, hud_folder, capped):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", GALLIUM_HUD="fps", GALLIUM_HUD_DUMP_DIR=hud_folder,
               GALLIUM_HUD_PERIOD=str(HUD_PERIOD))
    command = [folder.file("kegrush")] + ([] if capped else ["--no-frame-cap"])
    if cores:
        env["LP_NUM_THREADS"] = str(len(cores))
        command = ["taskset", "-c", ",".join(str(c) for c in cores)] + command  # taskset execs: one process
    return subprocess.Popen(command, cwd="/", env=env, start_new_session=True,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def one_run(game_dir, house_size, cores, sound, hold, capped):
    folder = gamekit.GameFolder(game_dir)
    hud_folder = tempfile.mkdtemp(prefix="kegrush-hud-")
    game = None
    try:
        prepare(folder, house_size, sound)
        game = start(folder, cores, hud_folder, capped)
        hud = Hud(hud_folder)
        playkit.wait_at_rest(playkit.MAIN_MENU, 1.0, "the title's main menu", game)
        window = gamekit.find_window("Kegrush")  # the one it draws in (see peak_memory.py)
        assert window, "no game window"
        results = [measure_for(Phase("title", game, hud), hold)]
        playkit.start_a_game(game=game)
        # The fade, the camera's move, the setter rising and the ball rolling up the
        # return onto its rack. The fetch hint shows while the scene still moves: the
        # frames grow cheap, the scene kept, only 4-5 s later; from then on only the
        # return's wheels turn.
        playkit.wait_for_the_ready_lane(settle=STILL_AFTER_THE_FETCH_HINT)
        results.append(measure_for(Phase("waiting for the fetch", game, hud), hold))
        playkit.throw_from_ready()
        released = time.monotonic()
        results.append(measure_between(Phase("run-up and roll", game, hud), ROLL, released))
        results.append(measure_between(Phase("ball among the pins", game, hud), AMONG_PINS, released))
        assert game.poll() is None, "the game ended during the run"
        gamekit.close_and_wait(window, game)
        return results
    finally:
        if game is not None:
            gamekit.stop_game(game)
        folder.remove()
        subprocess.run(["rm", "-rf", hud_folder], check=False)


def core_sets(counts):
    """The last cores of the machine, away from core 0 where interrupts land."""
    total = os.cpu_count() or 1
    return [list(range(total - n, total)) for n in counts if n <= total]


def print_table(rows):
    print("%-6s %-6s %-22s %8s %12s %12s" % ("house", "cores", "phase", "fps", "CPU ms/frame", "% of a core"))
    for house, cores, result in rows:
        print("%-6d %-6s %-22s %8.1f %12.1f %12.0f" % (house, cores, result["phase"], result["fps"], result["cpu_ms"],
                                                       result["core_share"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("game_dir", nargs="?", default="build/game")
    parser.add_argument("--smoke", action="store_true", help="one short run, to show the script still works")
    parser.add_argument("--houses", default="0,1,4")
    parser.add_argument("--cores", default="2,4", help="core counts to pin to; 0 for every core, unpinned")
    parser.add_argument("--hold", type=float, default=3.0, help="seconds measured on the title and the ready lane")
    parser.add_argument("--sound", type=int, default=1)
    parser.add_argument("--capped", action="store_true", help="keep the game's frame cap")
    args = parser.parse_args()
    game_dir = os.path.abspath(args.game_dir)

    if args.smoke:
        plan = [(1, "all", [])]
        args.hold = 2.0
    else:
        counts = [int(c) for c in args.cores.split(",")]
        pinned = [(n, cores) for n, cores in zip([n for n in counts if n], core_sets([n for n in counts if n]))]
        if 0 in counts:
            pinned.insert(0, (0, []))
        plan = [(house, str(n) if n else "all", cores) for n, cores in pinned
                for house in (int(h) for h in args.houses.split(","))]
    rows = []
    for house, label, cores in plan:
        for result in one_run(game_dir, house, cores, args.sound == 1, args.hold, args.capped):
            rows.append((house, label, result))
        print("house %d, cores %s: done" % (house, label), file=sys.stderr, flush=True)
    print_table(rows)
    if args.smoke and any(r["fps"] <= 0 for _, _, r in rows):
        print("a phase drew no frame (is Mesa's HUD dump there?)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
