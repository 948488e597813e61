"""The real game in a real window, driven like a player with relative mouse moves and
clicks: the title screen's main menu; Options, a new house size and music volume,
Back; Play, a ball chosen with the arrows, Play into the game; Escape back to the title
and Quit, which writes user.cfg with the new values. Every button is a stand-in quad
whose picture is one colour of its own, so each screenshot is checked at the places
the menus put the buttons."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402
from gamekit import GameFolder, close_and_wait, display_settings, find_window, screenshot, start_game, wait_drawn, wait_exit
import scenekit as sk

BUTTON_PICTURES = {
    "Button_Play": (230, 40, 40), "Button_HighScores": (40, 230, 40), "Button_Options": (40, 40, 230),
    "Button_Quit": (230, 230, 40), "Button_Back": (230, 40, 230), "Button_LeftArrow": (40, 230, 230),
    "Button_RightArrow": (160, 100, 20),
}
for n in range(5):
    BUTTON_PICTURES["Button_HouseSize%d" % n] = (100 + 30 * n, 20, 60)
for n in range(6):
    BUTTON_PICTURES["Button_MusicVolume%d" % n] = (20, 100 + 25 * n, 160)
BALLS = [(220, 30, 30), (30, 220, 30), (30, 30, 220)]
BACKGROUND = (64, 64, 77)
MAIN = ["Button_Play", "Button_HighScores", "Button_Options", "Button_Quit"]
ARC_SHOWN = (5.425, 6.725, 7.9, 9.0)
CURSOR_PER_PIXEL = 0.15 / 3


def main_button(i):
    a = ARC_SHOWN[i]
    return 14 - 26 * math.sin(0.05 * math.pi * (10 - a)), 15 * math.sin(0.05 * math.pi * a) - 8.5


def prepare(folder):
    folder.write("data/Button_Play.ms3d", sk.upright(0, -3.25, 3.25, 0, texture=b"Button_Play.bmp"))
    for name, rgb in BUTTON_PICTURES.items():
        folder.write("data/%s.bmp" % name, sk.solid_bmp(rgb))
    folder.write("data/MouseCursor.ms3d", sk.upright(0, -0.6, 0.6, 0, (1, 1, 1), z=0.2))
    folder.write("data/TitleScreenScroller.ms3d", sk.upright(-16, -16, 0, 16, (0.25, 0.25, 0.3), z=-1))
    for name in ("TitleScreenOverlay", "Pin", "SelectBall"):
        folder.write("data/%s.ms3d" % name, sk.upright(0, 0, 0, 0))
    for name in os.listdir(folder.file("data")):
        if name.lower().startswith("ball0") and name.lower().endswith(".bmp"):
            os.remove(folder.file("data/" + name))
    for i, rgb in enumerate(BALLS):
        folder.write("data/ball%04d.bmp" % i, sk.solid_bmp(rgb))
    folder.write("VXL.cfg", display_settings(sound=0, resolution=2, depth=1, refresh=7))


class Player:
    """Moves the game's cursor by relative mouse motion: 20 pixels to a title unit."""

    def __init__(self):
        self.x, self.y = 10.0, -8.0

    def move_to(self, x, y):
        dx = int(round((x - self.x) / CURSOR_PER_PIXEL))
        dy = int(round((self.y - y) / CURSOR_PER_PIXEL))
        subprocess.run(["xdotool", "mousemove_relative", "--", str(dx), str(dy)], check=True)
        self.x += dx * CURSOR_PER_PIXEL
        self.y -= dy * CURSOR_PER_PIXEL
        time.sleep(0.25)

    def click_at(self, x, y):
        self.move_to(x, y)
        subprocess.run(["xdotool", "click", "1"], check=True)
        time.sleep(0.3)

    def click_button(self, corner):
        self.click_at(corner[0] + 1.6, corner[1] - 1.6)


class Checks(gamekit.Checks):
    def __init__(self, shots):
        super().__init__()
        self.shots = shots

    def shot(self, name):
        path = os.path.join(self.shots, "e2e-menus-%s.png" % name)
        screenshot(path)
        return sk.Picture(path)

    def button(self, picture, corner, name, where):
        """The button's picture fills its square (looked at away from the cursor)."""
        p = sk.project(sk.title_view(), (corner[0] + 2.6, corner[1] - 2.6, 0))
        got = picture.at(*p)
        self.check(sk.close(got, BUTTON_PICTURES[name], 6),
                   "%s: %s at %s shows %s, not %s" % (where, name, p, got, BUTTON_PICTURES[name]))

    def grown(self, picture, corner, name, expected, where):
        """Only a hovered button reaches past the right edge of its square."""
        p = sk.project(sk.title_view(), (corner[0] + 3.45, corner[1] - 1.2, 0))
        shows = sk.close(picture.at(*p), BUTTON_PICTURES[name], 6)
        self.check(shows == expected, "%s: %s %s grown" % (where, name, "is not" if expected else "is"))

    def ball(self, picture, centre, index, where):
        """The ball preview shows the chosen design: its colour's channel leads."""
        votes = 0
        for dx, dy in ((-1.5, 0), (0, -1.5), (1.5, 1), (-1, 1.5), (0, 0)):
            pixel = picture.at(*sk.project(sk.title_view(), (centre[0] + dx, centre[1] + dy, 0)))
            votes += max(range(3), key=lambda c: pixel[c]) == BALLS[index].index(max(BALLS[index]))
        self.check(votes >= 3, "%s: the ball preview does not show design %d" % (where, index))


