"""A game of two in the real game, with the generated art: on the ball page the players
count goes to 2 and both names are typed in (Backspace over the default, letters,
Enter); then every delivery is bowled and skipped ahead (a click once the ball is among
the pins, Space through the reaction) until the game-over panel; its click brings the
high-score page, whose STATS tab shows each name's figures: one game, its total on the
chart. Closing the window ends the program. Both names must stand in highscor.nam, each
beside its own sheet's row of highscor.dat, and in players.cfg for the next start.
KEGRUSH_SHOTS keeps the screenshots of the key moments."""
import os
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamekit import GameFolder, close_and_wait, display_settings, find_window, screenshot, start_game, stop_game, wait_drawn
import playkit
import scenekit as sk
from render_menus_test import Player, main_button
from playthrough_test import HINT_BOX, Failure, check
from playkit import click, throw_from_ready, write_hint_stand_ins
from stats_page_test import NEXT_NAME_MIDDLE, TAB_MIDDLE, chart_point, shows_gold

GAME_DIR = os.environ["KEGRUSH_GAME_DIR"]
NAMES = ("ANN", "BOB 2")
MAX_DELIVERIES = 2 * 21
AMONG_THE_PINS = 4.5  # seconds after the release: the run-up and the roll take about 3
# The ball page's players panel, as game/frame_view.h lays it out (title units).
PANEL_TOP = -3.2
MORE_ARROW = (-13 + 5.6 + 1.25 + 1.0 + 0.5, PANEL_TOP - 0.5)


def name_row(player):
    return (-13 + 1.4 + 1.0, PANEL_TOP - 1.4 * (player + 1) - 0.5)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "keydown", name], check=True)
        time.sleep(0.06)
        subprocess.run(["xdotool", "keyup", name], check=True)
        time.sleep(0.06)


def type_name(player, cursor, name):
    cursor.click_at(*name_row(player))
    key(*["BackSpace"] * 8)
    key(*["space" if c == " " else c.lower() for c in name])
    key("Return")






class Shots:
    def __init__(self, folder):
        self.folder = folder

    def take(self, name):
        path = os.path.join(self.folder, "two-players-%s.png" % name)
        screenshot(path)
        return path


