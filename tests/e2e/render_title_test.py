"""The real game's title screen in a real window: one-colour models written into the
game folder stand where the menu places them; the house-size key and a close request
end with the new value in user.cfg. Screenshots are checked at computed pixels."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamekit import GameFolder, close_and_wait, flat_quad_ms3d, display_settings, find_window, pixel, screenshot, start_game

WIDTH, HEIGHT = 1024, 768


def title_to_screen(x, y):
    """The title view looks from z = 25 with a 45 degree field of view."""
    scale = (HEIGHT / 2) / (25 * math.tan(math.radians(22.5)))
    return int(round(WIDTH / 2 + x * scale)), int(round(HEIGHT / 2 - y * scale))


def main():
    folder = GameFolder(os.environ["KEGRUSH_GAME_DIR"], copy_art=False)
    try:
        folder.write("data/Button_Play.ms3d", flat_quad_ms3d(0, -3.25, 3.25, 0, (1, 0, 0)))
        folder.write("data/MouseCursor.ms3d", flat_quad_ms3d(0, -0.8, 0.8, 0, (0, 1, 0)))
        folder.write("VXL.cfg", display_settings(sound=0, resolution=2, depth=1, refresh=7))
        game = start_game(folder)
        window = find_window("Kegrush")
        assert window, "no game window"
        time.sleep(2.0)  # the fade-in from black is over
        shot = os.path.join(os.environ.get("KEGRUSH_SHOTS", tempfile.mkdtemp()), "e2e-title.png")
        screenshot(shot)

        failures = []
        # The four main buttons on their arc, at rest.
        for i, a in enumerate((5.425, 6.725, 7.9, 9.0)):
            x = 14 - 26 * math.sin(0.05 * math.pi * (10 - a))
            y = 15 * math.sin(0.05 * math.pi * a) - 8.5
            px = pixel(shot, *title_to_screen(x + 1.625, y - 1.625))
            if px[0] < 200 or px[1] > 40:
                failures.append("button %d at %s is %s" % (i, title_to_screen(x, y), px))
        # The cursor where the title screen puts it, and the background between the buttons.
        if pixel(shot, *title_to_screen(10.4, -8.4))[1] < 200:
            failures.append("no cursor at %s" % (title_to_screen(10.4, -8.4),))
        background = pixel(shot, *title_to_screen(-10, -8))
        if abs(background[0] - 64) > 3 or abs(background[2] - 77) > 3:
            failures.append("background at the lower left is %s" % (background,))

        for _ in range(2):  # held long enough for an idle pass to see it
            subprocess.run(["xdotool", "keydown", "F1"], check=True)
            time.sleep(0.15)
            subprocess.run(["xdotool", "keyup", "F1"], check=True)
            time.sleep(0.15)
        code, out, err = close_and_wait(window, game)
        if code != 0:
            failures.append("exit code %s: %s" % (code, err))
        options = folder.read("user.cfg")
        house, volume, ball = struct.unpack("<3h", options)
        if (house, volume, ball) != (3, 2, 0):
            failures.append("user.cfg holds %s" % ((house, volume, ball),))
        for f in failures:
            print("FAIL:", f)
        print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
        return 1 if failures else 0
    finally:
        folder.remove()


if __name__ == "__main__":
    sys.exit(main())
