#!/usr/bin/env python3
"""Release to the next "click: get ball" hint in the real game, with and without skipping
ahead. Each run starts the real game in a fresh folder with stand-in hint pictures of
known colours (the delivery end-to-end test's), plays Play, Play, then bowls deliveries
with clicks and relative mouse moves; the clock runs from the release click until the
fetch hint shows again. Skipping, Space is tapped every 0.2 s from the release on (Space
before the ball reaches the pins does nothing; it skips the rest, and again during the
reaction). Run it on an X server, for example:
    tests/run-under-xvfb /usr/bin/python3 bench/skip_time.py build/game [deliveries]
The figures are seconds per delivery."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import gamekit  # noqa: E402
import scenekit as sk  # noqa: E402
from playkit import tap, throw_from_ready  # noqa: E402
from render_delivery_test import HINT_AT, HINTS, enter_the_lane, prepare  # noqa: E402

TAP_EVERY = 0.2
LONGEST_DELIVERY = 60.0


def fetch_hint_shown():
    return sk.close(sk.grab_screen().at(*HINT_AT), HINTS[1], 8)










def one_delivery(skip):
    throw_from_ready()
    released = time.monotonic()
    # The hint goes away at the fetch click; it is back once the next delivery is ready.
    next_tap = released
    while time.monotonic() - released < LONGEST_DELIVERY:
        if fetch_hint_shown():
            return time.monotonic() - released
        if skip and time.monotonic() >= next_tap:
            tap("space", 0.03)
            next_tap = time.monotonic() + TAP_EVERY
        time.sleep(0.02)
    raise AssertionError("the lane never became ready again (skip %s)" % skip)


def one_game(game_dir, skip, deliveries):
    folder = gamekit.GameFolder(game_dir)
    game = None
    try:
        prepare(folder)
        game = gamekit.start_game(folder)
        enter_the_lane(game)
        return [one_delivery(skip) for _ in range(deliveries)]
    finally:
        if game is not None:
            gamekit.stop_game(game)
        folder.remove()


def main():
    game_dir = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else "build/game"
    deliveries = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    for skip in (False, True):
        times = one_game(game_dir, skip, deliveries)
        print("%-16s median %5.2f s  (each: %s)" % ("skipping:" if skip else "watching:", statistics.median(times),
                                                     ", ".join("%.2f" % t for t in times)), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
