"""The real game in a real window with a stats.dat of two names: the high-score page's
STATS tab turns it to the figures of the last name to bowl, with its last games on a
chart; the arrows step to the other name; a stats.dat written by two whole games of the
game's own code (kegrush-sim game --stats) shows both; a damaged stats.dat is set aside
at start-up and the game runs on. Pixels are checked where the page puts the chart's
points and its panel."""
import json
import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from gamekit import GameFolderTest, display_settings, find_window, screenshot, start_game, wait_drawn  # noqa: E402
from render_menus_test import Player, main_button  # noqa: E402
import scenekit as sk  # noqa: E402

GOLD = (240, 162, 30)
# Where the page puts things (game/frame_view.h, render/stats_page.cpp), title units.
TAB_MIDDLE = (10 - 4.0 + 1.75, -6.75 - 0.975 - 0.65)
NEXT_NAME_MIDDLE = (12.0 + 0.625, 5.1 - 0.625)
CHART_LEFT, CHART_RIGHT, CHART_TOP, CHART_BOTTOM = 8.9, 13.0, 2.9, -2.9
PANEL_SPOT = (4.0, -5.6)  # inside the panel, below the figures


def entry(name, totals, gutter_balls, practice=(0, 0, 0, 0)):
    """One name's 94 bytes, with figures any such games could give (the game refuses
    a file with others)."""
    n = len(totals)
    counts = [n, sum(totals), max(totals), 3 * n, 11 * n, 88 * n, 6 * n, 4 * n, n, 0, gutter_balls] + list(practice)
    recent = list(totals[-10:]) + [0] * (10 - len(totals[-10:]))
    return name.encode().ljust(12, b"\0") + struct.pack("<15i", *counts) + struct.pack("<h10h", len(totals[-10:]), *recent)


def stats_file(entries):
    return b"KGST" + struct.pack("<HH", 1, len(entries)) + b"".join(entries)


def chart_point(i, total):
    step = (CHART_RIGHT - CHART_LEFT - 0.6) / 9
    return CHART_LEFT + 0.3 + step * i, CHART_BOTTOM + total / 300 * (CHART_TOP - CHART_BOTTOM)


def shows_gold(picture, point):
    return sk.close(picture.at(*sk.project(sk.title_view(), (point[0], point[1], 0))), GOLD, 40)


class StatsPage(GameFolderTest):
    def start(self):
        self.folder.write("VXL.cfg", display_settings(sound=0, resolution=2, depth=1, refresh=7))
        self.game = start_game(self.folder)
        self.assertTrue(find_window("Kegrush"), "no game window")
        self.assertTrue(wait_drawn(), "nothing was drawn")
        time.sleep(2.5)  # the fade from black and the buttons' slide in

    def shot(self, name):
        path = os.path.join(os.environ.get("KEGRUSH_SHOTS") or tempfile.mkdtemp(), "e2e-stats-%s.png" % name)
        screenshot(path)
        return sk.Picture(path)

    def test_the_tab_shows_each_names_figures_and_last_games(self):
        # BOB bowled last, so the page opens on his two games.
        self.folder.write("stats.dat", stats_file([entry("ACE", [90, 180, 270], 4, (5, 3, 2, 1)), entry("BOB", [60, 240], 7)]))
        self.start()
        player = Player()
        player.click_button(main_button(1))
        time.sleep(3.0)
        table = self.shot("table")
        self.assertFalse(shows_gold(table, chart_point(1, 240)), "a chart on the table side")

        player.click_at(*TAB_MIDDLE)
        time.sleep(1.0)
        bob = self.shot("bob")
        for i, total in enumerate([60, 240]):
            self.assertTrue(shows_gold(bob, chart_point(i, total)), "BOB's game %d (%d) is not on the chart" % (i + 1, total))
        self.assertFalse(shows_gold(bob, chart_point(2, 270)), "a third point for BOB")
        ink = bob.at(*sk.project(sk.title_view(), (PANEL_SPOT[0], PANEL_SPOT[1], 0)))
        self.assertTrue(ink[2] > ink[0] and sum(ink) < 200, "no panel under the figures: %s" % (ink,))

        player.click_at(*NEXT_NAME_MIDDLE)
        time.sleep(0.5)
        ace = self.shot("ace")
        for i, total in enumerate([90, 180, 270]):
            self.assertTrue(shows_gold(ace, chart_point(i, total)), "ACE's game %d (%d) is not on the chart" % (i + 1, total))
        self.assertFalse(shows_gold(ace, chart_point(1, 240)), "BOB's chart is still shown")

        player.click_at(*TAB_MIDDLE)
        time.sleep(0.5)
        self.assertFalse(shows_gold(self.shot("table-again"), chart_point(2, 270)), "the tab did not turn back")
        self.assertIsNone(self.game.poll(), "the game ended")

    def test_two_games_of_the_real_game_code_show_as_two_points(self):
        # kegrush-sim plays each game through the game's own tick and adds it to the file
        # with the game's own rule, as the game does at game over.
        totals = []
        for seed in (1, 2):
            run = subprocess.run([os.environ["KEGRUSH_SIM"], "game", "--seed", str(seed), "--stats",
                                  self.folder.file("stats.dat")], capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stderr)
            totals.append(json.loads(run.stdout.splitlines()[-1])["frameTotals"][9])
        self.start()
        player = Player()
        player.click_button(main_button(1))
        time.sleep(3.0)
        player.click_at(*TAB_MIDDLE)
        time.sleep(1.0)
        page = self.shot("two-games")
        for i, total in enumerate(totals):
            self.assertTrue(shows_gold(page, chart_point(i, total)), "game %d (%d) is not on the chart" % (i + 1, total))
        # Two games, so nothing where a third would stand.
        self.assertFalse(any(shows_gold(page, chart_point(2, t)) for t in range(10, 300, 10)), "a third game")
        self.assertIsNone(self.game.poll(), "the game ended")

    def test_a_damaged_file_is_set_aside_and_the_page_starts_empty(self):
        damaged = stats_file([entry("ACE", [90], 0)])[:-5]
        self.folder.write("stats.dat", damaged)
        self.start()
        player = Player()
        player.click_button(main_button(1))
        time.sleep(3.0)
        player.click_at(*TAB_MIDDLE)
        time.sleep(1.0)
        empty = self.shot("empty")
        self.assertIsNone(self.game.poll(), "the game ended on a damaged stats.dat")
        self.assertFalse(shows_gold(empty, chart_point(0, 90)), "figures from a damaged file")
        self.assertEqual(self.folder.read("stats.dat.damaged"), damaged)


if __name__ == "__main__":
    unittest.main()
