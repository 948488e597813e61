"""A new player's whole path through the real game, with the generated art and sound:
a fresh folder without any user file, so the game opens the settings dialog; OK
writes VXL.cfg (sound on) and the title fades in with its music (captured through
SDL's disk driver and checked for sound); Play, Play on the ball page, then ten
frames bowled with relative mouse moves and clicks until the game-over panels show
(the mouse instructions are one-colour stand-ins, so each click waits for its phase);
a click brings the high-score page with the new sheet in gold; Escape and Quit end
the program, which has written highscor.dat with the new game at its rank and
user.cfg. KEGRUSH_SHOTS keeps the screenshots of the key moments."""
import array
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamekit import GameFolder, close_and_wait, default_high_scores, find_window, screenshot, wait_drawn, window_geometry
import playkit
import scenekit as sk
from render_menus_test import Player, main_button
from playkit import HINT_AT

GAME_DIR = os.environ["KEGRUSH_GAME_DIR"]
DIALOG_UNITS = 201  # the dialog is 201 x 201 dialog units
MAX_DELIVERIES = 21
HIGH_SCORES_SIZE = 5 * 31 * 2 + 5 * 21 * 2
HINT_BOX = (HINT_AT[0] - 30, HINT_AT[1] - 8, 60, 16)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.25)
    raise Failure("timed out after %ds waiting for %s" % (timeout, what))


def crop(path, box):
    x, y, w, h = box
    return subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout


def difference(a, b):
    """Mean absolute difference of two crops of the same size, 0..255."""
    return sum(abs(p - q) for p, q in zip(a, b)) / max(len(a), 1)


class Shots:
    def __init__(self, folder):
        self.folder = folder
        self.scratch = tempfile.mkdtemp(prefix="kegrush-shots-")

    def take(self, name):
        """A kept screenshot of a key moment."""
        path = os.path.join(self.folder, "playthrough-%s.png" % name)
        screenshot(path)
        return path

    def probe(self):
        path = os.path.join(self.scratch, "probe.png")
        screenshot(path)
        return path


def audio_level(path, seconds):
    """The peak of the last `seconds` of S16 stereo 44100 Hz captured sound."""
    size = os.path.getsize(path)
    want = seconds * 44100 * 4
    with open(path, "rb") as f:
        f.seek(max(0, size - want))
        samples = array.array("h", f.read(want - want % 2))
    return max((abs(s) for s in samples), default=0)


def settled_dialog():
    """The settings dialog's window and size once it is shown at its real size and still
    there a moment later: the toolkit may map a stand-in window before the dialog's own."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^VXLConfig$"],
                         capture_output=True, text=True).stdout.split()
    for window in reversed(ids):
        size = window_geometry(window)[2:]  # (None, None) once it has gone
        if size[0] is not None and size[0] > 1:
            time.sleep(1.0)
            if window_geometry(window)[2:] == size:
                return window, size
    return None


def settings_dialog_ok(shots):
    dialog, (width, height) = wait_for("the settings dialog", settled_dialog, 30)
    shots.take("01-config")
    subprocess.run(["xdotool", "mousemove", "--window", dialog, str(round(75 * width / DIALOG_UNITS)),
                    str(round(187 * height / DIALOG_UNITS)), "click", "1"], check=True)


def click():
    subprocess.run(["xdotool", "click", "1"], check=True)


def play_game(shots):
    """Bowls until the lane no longer comes back ready: the game-over panels. Returns the
    number of deliveries."""
    ready = crop(shots.probe(), HINT_BOX)
    is_ready = lambda: difference(crop(shots.probe(), HINT_BOX), ready) < 6
    deliveries = 0
    while True:
        check(deliveries < MAX_DELIVERIES, "%d deliveries and no game over" % deliveries)
        if deliveries == 0:
            shots.take("03-ready")
        playkit.throw_from_ready()
        deliveries += 1
        if deliveries == 1:
            time.sleep(1.2)
            shots.take("04-run-up")
        wait_for("delivery %d to leave the ready state" % deliveries, lambda: not is_ready(), 20)
        try:
            wait_for("the lane ready after delivery %d" % deliveries, is_ready, 40)
        except Failure:
            if deliveries >= 12:
                return deliveries
            raise
        print("delivery %d bowled" % deliveries, flush=True)
        time.sleep(1.0)  # the camera eases back onto the ball on the return


def yellowness(path, row):
    """How much a high-score row leans to gold: red and green over blue, along its middle."""
    total = 0
    points = [sk.project(sk.title_view(), (x, 3.5 - 2 * row - 0.5, 0)) for x in (2, 4, 6, 8, 10, 12)]
    for p in points:
        r, g, b = sk.Picture(path).at(*p)
        total += (r + g) / 2 - b
    return total / len(points)


def high_scores(data):
    rows = []
    for e in range(5):
        values = struct.unpack_from("<21h10h", data, e * 62)
        rows.append((values[:21], values[21:]))
    return rows


def rank_of(total, old_totals):
    return sum(1 for t in old_totals if t >= total)


def exit_code(process, timeout):
    """The program's exit code, or None while it still runs after `timeout` seconds."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        return None


