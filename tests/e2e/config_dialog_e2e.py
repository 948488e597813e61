#!/usr/bin/env python3
"""The settings dialog with the real game, on an Xorg server that can switch modes.

A game folder without "VXL.cfg": starting kegrush must open the dialog and wait for
it. Choosing "Compatability" and OK writes the file, and the game then opens its
window in 640x480. Leaving the dialog with Escape writes nothing, and the game opens
in its default 1024x768.

usage: config_dialog_e2e.py KEGRUSH CONFIG
"""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from gamekit import EMPTY_MS3D, MODEL_FILES, visible_overlay_ms3d  # noqa: E402
XORG_DUMMY = HERE / "xorg-dummy.sh"
DIALOG_UNITS = 201  # the dialog is 201 x 201 dialog units


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(env, *args, timeout=20):
    return subprocess.run(args, env=env, check=True, capture_output=True, text=True, timeout=timeout).stdout


def wait_for(what, probe, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}")


def window_geometry(env, window):
    out = run(env, "xdotool", "getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def mapped_window(env, name):
    """The id of a viewable top-level window called exactly `name`, or None."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$"],
                         env=env, capture_output=True, text=True, timeout=10).stdout.split()
    for window in out:
        if window_geometry(env, window)[2] > 1:
            return window
    return None


def screen_size(env):
    out = run(env, "xdpyinfo")
    match = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", out)
    return int(match.group(1)), int(match.group(2))


def click_dialog_units(env, window, x, y):
    """Clicks a point given in dialog units: the dialog's size is 201 x 201 of them."""
    _, _, width, height = window_geometry(env, window)
    run(env, "xdotool", "mousemove", "--window", window,
        str(round(x * width / DIALOG_UNITS)), str(round(y * height / DIALOG_UNITS)), "click", "1")


def tiny_bmp():
    """A 2 x 2 24-bit picture, for a game that insists on its ball texture."""
    row = bytes([40, 40, 200] * 2) + b"\0\0"
    pixels = row * 2
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def make_game_folder(root, kegrush, config):
    # Copies, not links: the game finds config beside its own resolved path.
    folder = Path(root)
    shutil.copy2(kegrush, folder / "kegrush")
    shutil.copy2(config, folder / "config")
    (folder / "data").mkdir()
    (folder / "data" / "ball0000.bmp").write_bytes(tiny_bmp())
    # Every model the game loads, empty: a missing one would stop start-up on its box.
    for name in MODEL_FILES:
        (folder / "data" / name).write_bytes(EMPTY_MS3D)
    (folder / "data" / "TitleScreenScroller.ms3d").write_bytes(visible_overlay_ms3d())
    return folder


class XServer:
    def __enter__(self):
        self.display = subprocess.run([str(XORG_DUMMY), "start"], check=True, capture_output=True,
                                      text=True, timeout=150).stdout.strip()
        return self

    def __exit__(self, *exc):
        subprocess.run([str(XORG_DUMMY), "stop", self.display], timeout=30)


class Game:
    def __init__(self, folder, env):
        self.log = open(folder / "game.log", "wb")
        self.process = subprocess.Popen([str(folder / "kegrush")], cwd="/", env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def running(self):
        return self.process.poll() is None

    def stop(self):
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def game_window_shows(env, folder, name, size):
    window = wait_for(f"the game window {name!r}", lambda: mapped_window(env, name))
    wait_for(f"the display in {size[0]}x{size[1]}", lambda: screen_size(env) == size)
    check(window_geometry(env, window)[2:] == size,
          f"game window is {window_geometry(env, window)[2:]}, expected {size}")

    shot = folder / f"screen-{size[0]}x{size[1]}.png"

    def drawn():
        run(env, "import", "-window", "root", str(shot))
        width, height, brightest = run(env, "convert", str(shot), "-format", "%w %h %[fx:maxima]", "info:").split()
        check((int(width), int(height)) == size, f"screenshot is {width}x{height}, expected {size}")
        # The window starts black; anything else shows the game's frames reaching the screen.
        return float(brightest) > 0

    wait_for("a frame drawn by the game", drawn)


def compatability_then_ok(kegrush, config):
    with tempfile.TemporaryDirectory() as root, XServer() as x:
        folder = make_game_folder(root, kegrush, config)
        env = dict(os.environ, DISPLAY=x.display)
        game = Game(folder, env)
        try:
            dialog = wait_for("the settings dialog", lambda: mapped_window(env, "VXLConfig"))
            check(mapped_window(env, "Kegrush") is None, "the game opened its window before the dialog closed")
            check(game.running(), "the game did not wait for the dialog")

            click_dialog_units(env, dialog, 34, 156)   # "Compatability"
            time.sleep(0.3)
            check(not (folder / "VXL.cfg").exists(), "a preset wrote the file before OK")
            click_dialog_units(env, dialog, 75, 187)   # "OK"

            wait_for("VXL.cfg", lambda: (folder / "VXL.cfg").exists())
            check((folder / "VXL.cfg").read_bytes() == bytes([1, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0]),
                  f"VXL.cfg holds {(folder / 'VXL.cfg').read_bytes().hex()}")
            game_window_shows(env, folder, "Kegrush", (640, 480))
            check(game.running(), "the game ended")
        finally:
            game.stop()
            if sys.exc_info()[0] is not None:
                print((folder / "game.log").read_text(errors="replace"), file=sys.stderr)


def escape_writes_nothing(kegrush, config):
    with tempfile.TemporaryDirectory() as root, XServer() as x:
        folder = make_game_folder(root, kegrush, config)
        env = dict(os.environ, DISPLAY=x.display)
        game = Game(folder, env)
        try:
            dialog = wait_for("the settings dialog", lambda: mapped_window(env, "VXLConfig"))
            click_dialog_units(env, dialog, 139 + 27, 148 + 8)   # "Perferred", then leave
            run(env, "xdotool", "windowfocus", "--sync", dialog)
            run(env, "xdotool", "key", "Escape")
            game_window_shows(env, folder, "Kegrush", (1024, 768))
            check(not (folder / "VXL.cfg").exists(), "Escape wrote VXL.cfg")
        finally:
            game.stop()
            if sys.exc_info()[0] is not None:
                print((folder / "game.log").read_text(errors="replace"), file=sys.stderr)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    kegrush, config = sys.argv[1:]
    failures = 0
    for case in (compatability_then_ok, escape_writes_nothing):
        try:
            case(kegrush, config)
            print(f"PASS {case.__name__}")
        except (Failure, subprocess.SubprocessError) as error:
            failures += 1
            print(f"FAIL {case.__name__}: {error}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