def hold_key(key):
    """Held long enough for the tick to see it (held keys do not repeat under Xvfb)."""
    subprocess.run(["xdotool", "keydown", key], check=True)
    time.sleep(0.2)
    subprocess.run(["xdotool", "keyup", key], check=True)


def main():
    folder = GameFolder(os.environ["KEGRUSH_GAME_DIR"])
    shots = os.environ.get("KEGRUSH_SHOTS") or tempfile.mkdtemp()
    checks = Checks(shots)
    game = None
    try:
        prepare(folder)
        game = start_game(folder)
        window = find_window("Kegrush")
        assert window, "no game window"
        assert wait_drawn(), "nothing was drawn"
        time.sleep(2.5)  # the fade from black and the buttons' slide in
        player = Player()

        # The main menu on its arc; the button under the cursor grows.
        player.move_to(main_button(2)[0] + 1, main_button(2)[1] - 1)
        time.sleep(0.4)
        title = checks.shot("title")
        for i, name in enumerate(MAIN):
            checks.button(title, main_button(i), name, "title")
            checks.grown(title, main_button(i), name, i == 2, "title")
        if not sk.close(title.at(*sk.project(sk.title_view(), (-10, -8, 0))), BACKGROUND, 4):
            checks.failures.append("title: no background at the lower left")

        # Options: the house size and the music volume step up, each click shows the next picture.
        player.click_button(main_button(2))
        time.sleep(3.0)
        options = checks.shot("options")
        back, house, volume = (10, -6.75), (10, -2.75), (10, 1.25)
        checks.button(options, back, "Button_Back", "options")
        checks.button(options, house, "Button_HouseSize1", "options")
        checks.button(options, volume, "Button_MusicVolume2", "options")
        player.click_button(house)
        player.click_button(volume)
        player.move_to(back[0] + 1.6, back[1] - 1.6)
        time.sleep(0.3)
        changed = checks.shot("options-changed")
        checks.button(changed, house, "Button_HouseSize2", "options after the clicks")
        checks.button(changed, volume, "Button_MusicVolume3", "options after the clicks")

        # Back: the page leaves and the main menu returns.
        player.click_button(back)
        time.sleep(3.0)
        again = checks.shot("title-again")
        for i, name in enumerate(MAIN):
            checks.button(again, main_button(i), name, "title after Back")

        # Play: the ball page; the arrows step through the designs.
        player.click_button(main_button(0))
        time.sleep(3.5)
        page = checks.shot("ball-page")
        play, page_back, left, right, preview = (1, -6), (6, -6), (-3, 0.5), (10, 0.5), (5, -1)
        checks.button(page, play, "Button_Play", "ball page")
        checks.button(page, page_back, "Button_Back", "ball page")
        checks.button(page, left, "Button_LeftArrow", "ball page")
        checks.button(page, right, "Button_RightArrow", "ball page")
        checks.ball(page, preview, 0, "ball page")
        player.click_button(right)
        player.click_button(right)
        player.click_button(left)
        player.move_to(play[0] + 1.6, play[1] - 1.6)
        time.sleep(0.3)
        checks.ball(checks.shot("ball-chosen"), preview, 1, "ball page after the arrows")

        # Play: the page leaves, the screen fades and the game shows its lane.
        player.click_button(play)
        time.sleep(4.5)
        lane = checks.shot("game")
        if lane.at(*sk.project(sk.title_view(), (-10, -8, 0))) == lane.at(*sk.project(sk.title_view(), (10, 5, 0))):
            checks.failures.append("game: the picture is flat")
        if sk.close(lane.at(WIDTH // 2, HEIGHT - 40), BACKGROUND, 4):
            checks.failures.append("game: still the title background")

        # Escape returns to the title, where Quit ends the program.
        hold_key("Escape")
        time.sleep(4.0)
        player = Player()
        checks.button(checks.shot("title-from-game"), main_button(3), "Button_Quit", "title after the game")
        player.click_button(main_button(3))
        code, out, err = wait_exit(game, timeout=15.0, kill=False)
        if code is None:
            checks.failures.append("Quit did not end the game")
            code, out, err = close_and_wait(window, game)
        game = None
        if code != 0:
            checks.failures.append("exit code %s: %s" % (code, err))
        house_size, music_volume, ball_choice = struct.unpack("<3h", folder.read("user.cfg"))
        if (house_size, music_volume, ball_choice) != (2, 3, 1):
            checks.failures.append("user.cfg holds %s" % ((house_size, music_volume, ball_choice),))
    finally:
        if game is not None:
            print(gamekit.stop_game(game))
        folder.remove()
    return checks.report()


WIDTH, HEIGHT = sk.WIDTH, sk.HEIGHT

if __name__ == "__main__":
    sys.exit(main())
