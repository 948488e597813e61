"""One whole delivery in the real game for ThreadSanitizer (scripts/test.d/20-tsan.sh
runs it against the TSan build, where a report ends the program with a non-zero
code): Play, Play on the ball page, the fetch, a step sideways, the aim, power and
spin meters stopped, the release, the roll, the pins counted and swept and the ball
back on the return; then Escape to the title and Escape to quit. The sound is on,
through SDL's disk driver. The instruction pictures and the menu buttons are solid
colours, so the screen tells which phase the game is in and when a menu is at rest."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402
import playkit  # noqa: E402
from playkit import HINT_AT, HINTS  # noqa: E402

GAME_DIR = os.environ["KEGRUSH_GAME_DIR"]
SLOW = float(os.environ.get("KEGRUSH_SLOW", "1"))


def wait_hint(wanted, timeout, what):
    return playkit.wait_hint(wanted, timeout, what, SLOW)


def exit_code(process, timeout):
    """The program's exit code, or None while it still runs after `timeout` seconds."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        return None


def main():
    art = os.path.isdir(os.path.join(GAME_DIR, "data"))
    folder = gamekit.GameFolder(GAME_DIR, with_data=art)
    game = None
    try:
        if not art:
            # A sanitizer build generates no art: its own assetgen writes it here (under
            # ThreadSanitizer too), since the roll needs the real lane, pins and ball.
            subprocess.run([os.environ["KEGRUSH_ASSETGEN"], "--out", folder.path], check=True,
                           stdout=subprocess.DEVNULL, timeout=300)
        folder.write("VXL.cfg", gamekit.display_settings(sound=1, resolution=2, depth=1, refresh=7))
        playkit.write_hint_stand_ins(folder)
        playkit.write_menu_stand_ins(folder)
        log = open(folder.file("game.log"), "wb")
        game = subprocess.Popen([folder.file("kegrush")], cwd="/", stdout=log, stderr=subprocess.STDOUT,
                                env=dict(os.environ, **gamekit.DISK_AUDIO))
        window = gamekit.find_window("Kegrush", timeout=60)
        assert window, "no game window"
        assert gamekit.wait_drawn(timeout=60), "the game drew nothing"
        playkit.start_a_game(SLOW, game)
        wait_hint({1}, 30, "ready")

        playkit.click()  # the fetch
        wait_hint({2}, 20, "positioning")
        for _ in range(3):
            playkit.move_relative(-10, 0)
            time.sleep(0.2 * SLOW)
        for phase in (3, 4, 5):  # aiming, then the power and spin meters running
            playkit.click()
            wait_hint({phase}, 10, "meter %d" % phase)
            time.sleep(0.4 * SLOW)
        playkit.click()  # the release: the run-up, the roll, the pins, the sweep, the return
        wait_hint({None}, 10, "the throw")
        wait_hint({1}, 60, "the lane ready again after the delivery")
        print("one delivery bowled")

        # The game fades to the title, whose main menu quits.
        playkit.tap_until_gone("Escape", [(HINT_AT, HINTS[1])], SLOW, "the game")
        playkit.quit_from_title(SLOW, game)
        code = exit_code(game, 60 * SLOW)
        assert code is not None, "Escape on the title did not end the game"
        game = None
        log.close()
        err = open(folder.file("game.log"), errors="replace").read()
        assert code == 0, "exit code %s:\n%s" % (code, err[-4000:])
        assert "ThreadSanitizer" not in err, err[-4000:]
        print("clean run, exit 0")
    finally:
        if game is not None:
            game.kill()
            game.wait()
            print(open(folder.file("game.log"), errors="replace").read()[-4000:])
        folder.remove()


if __name__ == "__main__":
    main()