def main():
    folder = GameFolder(GAME_DIR, with_config=True)
    shutil.copytree(os.path.join(GAME_DIR, "Tunes"), folder.file("Tunes"))
    playkit.write_hint_stand_ins(folder)  # the screen tells the phases of a throw
    keep = os.environ.get("KEGRUSH_SHOTS")
    shots = Shots(keep or tempfile.mkdtemp(prefix="kegrush-playthrough-"))
    sound = folder.file("sound.raw")
    log = open(folder.file("game.log"), "wb")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound)
    started = time.monotonic()
    game = subprocess.Popen([folder.file("kegrush")], cwd="/", env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        check(not any(folder.exists(n) for n in ("VXL.cfg", "user.cfg", "highscor.dat")), "the folder is not fresh")
        settings_dialog_ok(shots)
        wait_for("VXL.cfg", lambda: folder.exists("VXL.cfg"), 20)
        check(folder.read("VXL.cfg")[0] == 1, "the dialog's default has the sound off: %s" % folder.read("VXL.cfg").hex())

        window = find_window("Kegrush", timeout=30)
        check(window, "no game window after the dialog")
        check(wait_drawn(timeout=30), "the game drew nothing")
        time.sleep(3.0)  # the fade-in and the menu's slide
        shots.take("02-title")
        level = audio_level(sound, 2)
        check(level > 500, "the title is silent: peak %d in the last two seconds" % level)
        print("title music: peak %d" % level, flush=True)

        player = Player()
        player.click_button(main_button(0))  # Play: the ball page
        time.sleep(3.0)
        player.click_button((1, -6))  # Play: the game
        playkit.wait_for_the_ready_lane()
        deliveries = play_game(shots)
        print("game over after %d deliveries, %.0f s" % (deliveries, time.monotonic() - started), flush=True)
        time.sleep(2.0)
        shots.take("05-game-over")

        click()  # the game-over panels: on to the high scores
        time.sleep(5.0)
        page = shots.take("06-high-scores")
        code = game.poll()
        check(code is None, "the game ended at the game-over click (%s)" % code)

        subprocess.run(["xdotool", "keydown", "Escape"], check=True)  # the page slides out
        time.sleep(0.2)
        subprocess.run(["xdotool", "keyup", "Escape"], check=True)
        time.sleep(3.0)
        Player().click_button(main_button(3))  # Quit (the cursor is where the title put it)
        code = exit_code(game, 20)
        if code is None:
            print("Quit did not end the game; closing the window")
            code, _, _ = close_and_wait(window, game)
        check(code == 0, "exit code %s" % code)
        game = None

        check(len(folder.read("user.cfg")) == 6, "user.cfg holds %d bytes" % len(folder.read("user.cfg")))
        data = folder.read("highscor.dat")
        check(len(data) == HIGH_SCORES_SIZE, "highscor.dat holds %d bytes, not %d" % (len(data), HIGH_SCORES_SIZE))
        old = [t[9] for _, t in high_scores(default_high_scores())]
        rows = high_scores(data)
        totals = [t[9] for _, t in rows]
        check(totals == sorted(totals, reverse=True), "the table is out of order: %s" % totals)
        new = [r for r, (_, t) in enumerate(rows) if list(t) not in [list(x) for _, x in high_scores(default_high_scores())]]
        check(len(new) == 1, "not one new game in the table: totals %s" % totals)
        rank = new[0]
        total = totals[rank]
        check(rank == rank_of(total, old), "the new game's %d stands at rank %d" % (total, rank))
        check(all(t >= 0 for t in rows[rank][1]), "the new game has unfinished frames: %s" % (rows[rank][1],))
        gold = yellowness(page, rank)
        others = max(yellowness(page, r) for r in range(5) if r != rank)
        check(gold > others + 20, "the new sheet (row %d) is not gold: %.0f against %.0f" % (rank, gold, others))
        print("new game: %d, rank %d of 5; %d deliveries; %.0f s in all" % (
            total, rank + 1, deliveries, time.monotonic() - started))
        return 0
    except Failure as error:
        print("FAIL:", error)
        return 1
    finally:
        if game is not None:
            game.kill()
            game.wait()
        log.close()
        if game is not None or sys.exc_info()[0] is not None:
            print(open(folder.file("game.log"), errors="replace").read()[-4000:])
        folder.remove()


if __name__ == "__main__":
    sys.exit(main())
