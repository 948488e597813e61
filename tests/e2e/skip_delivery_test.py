"""Skipping ahead in the real game, in a real window: three deliveries, each skipped
with a click once the ball is among the pins and then with Space taps through the
reaction. Each time the lane must come back ready with the fetch hint, and the hint
must stay up: a skip taken for the next delivery's "get ball" click would hide it. The
first delivery's mark must be on the sheet, and a fetch click afterwards must still
start the next delivery. The hints and the sheet are the delivery test's stand-ins."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402
from gamekit import GameFolder, close_and_wait, start_game
import playkit
from playkit import click, tap, throw_from_ready, wait_until
from render_delivery_test import Run, enter_the_lane, mark_value, prepare

DELIVERIES = 3
AMONG_THE_PINS = 4.5  # seconds after the release: the run-up and the roll take about 3
LONGEST_DELIVERY = 60.0


def hint_shown(n):
    return playkit.hint_shown() == n


def skipped_delivery(run, n):
    throw_from_ready()
    time.sleep(AMONG_THE_PINS)
    click()  # the skip
    end = time.monotonic() + LONGEST_DELIVERY
    while time.monotonic() < end and not hint_shown(1):
        tap("space")  # the reaction's own skip, and nothing once the lane is ready
        time.sleep(0.3)
    if not run.check(hint_shown(1), "delivery %d: the lane never came back ready" % n):
        return False
    time.sleep(1.5)
    return run.check(hint_shown(1), "delivery %d: the fetch hint went away by itself: a skip became a click" % n)


def main():
    folder = GameFolder(os.environ["KEGRUSH_GAME_DIR"])
    run = Run(os.environ.get("KEGRUSH_SHOTS") or tempfile.mkdtemp())
    game = None
    try:
        prepare(folder)
        game = start_game(folder)
        window = enter_the_lane(game)
        for n in range(1, DELIVERIES + 1):
            if not skipped_delivery(run, n):
                break
            if n == 1:
                first = run.shot("skip-after-first")
                run.check(mark_value(first, 0) is not None, "no mark for the first ball after skipping it")
            print("delivery %d skipped" % n, flush=True)
        click()  # the fetch still works after the skips
        run.check(wait_until(lambda: hint_shown(2), 10), "the fetch click after the skips did not start a delivery")
        code, out, err = close_and_wait(window, game)
        game = None
        run.check(code == 0, "exit code %s: %s" % (code, err))
    finally:
        if game is not None:
            print(gamekit.stop_game(game))
        folder.remove()
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