def hint_pixels():
    """The fetch hint's box, sampled straight from the X server (a screenshot through a
    file takes too long to ask once a Space tap)."""
    x, y, w, h = HINT_BOX
    picture = sk.grab_screen()
    return [picture.at(x + i * w // 7, y + j * h // 3) for i in range(1, 7) for j in range(1, 3)]


def wait_ready(is_ready, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end and not is_ready():
        key("space")  # the reaction's own skip
        time.sleep(0.2)


def click_again(shots, is_ready, deliveries):
    """On a machine loaded past what the game's tick can keep up with, the scripted
    clicks run ahead of the game and one of the meters' clicks can land while the
    fetch is still on, where the game ignores it: the ball then stays in the hand with a
    meter running. A player clicks again; so does this, a few times, and says so."""
    shots.take("lost-click-%d" % deliveries)
    for extra in range(1, 5):
        click()
        wait_ready(is_ready, 12)
        if is_ready():
            print("delivery %d: a click was lost, %d more made it go" % (deliveries, extra), flush=True)
            time.sleep(0.8)
            return True
    return False


def play_game(shots):
    """Every delivery skipped ahead until the lane stays away: the game-over panel.
    Returns the number of deliveries."""
    ready = hint_pixels()
    is_ready = lambda: all(sk.close(a, b, 10) for a, b in zip(hint_pixels(), ready))
    deliveries = 0
    while True:
        check(deliveries < MAX_DELIVERIES, "%d deliveries and no game over" % deliveries)
        throw_from_ready()
        deliveries += 1
        time.sleep(AMONG_THE_PINS)
        click()  # the skip
        wait_ready(is_ready, 30)
        if not is_ready() and deliveries < 2 * 11 and click_again(shots, is_ready, deliveries):
            continue
        if not is_ready():
            check(deliveries >= 2 * 11, "the lane never came back after delivery %d" % deliveries)
            return deliveries
        print("delivery %d skipped" % deliveries, flush=True)
        if deliveries in (2, 3):
            shots.take("hud-%d" % deliveries)
        time.sleep(0.8)


def name_figures(stats, name):
    """A name's games and its last game's total in stats.dat: after the header, 94 bytes
    a name (12 of name, 15 counts, then the recent totals' count and ten totals)."""
    for at in range(8, len(stats), 94):
        if stats[at:at + 12].rstrip(b"\0") == name.encode():
            games = struct.unpack_from("<i", stats, at + 12)[0]
            count = struct.unpack_from("<h", stats, at + 72)[0]
            return games, struct.unpack_from("<h", stats, at + 74 + 2 * (count - 1))[0]
    raise Failure("%s is not in stats.dat" % name)


def high_score_rows(data):
    return [struct.unpack_from("<21h10h", data, e * 62)[21:] for e in range(5)]


def main():
    folder = GameFolder(GAME_DIR)
    shots = Shots(os.environ.get("KEGRUSH_SHOTS") or tempfile.mkdtemp(prefix="kegrush-two-players-"))
    game = None
    try:
        folder.write("VXL.cfg", display_settings(sound=0, resolution=2, depth=1, refresh=7))
        write_hint_stand_ins(folder)  # the screen tells the phases of the throw
        game = start_game(folder)
        window = find_window("Kegrush", timeout=30)
        check(window, "no game window")
        check(wait_drawn(timeout=30), "the game drew nothing")
        time.sleep(3.0)
        cursor = Player()
        cursor.click_button(main_button(0))  # Play: the ball page
        time.sleep(3.0)
        cursor.click_at(*MORE_ARROW)
        for player, name in enumerate(NAMES):
            type_name(player, cursor, name)
        time.sleep(0.5)
        shots.take("ball-page")
        cursor.click_button((1, -6))  # Play: the game
        playkit.wait_for_the_ready_lane()
        deliveries = play_game(shots)
        print("game over after %d deliveries" % deliveries, flush=True)
        time.sleep(2.0)
        shots.take("game-over")
        click()  # on to the high scores
        time.sleep(5.0)
        shots.take("high-scores")
        # The figures side opens on the last to bowl; the arrow steps to the other name.
        cursor = Player()  # the title puts the cursor back where a new Player starts
        cursor.click_at(*TAB_MIDDLE)
        time.sleep(1.0)
        stats_pages = {NAMES[1]: sk.Picture(shots.take("stats-%d" % 2))}
        cursor.click_at(*NEXT_NAME_MIDDLE)
        time.sleep(0.5)
        stats_pages[NAMES[0]] = sk.Picture(shots.take("stats-%d" % 1))
        check(game.poll() is None, "the game ended at the game-over click")
        code, _, err = close_and_wait(window, game)
        game = None
        check(code == 0, "exit code %s: %s" % (code, err))

        names = folder.read("highscor.nam")
        row_names = [names[12 * r:12 * r + 12].rstrip(b"\0").decode() for r in range(5)]
        print("high-score names: %s" % row_names, flush=True)
        for name in NAMES:
            check(name in row_names, "%s is not in the high scores' names: %s" % (name, row_names))
        totals = [t[9] for t in high_score_rows(folder.read("highscor.dat"))]
        for name in NAMES:
            row = row_names.index(name)
            check(totals[row] > 0, "%s's row holds no finished game: %s" % (name, totals))
        # The finished game went into both names' statistics, and each name's page shows
        # it: one game, so one point on the chart, at the game's total.
        stats = folder.read("stats.dat")
        for name in NAMES:
            check(name.encode() in stats, "%s has no figures in stats.dat" % name)
            games, total = name_figures(stats, name)
            check(games == 1, "%s has %d games in stats.dat" % (name, games))
            page = stats_pages[name]
            check(shows_gold(page, chart_point(0, total)), "%s's page has no point at %d" % (name, total))
            check(not any(shows_gold(page, chart_point(1, t)) for t in range(10, 300, 10)),
                  "%s's page has a second game" % name)
        players = folder.read("players.cfg")
        check(players[:2] == b"\x02\x00", "players.cfg does not keep the two players")
        for i, name in enumerate(NAMES):
            row = players[2 + 14 * i:2 + 14 * i + 12]
            check(row.rstrip(b"\0") == name.encode(), "players.cfg row %d is %r, not %s" % (i, row, name))
        return 0
    except Failure as error:
        print("FAIL:", error)
        return 1
    finally:
        if game is not None:
            print(stop_game(game))
        folder.remove()


if __name__ == "__main__":
    sys.exit(main())
