"""The real game against bad files: damaged, short, long and out-of-range user files
and display settings, missing art and sounds, Tunes files that are not music or
cannot be read, and a game folder that has become read-only by the time it exits.
Each case starts the real binary; every one must come up (or refuse with its message
box) and end cleanly."""
import os
import shutil
import struct
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402
import playkit  # noqa: E402

GAME_DIR = os.environ["KEGRUSH_GAME_DIR"]
TESTDATA = os.environ["KEGRUSH_TESTDATA"]
SOUND_OFF = gamekit.display_settings(sound=0, resolution=2, depth=1, refresh=7)
SOUND_ON = gamekit.display_settings(sound=1, resolution=2, depth=1, refresh=7)
DISK_AUDIO = gamekit.DISK_AUDIO
NOBODY = 65534


def as_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


class BadInput(unittest.TestCase):
    def setUp(self):
        self.folder = gamekit.GameFolder(GAME_DIR)
        self.game = None

    def tearDown(self):
        self.stop_left_over_game()
        for root, dirs, _ in os.walk(self.folder.path):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
        os.chmod(self.folder.path, 0o755)
        self.folder.remove()

    def write(self, name, data):
        os.makedirs(os.path.dirname(self.folder.file(name)), exist_ok=True)
        self.folder.write(name, data)

    def stop_left_over_game(self):
        # A game is left running only when a case stopped half-way: its output says why.
        if self.game:
            err = gamekit.stop_game(self.game)
            if err:
                print("what the game printed:\n" + err)
            self.game = None

    def start(self, env=None, user=None, unreadable=()):
        self.stop_left_over_game()
        if user is None:
            self.game = gamekit.start_game(self.folder, env)
            return
        # A player without root's right to write anywhere: the folder is opened up to
        # that user for reading, and the X server's key is handed over.
        for root, dirs, files in os.walk(self.folder.path):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
            for f in files:
                p = os.path.join(root, f)
                if not os.path.islink(p):
                    os.chmod(p, os.stat(p).st_mode | 0o444)
        os.chmod(self.folder.path, 0o755)
        for name in unreadable:
            os.chmod(self.folder.file(name), 0)
        full = dict(os.environ)
        full.setdefault("SDL_AUDIODRIVER", "dummy")
        full.update(env or {})
        if "XAUTHORITY" in full:
            key = os.path.join(self.folder.path, ".xauth")
            shutil.copy(full["XAUTHORITY"], key)
            os.chmod(key, 0o644)
            full["XAUTHORITY"] = key
        full["HOME"] = "/tmp"
        self.game = subprocess.Popen([self.folder.file("kegrush")], cwd="/", env=full, preexec_fn=user,
                                     start_new_session=True,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def run_to_title_and_close(self):
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window, "no game window appeared")
        self.assertTrue(gamekit.wait_drawn(), "the game drew nothing")
        code, out, err = gamekit.close_and_wait(window, self.game)
        self.assertEqual(code, 0, err)
        return err

    def test_damaged_display_settings_give_the_default_mode_without_the_dialog(self):
        for name, data in [("empty", b""), ("short", b"\x01\x00\x00"), ("long", SOUND_OFF + b"\xee" * 100),
                           ("garbage", b"\xff" * 13), ("out of range", struct.pack("<Biii", 9, 99, -5, 1000))]:
            with self.subTest(name):
                self.folder.write("VXL.cfg", data)
                self.start()
                window = gamekit.find_window("Kegrush")
                self.assertIsNotNone(window, "no game window appeared")
                self.assertEqual(gamekit.window_geometry(window)[2:], (1024, 768))
                err = self.run_to_title_and_close()
                self.assertNotIn("config", err, "the dialog is started only when the file is missing")
                self.assertEqual(self.folder.read("VXL.cfg"), data, "the game never writes the display settings")

    def test_damaged_user_files_are_read_safely_and_written_back_whole(self):
        garbage_scores = b"\x7f" * 520
        # Marks and totals out of range count as not bowled; split flags are kept.
        cleaned = b"".join(struct.pack("<21h", *[-1] * 21) + struct.pack("<10h", *[-1] * 10) for _ in range(5))
        cleaned += b"\x7f" * 210
        default_scores = gamekit.default_high_scores()
        cases = [
            # house size -1, music volume 7, ball 500: the defaults, and ball 0 (one design)
            ("out of range", struct.pack("<3h", -1, 7, 500), garbage_scores, bytes([1, 0, 2, 0, 0, 0]), cleaned),
            # a short options file keeps the defaults past its end; a long table is read to 520
            ("short and long", bytes([4, 0, 5]), default_scores + b"\x01" * 480, bytes([4, 0, 2, 0, 0, 0]),
             default_scores),
            ("empty", b"", b"", bytes([1, 0, 2, 0, 0, 0]), default_scores),
        ]
        for name, options, scores, options_after, scores_after in cases:
            with self.subTest(name):
                self.folder.write("VXL.cfg", SOUND_OFF)
                self.folder.write("user.cfg", options)
                self.folder.write("highscor.dat", scores)
                self.start()
                self.run_to_title_and_close()
                self.assertEqual(self.folder.read("user.cfg"), options_after)
                self.assertEqual(self.folder.read("highscor.dat"), scores_after)

    def test_missing_and_damaged_models_are_reported_and_the_game_goes_on(self):
        self.folder.write("VXL.cfg", SOUND_OFF)
        os.remove(self.folder.file("data/Pin.ms3d"))
        self.folder.write("data/Lane.ms3d", b"MS3D000000\x04\x00\x00\x00\xff\xff garbage")
        self.start()
        self.assertIsNotNone(gamekit.find_window_in_tree("Error"), "no message box for a bad model")
        boxes = 0
        end = time.time() + 30
        while time.time() < end and boxes < 10:
            box = gamekit.find_window_in_tree("Error", timeout=2)
            if box is None:
                break
            gamekit.press_key(box, "Return")
            boxes += 1
            time.sleep(0.5)
        err = self.run_to_title_and_close()
        self.assertIn("Pin.ms3d", err)
        self.assertIn("Lane.ms3d", err)

    def test_no_ball_design_stops_with_a_message(self):
        self.folder.write("VXL.cfg", SOUND_OFF)
        for name in os.listdir(self.folder.file("data")):
            if name.lower().startswith("ball") and name.lower().endswith(".bmp"):
                os.remove(self.folder.file("data/" + name))
        self.start()
        self.assertIsNotNone(gamekit.find_window_in_tree("Error"), "no message box")
        self.assertTrue(gamekit.dismiss_message_box("Error"))
        code, _, _ = gamekit.wait_exit(self.game)
        self.assertEqual(code, 1)
        self.assertFalse(self.folder.exists("user.cfg"), "nothing is written by a game that never ran")

    def fifo(self, name):
        path = self.folder.file(name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if os.path.lexists(path):
            os.remove(path)
        os.mkfifo(path)

    def test_fifos_in_place_of_start_up_files_are_refused_without_a_hang(self):
        # Opening a FIFO the ordinary way waits for a writer that never comes; each
        # case is bounded by the wait for the window. A picture that does not load
        # leaves its material plain without a word.
        for name, sound, said in [("VXL.cfg", SOUND_OFF, True), ("user.cfg", SOUND_OFF, True),
                                  ("highscor.dat", SOUND_OFF, True), ("data/BallShine.bmp", SOUND_OFF, False),
                                  ("data/sound/ButtonOver.wav", SOUND_ON, True),
                                  ("Tunes/Song04-1.wma", SOUND_ON, True)]:
            with self.subTest(name):
                # A fresh folder each time: a FIFO left by a failed case would hang the
                # test's own writes.
                self.stop_left_over_game()
                self.folder.remove()
                self.folder = gamekit.GameFolder(GAME_DIR)
                if name != "VXL.cfg":
                    self.folder.write("VXL.cfg", sound)
                self.fifo(name)
                self.start(DISK_AUDIO)
                window = gamekit.find_window("Kegrush")
                self.assertIsNotNone(window, "no game window appeared")
                err = self.run_to_title_and_close()
                if said:
                    self.assertIn("not a regular file", err)
                if name == "VXL.cfg":
                    self.assertNotIn("config", err, "the dialog is started only when the file is missing")
                if name in ("user.cfg", "highscor.dat"):
                    self.assertEqual(len(self.folder.read(name)), 6 if name == "user.cfg" else 520)

    def test_a_fifo_in_place_of_a_model_is_reported_and_the_game_goes_on(self):
        self.folder.write("VXL.cfg", SOUND_OFF)
        self.fifo("data/Pin.ms3d")
        self.start()
        self.assertTrue(gamekit.dismiss_message_box("Error"), "the model's message box did not go")
        err = self.run_to_title_and_close()
        self.assertIn("Pin.ms3d", err)

    def test_a_fifo_as_the_only_tune_leaves_the_game_playing_and_escape_working(self):
        self.folder.write("VXL.cfg", SOUND_ON)
        shutil.rmtree(self.folder.file("Tunes"), ignore_errors=True)
        os.makedirs(self.folder.file("Tunes"))
        self.fifo("Tunes/only.wma")
        playkit.write_menu_stand_ins(self.folder)  # the menus are told apart by their colours
        self.start(DISK_AUDIO)
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window, "no game window appeared")
        self.assertTrue(gamekit.wait_drawn())
        playkit.start_a_game(game=self.game)
        playkit.key("Escape")  # back to the title, through the fade the tick runs
        time.sleep(2)
        code, _, err = gamekit.close_and_wait(window, self.game, timeout=20)
        self.assertEqual(code, 0, err)
        self.assertIn("only.wma", err)

    def test_a_game_folder_without_data_shows_one_box_and_stops(self):
        self.folder.remove()
        self.folder = gamekit.GameFolder(GAME_DIR, with_data=False)
        self.folder.write("VXL.cfg", SOUND_OFF)
        self.start()
        self.assertTrue(gamekit.dismiss_message_box("Error"), "no message box, or it did not go")
        code, _, err = gamekit.wait_exit(self.game, timeout=60)
        boxes = [line for line in err.splitlines() if line.startswith("Error: ")]
        self.assertEqual(code, 1, "\n".join(boxes[:5]))
        self.assertEqual(len(boxes), 1, "\n".join(boxes[:5]))
        self.assertIn("ball design", boxes[0])

    def test_missing_sounds_and_unplayable_tunes_leave_the_game_running_silently(self):
        self.folder.write("VXL.cfg", SOUND_ON)
        shutil.rmtree(self.folder.file("data/sound"), ignore_errors=True)
        shutil.rmtree(self.folder.file("Tunes"), ignore_errors=True)
        # The five start-up tunes and a few the scan finds: text, nothing, a folder, a
        # file its player may not read, a link to nowhere, and a truncated real tune.
        self.write("Tunes/Song04-1.wma", b"this is not music\n" * 50)
        self.write("Tunes/Song05-1.wma", b"")
        os.makedirs(self.folder.file("Tunes/Song06-1.wma"))
        self.write("Tunes/Song07-1.wma", b"\x30\x26\xb2\x75" + os.urandom(4000))
        os.symlink("/nonexistent/tune.wma", self.folder.file("Tunes/Song08-1.wma"))
        self.write("Tunes/Rock/locked.wma", b"\x30\x26\xb2\x75" * 100)
        real = os.path.join(GAME_DIR, "data", "sound", "09 if you please.wma")
        if os.path.exists(real):
            with open(real, "rb") as f:
                self.write("Tunes/Rock/cut.wma", f.read()[:3000])
        self.start(DISK_AUDIO, user=as_nobody, unreadable=["Tunes/Rock/locked.wma"])
        self.run_to_title_and_close()

    def test_bad_tunes_of_each_players_format_stay_silent_and_the_good_one_plays(self):
        # Per format, the five tunes a game draws: a good one, text, nothing, the good
        # one cut after its first bytes, and AAC under the format's name. A game is
        # started so all five are opened, and Space steps through their slots.
        tunes = os.path.join(TESTDATA, "audio", "tunes")
        goods = {"ogg": os.path.join(tunes, "tone.ogg"), "opus": os.path.join(tunes, "tone.opus"),
                 "flac": os.path.join(tunes, "tone.flac"), "mp3": os.path.join(TESTDATA, "audio", "mp3", "bladeenc.mp3")}
        with open(os.path.join(tunes, "aac.m4a"), "rb") as f:
            aac = f.read()
        for ext, good_path in goods.items():
            with self.subTest(ext):
                self.stop_left_over_game()
                self.folder.remove()
                self.folder = gamekit.GameFolder(GAME_DIR)
                self.folder.write("VXL.cfg", SOUND_ON)
                shutil.rmtree(self.folder.file("Tunes"), ignore_errors=True)
                with open(good_path, "rb") as f:
                    good = f.read()
                bad = {"text": b"this is not music\n" * 50, "empty": b"", "cut": good[:60], "aac": aac}
                self.write("Tunes/good." + ext, good)
                for name, data in bad.items():
                    self.write("Tunes/Bad/%s.%s" % (name, ext), data)
                playkit.write_menu_stand_ins(self.folder)
                self.game = gamekit.start_game(self.folder, DISK_AUDIO, stderr_path=self.folder.file("game.log"))
                printed = lambda: self.folder.read("game.log").decode(errors="replace")
                window = gamekit.find_window("Kegrush")
                self.assertIsNotNone(window, "no game window appeared")
                self.assertTrue(gamekit.wait_drawn())
                playkit.start_a_game(game=self.game)
                # The game opens its tunes as it begins, after the fade: on a busy
                # machine that takes longer than any fixed wait.
                reported = lambda: sum("\\Bad\\" in line for line in printed().splitlines()) >= len(bad)
                self.assertTrue(playkit.wait_until(reported, 60, poll=0.25),
                                "the game's tunes were not all opened in a minute:\n" + printed())
                for _ in range(6):
                    playkit.tap("space")
                    time.sleep(0.4)
                playkit.key("Escape")
                time.sleep(2)
                code, _, _ = gamekit.close_and_wait(window, self.game, timeout=30)
                err = printed()
                self.assertEqual(code, 0, err)
                silent = [line for line in err.splitlines() if "stays silent" in line]
                self.assertEqual(sorted(name for name in bad if any("\\Bad\\%s." % name in line for line in silent)),
                                 sorted(bad), err)
                self.assertFalse(any("good." in line for line in silent), err)

    def test_a_read_only_game_folder_at_exit_keeps_the_old_files(self):
        self.folder.write("VXL.cfg", SOUND_OFF)
        self.folder.write("user.cfg", bytes([3, 0, 4, 0, 0, 0]))
        scores = gamekit.default_high_scores()
        self.folder.write("highscor.dat", scores)
        self.start(user=as_nobody)
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window)
        self.assertTrue(gamekit.wait_drawn())
        gamekit.press_key(window, "F1")  # an option changed in this run
        os.chmod(self.folder.path, 0o555)
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.folder.read("user.cfg"), bytes([3, 0, 4, 0, 0, 0]))
        self.assertEqual(self.folder.read("highscor.dat"), scores)
        self.assertEqual(sorted(n for n in os.listdir(self.folder.path) if n.endswith(".tmp")), [])


    def test_a_read_only_game_folder_with_writable_files_gets_the_new_values(self):
        self.folder.write("VXL.cfg", SOUND_OFF)
        self.folder.write("user.cfg", bytes([3, 0, 4, 0, 0, 0]))
        self.folder.write("highscor.dat", gamekit.default_high_scores())
        self.start(user=as_nobody)
        window = gamekit.find_window("Kegrush")
        self.assertIsNotNone(window)
        self.assertTrue(gamekit.wait_drawn())
        playkit.key("F1")  # house size 3 becomes 4 (held a moment, so a frame sees it)
        for name in ("user.cfg", "highscor.dat"):
            os.chmod(self.folder.file(name), 0o666)
        os.chmod(self.folder.path, 0o555)
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.folder.read("user.cfg"), bytes([4, 0, 4, 0, 0, 0]))
        for name in ("user.cfg", "highscor.dat"):
            status = os.stat(self.folder.file(name))
            self.assertEqual((status.st_mode & 0o7777, status.st_uid), (0o666, os.getuid()), name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
