"""Spare practice in the real game, with the generated art: the ball page's PRACTICE
tab opens the leave picker, whose first leave is the 10 pin; PLAY starts practice at
it. Two throws, each skipped ahead once the ball is among the pins: after each the
HUD's made/missed line must read differently, and the lane must come back ready with
the 10 pin standing on the deck as before the first throw. Escape then goes back to
the title, whose Quit ends the program. KEGRUSH_SHOTS keeps the screenshots."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamekit import GameFolderTest, close_and_wait, display_settings, find_window, screenshot, start_game, wait_drawn
import playkit
import scenekit as sk
from playkit import click, tap, throw_from_ready, wait_until, write_hint_stand_ins
from playthrough_test import HINT_BOX
from render_delivery_test import hud, ready_view
from render_menus_test import Player, main_button

AMONG_THE_PINS = 4.5  # seconds after the release: the run-up and the roll take about 3
BACK = (6, -6)
# The PRACTICE tab right of BACK, as game/frame_view.h places it (title units).
PRACTICE_TAB = (BACK[0] + 3.5 + 2.05, BACK[1] - 0.975 - 0.65)
# The HUD's "MADE n  MISSED m" line (render/hud.cpp), in HUD units left of the camera.
COUNT_LINE = (hud((-48.5, 57.5, 0)), hud((-48.5 + 28, 55, 0)))

# Where a pin standing on its spot shows on the ready lane: its middle, low to high.
PIN_10 = [sk.project(ready_view(), (18, y, -26)) for y in range(2, 14)]
PIN_7 = [sk.project(ready_view(), (-18, y, -26)) for y in range(2, 14)]
PIN_WHITE = (235, 235, 235)


def pin_shown(picture, spot):
    return sum(1 for x, y in spot if sk.close(picture.at(x, y), PIN_WHITE, 40)) >= len(spot) // 2


def crop(picture, box):
    (x0, y0), (x1, y1) = box
    return [picture.at(x, y) for y in range(y0, y1) for x in range(x0, x1)]


def differing(a, b, tolerance=40):
    return sum(1 for p, q in zip(a, b) if not sk.close(p, q, tolerance))


class PracticeSession(GameFolderTest):
    def setUp(self):
        super().setUp()
        self.shots = os.environ.get("KEGRUSH_SHOTS") or tempfile.mkdtemp(prefix="kegrush-practice-")

    def shot(self, name):
        screenshot(os.path.join(self.shots, "practice-%s.png" % name))

    def hint(self):
        x, y, w, h = HINT_BOX
        picture = sk.grab_screen()
        return [picture.at(x + i * w // 7, y + j * h // 3) for i in range(1, 7) for j in range(1, 3)]

    def throw_and_skip(self, ready_hint):
        throw_from_ready()
        time.sleep(AMONG_THE_PINS)
        click()  # the skip
        is_ready = lambda: all(sk.close(a, b, 10) for a, b in zip(self.hint(), ready_hint))
        end = time.monotonic() + 30
        while time.monotonic() < end and not is_ready():
            tap("space")  # the reaction's own skip
            time.sleep(0.2)
        self.assertTrue(is_ready(), "the lane never came back ready")
        time.sleep(1.0)
        return sk.grab_screen()

    def test_two_throws_at_the_ten_pin(self):
        self.folder.write("VXL.cfg", display_settings(sound=0, resolution=2, depth=1, refresh=7))
        write_hint_stand_ins(self.folder)  # the screen tells the phases of the throw
        self.game = start_game(self.folder)
        window = find_window("Kegrush", timeout=30)
        self.assertTrue(window, "no game window")
        self.assertTrue(wait_drawn(timeout=30), "the game drew nothing")
        time.sleep(3.0)
        cursor = Player()
        cursor.click_button(main_button(0))  # Play: the ball page
        time.sleep(3.0)
        cursor.click_at(*PRACTICE_TAB)
        time.sleep(0.5)
        self.shot("picker")
        cursor.click_button((1, -6))  # Play: practice at the first leave, the 10 pin
        playkit.wait_for_the_ready_lane()
        self.assertTrue(wait_until(lambda: sk.grab_screen() is not None, 1))
        ready_hint = self.hint()
        before = sk.grab_screen()
        self.shot("hud-0")

        self.assertTrue(pin_shown(before, PIN_10), "the 10 pin is not on the deck")
        self.assertFalse(pin_shown(before, PIN_7), "the 7 pin stands in a practice at the 10")
        counts = [crop(before, COUNT_LINE)]
        for n in (1, 2):
            after = self.throw_and_skip(ready_hint)
            self.shot("hud-%d" % n)
            counts.append(crop(after, COUNT_LINE))
            self.assertGreater(differing(counts[-2], counts[-1]), 20, "throw %d: the count did not change" % n)
            self.assertTrue(pin_shown(after, PIN_10), "throw %d: the 10 pin was not set again" % n)
            self.assertFalse(pin_shown(after, PIN_7), "throw %d: a pin outside the leave stands" % n)

        tap("Escape")
        time.sleep(4.0)
        self.shot("title")
        cursor = Player()  # the title puts the cursor back where it starts
        cursor.click_button(main_button(3))  # Quit: only the title has it
        code, _, err = close_and_wait(window, self.game, timeout=30)
        self.game = None
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    import unittest
    unittest.main()
