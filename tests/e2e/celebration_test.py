"""A strike's celebration in the real game, with the generated art: one delivery
bowled from the ready lane (whatever it leaves), then, on the lane made ready again,
L replays a strike kept in a saved shot (strike.saveshot, the first ball of a game,
from the ball crossing the shot line). Once the deck is cleared the STRIKE panel must
spring in over the lane, and two seconds later be gone while the game goes on.
KEGRUSH_SHOTS keeps the screenshots.

The saved shot is the game's own "saveshot.000" of a headless game (HeadlessGame seed
1, its first ball thrown as the golden strike -5.9 -1.3 0.66 -3.5, then saveShots)."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamekit import GameFolderTest, display_settings, find_window, screenshot, start_game, wait_drawn
import playkit
import scenekit as sk
from playkit import click, hud, key, tap, throw_from_ready, write_hint_stand_ins
from practice_test import differing
from playthrough_test import HINT_BOX
from render_menus_test import Player, main_button

HERE = os.path.dirname(os.path.abspath(__file__))
AMONG_THE_PINS = 4.5  # seconds after the release

# The panel as render/celebration.cpp places it in the HUD: 51.2 x 12.8 round (0, 20).
# Its middle band, where the word's lower half is the strike panel's deep orange, a
# colour neither the lane nor the bowler shows.
PANEL = (hud((-12, 21.5, 0)), hud((12, 17.5, 0)))


def is_strike_orange(rgb):
    r, g, b = rgb
    return r > 215 and 60 < g < 170 and b < 80 and r - g > 70


def panel_shown(picture):
    (x0, y0), (x1, y1) = PANEL
    band = [picture.at(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 3)]
    return sum(1 for p in band if is_strike_orange(p)) > len(band) // 8


def hint(picture):
    x, y, w, h = HINT_BOX
    return [picture.at(x + i * w // 7, y + j * h // 3) for i in range(1, 7) for j in range(1, 3)]


class StrikeCelebration(GameFolderTest):
    def setUp(self):
        super().setUp()
        self.shots = os.environ.get("KEGRUSH_SHOTS") or tempfile.mkdtemp(prefix="kegrush-celebration-")

    def shot(self, name):
        path = os.path.join(self.shots, "celebration-%s.png" % name)
        screenshot(path)
        return sk.Picture(path)

    def grab(self, name):
        """The screen at once, kept as a picture too: a screenshot through a file can take
        longer on a busy machine than the panel stays."""
        picture = sk.grab_screen()
        sk.save_picture(picture, os.path.join(self.shots, "celebration-%s.png" % name))
        return picture

    def wait_ready(self, ready_hint, skip):
        """Until the lane shows the fetch hint again; `skip` clicks and taps Space the
        delivery ahead."""
        if skip:
            click()
        end = time.monotonic() + 40
        while time.monotonic() < end:
            if differing(hint(sk.grab_screen()), ready_hint, 10) == 0:
                return True
            if skip:
                tap("space")
            time.sleep(0.2)
        return False

    def test_a_strike_springs_its_panel_in_and_takes_it_away(self):
        self.folder.write("VXL.cfg", display_settings(sound=0, resolution=2, depth=1, refresh=7))
        write_hint_stand_ins(self.folder)  # the screen tells the phases of the throw
        shutil.copy(os.path.join(HERE, "strike.saveshot"), self.folder.file("saveshot.000"))
        self.game = start_game(self.folder)
        self.assertTrue(find_window("Kegrush", timeout=30), "no game window")
        self.assertTrue(wait_drawn(timeout=30), "the game drew nothing")
        time.sleep(3.0)
        cursor = Player()
        cursor.click_button(main_button(0))  # Play: the ball page
        time.sleep(3.0)
        cursor.click_button((1, -6))  # Play: the game
        playkit.wait_for_the_ready_lane()
        ready_hint = hint(sk.grab_screen())
        self.assertFalse(panel_shown(self.shot("ready")), "a panel before any delivery")

        # The lane's simulation runs once a ball has been thrown: the saved shot then rolls.
        throw_from_ready()
        time.sleep(AMONG_THE_PINS)
        self.assertTrue(self.wait_ready(ready_hint, skip=True), "the lane never came back ready")
        time.sleep(1.0)

        key("l")
        shown_at = None
        end = time.monotonic() + 30
        next_progress = 0
        replay = []
        while time.monotonic() < end and shown_at is None:
            # Timed from before the grab: on a slow machine a grab takes long enough
            # that the panel has been up for a good part of its time when it returns.
            grabbed_from = time.monotonic()
            picture = sk.grab_screen()
            if panel_shown(picture):
                shown_at = grabbed_from
            elif time.monotonic() > next_progress:
                # One picture a second of the replay, to show what came instead. They
                # are written afterwards: writing one can take longer than the panel stays.
                replay.append(picture)
                next_progress = time.monotonic() + 1.0
            time.sleep(0.1)
        if shown_at is None:
            for n, picture in enumerate(replay):
                sk.save_picture(picture, os.path.join(self.shots, "celebration-replay-%02d.png" % n))
        self.assertIsNotNone(shown_at, "the strike's panel never showed")
        # Sprung in and settled, it stays a while.
        time.sleep(max(0.0, shown_at + 0.6 - time.monotonic()))
        self.assertTrue(panel_shown(self.grab("strike")), "the panel went at once")
        time.sleep(max(0.0, shown_at + 3.0 - time.monotonic()))
        self.assertFalse(panel_shown(self.grab("after")), "the panel is still up three seconds on")
        # The replay's cycle goes on to the ready lane as ever.
        self.assertTrue(self.wait_ready(ready_hint, skip=False), "the lane never came back ready after the strike")
        self.assertEqual(self.game.poll(), None, "the game ended")


if __name__ == "__main__":
    import unittest
    unittest.main()
