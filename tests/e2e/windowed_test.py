"""--windowed: a normal window of the size chosen in the settings (not the display's
mode, which full screen would take), and the picture letterboxed in it when the
window's shape changes. Only the window and the pixels are looked at."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402


class Windowed(gamekit.GameFolderTest):
    def start(self, *arguments):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        self.game = subprocess.Popen([self.folder.file("kegrush"), *arguments], cwd="/", env=env,
                                     start_new_session=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window, "no game window appeared")
        return window

    def test_a_window_of_the_chosen_size_that_letterboxes_its_picture(self):
        # 800 x 600 on a 1024 x 768 screen: full screen would take the screen's mode.
        self.folder.write("VXL.cfg", gamekit.display_settings(sound=0, resolution=1, depth=1, refresh=7))
        window = self.start("--windowed")
        _, _, width, height = gamekit.window_geometry(window)
        self.assertEqual((width, height), (800, 600))

        subprocess.run(["xdotool", "windowsize", str(window), "900", "450"], check=True)
        shot = tempfile.mktemp(suffix=".png")
        try:
            # The picture is 4:3 in a 2:1 window: 600 x 450 in the middle, black bars
            # of 150 pixels each side (the window still inside the screen).
            deadline = time.time() + 20
            while time.time() < deadline:
                x, y, width, height = gamekit.window_geometry(window)
                if (width, height) == (900, 450):
                    gamekit.screenshot(shot)
                    bars = [gamekit.pixel(shot, x + 50, y + 225), gamekit.pixel(shot, x + 850, y + 225)]
                    middle = gamekit.pixel(shot, x + 450, y + 440)
                    if bars == [(0, 0, 0)] * 2 and middle != (0, 0, 0):
                        break
                time.sleep(0.3)
            self.assertEqual((width, height), (900, 450))
            self.assertEqual(bars, [(0, 0, 0)] * 2, "bars beside the picture")
            self.assertNotEqual(middle, (0, 0, 0), "the picture reaches the window's bottom")
        finally:
            if os.path.exists(shot):
                os.remove(shot)
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.game = None
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main(verbosity=2)
