"""The installed tree: `cmake --install` into a scratch prefix lays out the programs,
the launcher, the data and the desktop's files; the validators accept the entry and
the metainfo; the launcher answers --help, --version and a wrong option. With --play
(under an X server) the installed game, its tree read-only, starts from a scratch
HOME and keeps the player's files in the XDG folders."""
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))

BUILD = os.environ["KEGRUSH_BUILD_DIR"]
APP_ID = "io.github.kegrush.Kegrush"
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def install_into(prefix):
    done = subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)


def make_read_only(root):
    for folder, _, files in os.walk(root):
        for name in files + [""]:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                os.chmod(path, os.stat(path).st_mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))


def make_writable(root):
    for folder, _, _ in os.walk(root):
        os.chmod(folder, os.stat(folder).st_mode | stat.S_IWUSR)


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="kegrush-install-")
        install_into(cls.prefix)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_the_tree_is_laid_out_as_linux_expects(self):
        launcher = self.path("bin/kegrush")
        self.assertTrue(os.path.islink(launcher), "bin/kegrush is a symbolic link")
        self.assertEqual(os.readlink(launcher), "../lib/kegrush/kegrush", "relative, so the tree can move")
        self.assertTrue(os.access(self.path("lib/kegrush/kegrush"), os.X_OK))
        for relative in ["share/kegrush/data/Ball.ms3d", "share/kegrush/data/ball0000.bmp",
                         "share/applications/%s.desktop" % APP_ID, "share/metainfo/%s.metainfo.xml" % APP_ID,
                         "share/man/man6/kegrush.6"]:
            self.assertTrue(os.path.isfile(self.path(relative)), relative)
        self.assertTrue(any(n.endswith(".wma") for n in os.listdir(self.path("share/kegrush/Tunes"))))
        self.assertFalse(os.path.exists(self.path("lib/kegrush/data")), "data lives in share/, not beside the program")
        for size in ICON_SIZES:
            with open(self.path("share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID)), "rb") as f:
                head = f.read(33)
            self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(struct.unpack(">II", head[16:24]), (size, size), "icon %d" % size)
            self.assertEqual(head[24:26], bytes([8, 6]), "8-bit RGBA: the icon has a transparent background")

    def test_the_validators_accept_the_desktop_files(self):
        checks = [(["desktop-file-validate", self.path("share/applications/%s.desktop" % APP_ID)], "desktop-file-utils"),
                  (["appstreamcli", "validate", "--no-net", "--explain",
                    self.path("share/metainfo/%s.metainfo.xml" % APP_ID)], "appstream")]
        for command, package in checks:
            with self.subTest(command[0]):
                if shutil.which(command[0]) is None:
                    self.skipTest("%s is not installed (package %s; scripts/install-deps adds it)" % (command[0], package))
                done = subprocess.run(command, capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        if shutil.which("man"):
            done = subprocess.run(["man", "--warnings", "-l", "-P", "cat", self.path("share/man/man6/kegrush.6")],
                                  capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80"))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("XDG_CONFIG_HOME", done.stdout)
            self.assertEqual(done.stderr, "", "the man page renders without warnings")

    def test_the_launcher_answers_as_linux_programs_do(self):
        launcher = self.path("bin/kegrush")
        cases = [(["--help"], 0, "Usage: kegrush", True), (["--version"], 0, "kegrush ", True),
                 (["--frobnicate"], 2, "Usage: kegrush", False), (["--windowed", "-x"], 2, "'-x'", False)]
        for arguments, code, text, on_stdout in cases:
            with self.subTest(arguments):
                done = subprocess.run([launcher] + arguments, capture_output=True, text=True, timeout=30,
                                      env={"PATH": "/usr/bin:/bin"})
                self.assertEqual(done.returncode, code, done.stderr)
                self.assertIn(text, done.stdout if on_stdout else done.stderr)
                self.assertEqual(done.stderr if on_stdout else done.stdout, "")


class PlaysTheInstalledGame:
    """Starting an installed launcher from a scratch home and playing it to the title;
    the test cases set self.launcher, self.home and self.game."""

    def player(self):
        """Popen's arguments for the user the game runs as: the tester's own."""
        return {}

    def start(self, env):
        full = dict(os.environ, SDL_AUDIODRIVER="dummy", HOME=self.home)
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            full.pop(name, None)
        full.update(env)
        return subprocess.Popen([self.launcher], cwd="/", env=full, start_new_session=True,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, **self.player())

    def play_to_the_title_and_quit(self, env, config, while_on_the_title=None):
        import gamekit
        os.makedirs(config, exist_ok=True)
        # The settings file where the game must look for it: were it looked for
        # anywhere else, the settings dialog would open and no game window would.
        with open(os.path.join(config, "VXL.cfg"), "wb") as f:
            f.write(gamekit.display_settings(sound=0, resolution=2, depth=1, refresh=7))
        self.game = self.start(env)
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window, "no game window appeared")
        self.assertTrue(gamekit.wait_drawn(), "the title screen was not drawn")
        if while_on_the_title:
            while_on_the_title(window)
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.game = None
        self.assertEqual(code, 0, err)

    def stop_the_game(self):
        import gamekit
        if self.game is not None:
            gamekit.stop_game(self.game)
            self.game = None


class InstalledGame(PlaysTheInstalledGame, unittest.TestCase):
    """The installed game, read-only, from a scratch home."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kegrush-installed-")
        self.prefix = os.path.join(self.root, "prefix")
        install_into(self.prefix)
        make_read_only(self.prefix)
        self.launcher = os.path.join(self.prefix, "bin/kegrush")
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)
        self.game = None

    def tearDown(self):
        self.stop_the_game()
        make_writable(self.root)
        shutil.rmtree(self.root, ignore_errors=True)

    def test_the_players_files_go_to_the_xdg_folders(self):
        config = os.path.join(self.root, "xdg-config")
        data = os.path.join(self.root, "xdg-data")
        self.play_to_the_title_and_quit({"XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data},
                                        os.path.join(config, "kegrush"))
        self.assertEqual(sorted(os.listdir(os.path.join(config, "kegrush"))), ["VXL.cfg", "players.cfg", "user.cfg"])
        with open(os.path.join(config, "kegrush", "user.cfg"), "rb") as f:
            self.assertEqual(f.read(), bytes([1, 0, 2, 0, 0, 0]))
        import gamekit
        with open(os.path.join(data, "kegrush", "highscor.dat"), "rb") as f:
            self.assertEqual(f.read(), gamekit.default_high_scores())
        self.assertTrue(os.path.isdir(os.path.join(data, "kegrush", "Tunes")), "the player's tunes folder is made")
        self.assertEqual(os.listdir(self.home), [], "nothing in HOME when the XDG folders are given")

    def test_unset_xdg_folders_mean_the_defaults_under_home(self):
        config = os.path.join(self.home, ".config", "kegrush")
        self.play_to_the_title_and_quit({"XDG_DATA_HOME": "relative/data"}, config)
        self.assertTrue(os.path.isfile(os.path.join(config, "user.cfg")))
        self.assertTrue(os.path.isfile(os.path.join(self.home, ".local/share/kegrush/highscor.dat")))

    def test_a_user_folder_that_cannot_be_made_is_said_and_the_game_still_runs(self):
        import gamekit
        blocked = os.path.join(self.root, "blocked")
        with open(blocked, "w") as f:
            f.write("a file where the config folder should go")
        self.game = self.start({"XDG_CONFIG_HOME": blocked, "XDG_DATA_HOME": os.path.join(self.root, "data")})
        self.assertIsNotNone(gamekit.find_window_in_tree("Kegrush: nothing is saved"), "no box saying so")
        self.assertTrue(gamekit.dismiss_message_box("Kegrush: nothing is saved"))
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window, "no game window after the box")
        self.assertTrue(gamekit.wait_drawn(), "the title screen was not drawn")
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.game = None
        self.assertEqual(code, 0, err)
        self.assertIn(os.path.join(blocked, "kegrush"), err)
        self.assertEqual(os.listdir(self.home), [])


if __name__ == "__main__":
    if "--play" in sys.argv:
        sys.argv.remove("--play")
        suite = unittest.defaultTestLoader.loadTestsFromTestCase(InstalledGame)
    else:
        suite = unittest.defaultTestLoader.loadTestsFromTestCase(InstalledTree)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
