"""The ball page's players kept between runs by the real game: a players.cfg of three
named players with their balls is read at start-up and written back as it was at exit;
a damaged one gives the default players, is written back as those, and leaves user.cfg
and highscor.dat as they are without it. Only the files are looked at."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402


def players_file(count, rows):
    """The count, then four rows of a 12-byte name and a ball design (game/user_files.h)."""
    return struct.pack("<h", count) + b"".join(name.encode().ljust(12, b"\0") + struct.pack("<h", ball)
                                               for name, ball in rows)


DEFAULTS = players_file(1, [("PLAYER %d" % p, 0) for p in range(1, 5)])


class PlayersFile(gamekit.GameFolderTest):
    def run_and_close(self):
        self.folder.write("VXL.cfg", gamekit.display_settings(sound=0, resolution=2, depth=1, refresh=7))
        self.game = gamekit.start_game(self.folder)
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window, "no game window appeared")
        self.assertTrue(gamekit.wait_drawn(), "the game drew nothing")
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.game = None
        self.assertEqual(code, 0, err)
        return err

    def test_three_named_players_come_back_as_they_were(self):
        # The first row's ball is user.cfg's, so what it holds is written back from the
        # players as the game keeps them: 0 until a game starts.
        kept = players_file(3, [("ANN", 0), ("BOB 2", 1), ("CY", 0), ("PLAYER 4", 1)])
        self.folder.write("players.cfg", kept)
        self.run_and_close()
        self.assertEqual(self.folder.read("players.cfg"), kept)
        self.assertEqual(self.folder.read("user.cfg"), bytes([1, 0, 2, 0, 0, 0]))

    def test_a_damaged_file_gives_the_default_players_and_leaves_the_other_files_alone(self):
        for name, damaged in [("short", DEFAULTS[:-1]), ("five players", players_file(5, [("A", 0)] * 4)),
                              ("a lower-case name", players_file(2, [("ann", 0)] + [("B", 0)] * 3))]:
            with self.subTest(name):
                self.folder.remove()
                self.folder = gamekit.GameFolder(self.game_dir)
                self.folder.write("players.cfg", damaged)
                err = self.run_and_close()
                self.assertIn("players.cfg", err)
                self.assertEqual(self.folder.read("players.cfg"), DEFAULTS)
                self.assertEqual(self.folder.read("user.cfg"), bytes([1, 0, 2, 0, 0, 0]))
                self.assertEqual(self.folder.read("highscor.dat"), gamekit.default_high_scores())


if __name__ == "__main__":
    unittest.main(verbosity=2)
