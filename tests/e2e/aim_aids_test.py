"""The real game in a real window, played like a player: on the options page a right
click steps the house size down (wrapping from 0 to 4) and a left click up again; in
the game, while lining up, the board ruler under the lane lights the ball's board and
follows the mouse as the ball slides across the approach. The menu buttons are
stand-in pictures of one colour per value; the lane, the bowler and the HUD keep the
generated art."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402
from gamekit import GameFolder, close_and_wait, display_settings, find_window, screenshot, start_game, wait_drawn
import playkit
import scenekit as sk
from render_menus_test import BUTTON_PICTURES, Player, main_button

WHITE = (255, 255, 255)
RULER_PITCH = 1.4  # HUD units a board; board 20 under the camera, board 1 to the right
RULER_Y = -10.3    # the middle of the ruler's row of boards
HOUSE, BACK = (10, -2.75), (10, -6.75)


def prepare(folder):
    folder.write("data/Button_Play.ms3d", sk.upright(0, -3.25, 3.25, 0, texture=b"Button_Play.bmp"))
    folder.write("data/TitleScreenOverlay.ms3d", sk.upright(0, 0, 0, 0))
    for name, rgb in BUTTON_PICTURES.items():
        folder.write("data/%s.bmp" % name, sk.solid_bmp(rgb))
    playkit.write_hint_stand_ins(folder)  # the screen tells the phases of the throw
    folder.write("VXL.cfg", display_settings(sound=0, resolution=2, depth=1, refresh=7))


def board_pixel_x(board):
    return sk.project(sk.hud_view(0), ((20 - board) * RULER_PITCH, RULER_Y, 0))[0]


def lit_board(picture):
    """The board the ruler lights (its white tick), or None when there is no ruler."""
    row = sk.project(sk.hud_view(0), (0, RULER_Y, 0))[1]
    left, right = board_pixel_x(39) - 8, board_pixel_x(1) + 8
    white = picture.find(WHITE, (left, row - 2, right, row + 2), tolerance=10)
    if len(white) < 6:
        return None
    x = sk.centroid(white)[0]
    return min(range(1, 40), key=lambda b: abs(board_pixel_x(b) - x))


def label_pixels(picture):
    """The ruler's upper part, where the board's number stands."""
    top = sk.project(sk.hud_view(0), (0, -4.6, 0))[1]
    bottom = sk.project(sk.hud_view(0), (0, -7.2, 0))[1]
    return [picture.at(x, y) for y in range(top, bottom, 2)
            for x in range(board_pixel_x(39), board_pixel_x(1), 2)]


class Run(gamekit.Checks):
    def __init__(self, shots):
        super().__init__()
        self.shots = shots

    def shot(self, name):
        path = os.path.join(self.shots, "e2e-aim-%s.png" % name)
        screenshot(path)
        return sk.Picture(path)

    def house_button(self, picture, size, where):
        p = sk.project(sk.title_view(), (HOUSE[0] + 2.6, HOUSE[1] - 2.6, 0))
        got = picture.at(*p)
        expected = BUTTON_PICTURES["Button_HouseSize%d" % size]
        return self.check(sk.close(got, expected, 6), "%s: the house size button shows %s, not size %d" % (where, got, size))


def click_with(button):
    subprocess.run(["xdotool", "click", str(button)], check=True)
    time.sleep(0.4)


def slide_ball(pixels):
    """Mouse motion in small steps, as a hand makes it; the ball glides on a little."""
    step = 10 if pixels > 0 else -10
    for _ in range(abs(pixels) // 10):
        subprocess.run(["xdotool", "mousemove_relative", "--", str(step), "0"], check=True)
        time.sleep(0.05)
    time.sleep(2.0)


def options_both_ways(run, player):
    player.click_button(main_button(2))
    time.sleep(3.0)
    run.house_button(run.shot("options"), 1, "options")
    player.move_to(HOUSE[0] + 1.6, HOUSE[1] - 1.6)
    for size in (0, 4):
        click_with(3)
        run.house_button(run.shot("options-down-%d" % size), size, "after a right click")
    click_with(1)
    run.house_button(run.shot("options-up"), 0, "after a left click")
    player.click_button(BACK)
    time.sleep(3.0)


def press(player, corner, marks, what):
    """A menu button pressed once its menu is at rest, clicked again if nothing came of it."""
    playkit.wait_at_rest(marks, 1.0, what)
    player.move_to(corner[0] + 1.6, corner[1] - 1.6)
    playkit.click_until_gone(marks, 1.0, what)


def lining_up(run, player):
    press(player, main_button(0), playkit.MAIN_MENU, "Play on the title")
    press(player, (1, -6), playkit.BALL_PAGE, "Play on the ball page")
    playkit.wait_for_the_ready_lane()
    ready = run.shot("ready")
    run.check(lit_board(ready) is None, "waiting for the fetch: a board ruler already")
    playkit.click_to_hint({2}, "the fetch", 30)
    time.sleep(1.0)  # the ruler lights up as the ball is set down

    first = run.shot("lining-up")
    start = lit_board(first)
    if not run.check(start is not None, "lining up: no lit board on the ruler"):
        return
    # The fetch leaves the ball at the lane's right-hand edge: board 1.
    run.check(start == 1, "lining up: board %d lit, the ball's is 1" % start)
    slide_ball(-60)
    left = run.shot("lining-up-left")
    moved = lit_board(left)
    run.check(moved is not None and moved > start + 4,
              "mouse to the left: board %s lit, not well left of %d" % (moved, start))
    run.check(label_pixels(first) != label_pixels(left), "mouse to the left: the board's number did not change")
    slide_ball(30)
    back = lit_board(run.shot("lining-up-right"))
    run.check(back is not None and moved is not None and back < moved - 2,
              "mouse to the right: board %s lit, not right of %s" % (back, moved))

    playkit.click_to_hint({3}, "aiming")  # the ruler goes
    time.sleep(0.3)
    run.check(lit_board(run.shot("aiming")) is None, "aiming: the board ruler still shows")


def main():
    folder = GameFolder(os.environ["KEGRUSH_GAME_DIR"])
    run = Run(os.environ.get("KEGRUSH_SHOTS") or tempfile.mkdtemp())
    game = None
    try:
        prepare(folder)
        game = start_game(folder)
        window = find_window("Kegrush")
        assert window, "no game window"
        assert wait_drawn(), "nothing was drawn"
        time.sleep(2.5)
        player = Player()
        options_both_ways(run, player)
        lining_up(run, player)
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
