"""The real game with small files that claim or decode to gigabytes (hostile_files.py),
under an address-space limit it fits in many times over with its own art: it must
refuse them with their reasons, reach the title and end cleanly, never abort on
std::bad_alloc."""
import os
import resource
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402
import hostile_files  # noqa: E402

GAME_DIR = os.environ["KEGRUSH_GAME_DIR"]
SOUND_ON = gamekit.display_settings(sound=1, resolution=2, depth=1, refresh=7)
DISK_AUDIO = gamekit.DISK_AUDIO
# With its own art the game reserves about 0.9 GB of address space when Mesa's software
# renderer runs two threads (each thread reserves more, so their number is fixed here).
LIMIT = 2048 << 20
RENDER_THREADS = {"LP_NUM_THREADS": "2"}


def limit_address_space():
    resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))


class HostileSizes(gamekit.GameFolderTest):
    def test_huge_claims_are_refused_under_an_address_space_limit(self):
        self.folder.write("VXL.cfg", SOUND_ON)
        if os.path.isdir(os.path.join(GAME_DIR, "Tunes")):
            shutil.copytree(os.path.join(GAME_DIR, "Tunes"), self.folder.file("Tunes"))
        for path, data in hostile_files.cases().values():
            os.makedirs(os.path.dirname(self.folder.file(path)), exist_ok=True)
            self.folder.write(path, data)
        env = dict(os.environ, **DISK_AUDIO, **RENDER_THREADS)
        self.game = subprocess.Popen([self.folder.file("kegrush")], cwd="/", env=env, start_new_session=True,
                                     preexec_fn=limit_address_space, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        window = gamekit.find_window("Kegrush", timeout=60)
        self.assertIsNotNone(window, "no window: the game ended with %s" % self.game.poll())
        self.assertTrue(gamekit.wait_drawn(), "nothing drawn: the game ended with %s" % self.game.poll())
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.assertEqual(code, 0, err)
        for picture in (hostile_files.RLE_TEXTURE, hostile_files.CLAIMING_TEXTURE):
            self.assertIn('picture "./%s" left out: 16384 x 16384 pixels' % picture, err)
        self.assertIn('ButtonPicked.wav" stays silent: longer than 30 s', err)
        # The model of 300 materials is a good model: it loads, its picture once.
        self.assertNotIn("Pin.ms3d", err)
        self.assertNotIn("LaneMaple", err)


if __name__ == "__main__":
    unittest.main(verbosity=2)
