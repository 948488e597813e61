"""The real game in a real window: the window, a close request, the user files."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402

GAME_DIR = os.environ["KEGRUSH_GAME_DIR"]
SHOTS = os.environ.get("KEGRUSH_SHOT_DIR")


class GameWindow(gamekit.GameFolderTest):
    def test_opens_full_screen_renders_and_writes_user_files_on_close(self):
        self.folder.write("VXL.cfg", gamekit.display_settings(sound=0, resolution=2, depth=1, refresh=7))
        self.game = gamekit.start_game(self.folder)
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window, "no game window appeared")
        self.assertEqual(gamekit.window_geometry(window), (0, 0, 1024, 768))

        # The screen fades in from black (about 0.4 s once the first frame is up).
        self.assertTrue(gamekit.wait_drawn(), "the game drew nothing")
        time.sleep(1.0)
        shot = self.folder.file("shot.png")
        gamekit.screenshot(shot)
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            gamekit.screenshot(os.path.join(SHOTS, "window.png"))
        # Something was drawn over the whole screen: not the X server's black.
        self.assertNotEqual(gamekit.pixel(shot, 512, 384), (0, 0, 0))
        self.assertNotEqual(gamekit.pixel(shot, 1, 766), (0, 0, 0))

        self.assertFalse(self.folder.exists("user.cfg"), "files are written only at exit")
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.folder.read("user.cfg"), bytes([1, 0, 2, 0, 0, 0]))
        self.assertEqual(self.folder.read("highscor.dat"), gamekit.default_high_scores())
        self.assertEqual([n for n in os.listdir(self.folder.path) if n.endswith(".tmp")], [], "a temporary is left")

    def test_existing_user_files_are_read_and_written_back(self):
        self.folder.write("VXL.cfg", gamekit.display_settings(sound=0, resolution=2, depth=1, refresh=7))
        self.folder.write("user.cfg", bytes([3, 0, 5, 0, 0, 0]))
        scores = bytearray(gamekit.default_high_scores())
        scores[42 + 18:42 + 20] = (77).to_bytes(2, "little")  # the best game's total; the rows stay ranked
        self.folder.write("highscor.dat", bytes(scores))
        self.game = gamekit.start_game(self.folder)
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window)
        self.assertTrue(gamekit.wait_drawn(), "the game drew nothing")
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.folder.read("user.cfg"), bytes([3, 0, 5, 0, 0, 0]))
        self.assertEqual(self.folder.read("highscor.dat"), bytes(scores))

    def test_missing_settings_and_missing_dialog_give_the_error_then_the_defaults(self):
        self.game = gamekit.start_game(self.folder)
        box = gamekit.find_window_in_tree("WAIT FOR CONFIG ERROR")
        self.assertIsNotNone(box, "no message box")
        self.assertTrue(gamekit.dismiss_message_box("WAIT FOR CONFIG ERROR"))
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window, "the game did not go on after the message")
        self.assertEqual(gamekit.window_geometry(window)[2:], (1024, 768))
        self.assertTrue(gamekit.wait_drawn(), "the game drew nothing")
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.assertEqual(code, 0, err)
        self.assertIn("Error executing config program", err)
        self.assertFalse(self.folder.exists("VXL.cfg"), "the game never writes the display settings")


if __name__ == "__main__":
    unittest.main(verbosity=2)
