"""Display modes on a real Xorg server (dummy driver), which can switch modes where
Xvfb cannot: the game opens its window in the chosen mode and the desktop's mode is
back once it has ended."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402

GAME_DIR = os.environ["KEGRUSH_GAME_DIR"]
XORG = os.path.join(os.path.dirname(__file__), "xorg-dummy.sh")


def current_mode():
    line = subprocess.run(["xrandr", "--current"], capture_output=True, text=True).stdout.splitlines()[0]
    current = line.split("current")[1].split(",")[0].split("x")
    return int(current[0]), int(current[1])


def wait_for_mode(mode, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        if current_mode() == mode:
            return True
        time.sleep(0.2)
    return False


class OnItsOwnXorgServer:
    """Tests of a class that runs on an Xorg server of its own (the dummy driver), which
    switches modes where Xvfb cannot."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.display = subprocess.run([XORG, "start"], capture_output=True, text=True, check=True).stdout.strip()
        os.environ["DISPLAY"] = cls.display

    @classmethod
    def tearDownClass(cls):
        subprocess.run([XORG, "stop", cls.display], check=False)
        super().tearDownClass()


class DisplayModes(OnItsOwnXorgServer, unittest.TestCase):

    def play_in_mode(self, resolution_index, expected):
        desktop = current_mode()
        folder = gamekit.GameFolder(GAME_DIR)
        try:
            folder.write("VXL.cfg", gamekit.display_settings(sound=0, resolution=resolution_index, depth=1, refresh=7))
            game = gamekit.start_game(folder)
            window = gamekit.find_window("Kegrush")
            self.assertIsNotNone(window, "no game window")
            self.assertTrue(wait_for_mode(expected), "the display is at %s, not %s" % (current_mode(), expected))
            self.assertEqual(gamekit.window_geometry(window), (0, 0) + expected)
            self.assertTrue(gamekit.wait_drawn(), "the game drew nothing")
            code, _, err = gamekit.close_and_wait(window, game)
            self.assertEqual(code, 0, err)
            self.assertTrue(wait_for_mode(desktop), "the desktop mode was not restored")
        finally:
            folder.remove()

    def test_smallest_mode(self):
        self.play_in_mode(0, (640, 480))

    def test_largest_mode(self):
        self.play_in_mode(5, (1600, 1200))


if __name__ == "__main__":
    unittest.main(verbosity=2)
