"""The HUD's pin diagram in the real game: none before the first ball and none while
a ball rolls; once the lane is ready again after the first ball, the lit spots are
the pins standing on the deck (the pin lights over the ball return, one stand-in
square per pin, show which are in play), as many as the score sheet's first mark
leaves, and every other spot is outlined as knocked down by that ball. The stand-ins
are render_delivery_test's; the diagram itself is flat colour the art does not touch.
KEGRUSH_SHOTS keeps the screenshots."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402
from gamekit import GameFolder, close_and_wait, start_game
import scenekit as sk
from playkit import HINT_AT, HINTS, hud, throw_from_ready
from render_delivery_test import Run, enter_the_lane, lit_lights, mark_value, prepare

# The diagram as render/hud.cpp places it: four spots of 3 across, its right edge at
# 48.5 right of the camera, its top at 61 (HUD units); render/pin_diagram.cpp spaces the
# spots, the back row on top, the head pin at the bottom.
SPACING, RIGHT, TOP = 3.0, 48.5, 61.0
LEFT = RIGHT - 4 * SPACING
SPOTS = [(1.5, 3), (1, 2), (2, 2), (0.5, 1), (1.5, 1), (2.5, 1), (0, 0), (1, 0), (2, 0), (3, 0)]
RADIUS = 0.3 * SPACING
PIN_WHITE, GOLD = (247, 247, 240), (240, 162, 30)
ROLLING = 1.5  # seconds after the release: the ball on its way, the run-up over
OFF_POCKET_PIXELS = int(os.environ.get("KEGRUSH_OFF_POCKET", "50"))


def spot_centre(pin):
    across, down = SPOTS[pin]
    return LEFT + SPACING * (0.5 + across), TOP - SPACING * (0.5 + down)


def spot_lit(picture, pin):
    x, y = spot_centre(pin)
    return sk.close(picture.at(*hud((x, y, 0))), PIN_WHITE, 20)


def spot_outlined(picture, pin):
    """A knocked-down pin keeps a light ring over its dark shadow: some point on the
    ring is much brighter than the middle."""
    x, y = spot_centre(pin)
    middle = sum(picture.at(*hud((x, y, 0))))
    ring = []
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)):
        ring.append(max(sum(picture.at(*hud((x + dx * r, y + dy * r, 0)))) for r in (RADIUS - 0.15, RADIUS, RADIUS + 0.15)))
    return max(ring) > middle + 90


def diagram_shown(picture):
    """The panel's gold edge down its left side."""
    hits = 0
    for k in range(1, 6):
        x, y = hud((LEFT, TOP - 4 * SPACING * k / 6, 0))
        hits += any(sk.close(picture.at(x + d, y), GOLD, 40) for d in range(-2, 3))
    return hits >= 4


def throw_off_the_pocket():
    """The ball moved well left of the middle: it leaves pins far more often than it strikes."""
    throw_from_ready(sidestep=-OFF_POCKET_PIXELS)


def ready_after(start_timeout=45):
    """Waits for the fetch hint to leave and come back: the lane ready for the next ball."""
    left_ready = False
    end = time.time() + start_timeout
    while time.time() < end:
        time.sleep(0.2)
        ready = sk.close(sk.grab_screen().at(*HINT_AT), HINTS[1], 8)
        if not ready:
            left_ready = True
        elif left_ready:
            time.sleep(1.0)  # the camera settles back behind the bowler
            return True
    return False


def main():
    folder = GameFolder(os.environ["KEGRUSH_GAME_DIR"])
    run = Run(os.environ.get("KEGRUSH_SHOTS") or tempfile.mkdtemp())
    game = None
    try:
        prepare(folder)
        game = start_game(folder)
        window = enter_the_lane(game)
        run.check(not diagram_shown(run.shot("leave-before-first-ball")), "a diagram before anything was bowled")

        throw_off_the_pocket()
        time.sleep(ROLLING)
        run.check(not diagram_shown(run.shot("leave-first-ball-rolling")), "a diagram while the first ball rolls")

        if run.check(ready_after(), "the lane never became ready again"):
            after = run.shot("leave-after-first-ball")
            if run.check(diagram_shown(after), "no diagram once the first ball was recorded"):
                lit = [pin for pin in range(10) if spot_lit(after, pin)]
                outlined = [pin for pin in range(10) if pin not in lit and spot_outlined(after, pin)]
                standing = lit_lights(after)
                mark = mark_value(after, 0)
                print("first ball: mark %s, diagram lit %s, outlined %s, lights %s" % (mark, lit, outlined, standing))
                if run.check(mark is not None, "no mark after the first ball"):
                    if mark == 10:
                        run.check(lit == [], "a strike, yet spots %s are lit" % lit)
                    else:
                        run.check(lit == standing, "diagram lit %s, the deck stands %s" % (lit, standing))
                        run.check(len(lit) == 10 - mark, "mark %d, yet %d spots lit" % (mark, len(lit)))
                run.check(len(lit) + len(outlined) == 10,
                          "a first ball knocks down every pin not lit: lit %s, outlined %s" % (lit, outlined))

            throw_off_the_pocket()
            time.sleep(ROLLING)
            run.check(not diagram_shown(run.shot("leave-second-ball-rolling")), "the diagram stays after the release")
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
