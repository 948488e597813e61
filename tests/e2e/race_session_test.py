"""The whole game program on its two threads and the audio thread, for
ThreadSanitizer (scripts/test.d/20-tsan.sh runs it against the TSan build, where a
report ends the program with a non-zero code). A scripted session on the title
screen: the fade-in, the cursor swept over every button (hover, growth, the
ButtonOver sound from the main thread while the tick runs), clicks, the house-size
key, then Escape, which slides the menu out and quits through the fade. The sound
is on, through SDL's disk driver. The test waits for the main menu at rest by its
stand-in buttons' colours before it starts and before Escape."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402
import playkit  # noqa: E402

GAME_DIR = os.environ["KEGRUSH_GAME_DIR"]
SLOW = float(os.environ.get("KEGRUSH_SLOW", "1"))


def main():
    folder = gamekit.GameFolder(GAME_DIR)
    game = None
    try:
        folder.write("VXL.cfg", gamekit.display_settings(sound=1, resolution=2, depth=1, refresh=7))
        playkit.write_menu_stand_ins(folder)
        game = gamekit.start_game(folder, gamekit.DISK_AUDIO)
        window = gamekit.find_window("Kegrush", timeout=60)
        assert window, "no game window"
        assert gamekit.wait_drawn(timeout=60), "the game drew nothing"
        playkit.wait_at_rest(playkit.MAIN_MENU, SLOW, "the title's main menu", game)
        cursor = playkit.TITLE_CURSOR
        for _ in range(3):
            for target in (playkit.MAIN_PLAY, (0.5, 3.0), (3.0, 4.5), (6.0, 5.0), playkit.BALL_PAGE_PLAY):
                cursor = playkit.move_cursor(cursor, target)
                time.sleep(0.2 * SLOW)
            playkit.click()
            gamekit.press_key(window, "F1")
        playkit.quit_from_title(SLOW, game)
        code, _, err = gamekit.wait_exit(game, timeout=60 * SLOW, kill=False)
        if code is not None:
            game = None
        assert code is not None, "Escape on the main menu did not end the game"
        assert code == 0, "exit code %s:\n%s" % (code, err[-4000:])
        assert "ThreadSanitizer" not in err, err[-4000:]
        assert folder.exists("user.cfg"), "the options were not written at exit"
        print("clean run, exit 0")
    except BaseException:
        if game is not None:  # its report (a ThreadSanitizer one ends the program)
            if game.poll() is None:
                print(gamekit.stop_game(game))
            else:
                err = game.communicate()[1].decode(errors="replace")
                print("exit code %s\n%s" % (game.returncode, err[-6000:]))
        raise
    finally:
        folder.remove()


if __name__ == "__main__":
    main()
