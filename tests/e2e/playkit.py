"""Driving the real game through a delivery with xdotool: the menu cursor and the
ball follow relative mouse motion, 0.05 screen units a pixel on the title screen.
The menus are told from screenshots: their buttons are stand-in squares of one
colour each (write_menu_stand_ins), so the tests wait for a menu at rest out of any
fade instead of sleeping, and tap a key again when the screen shows the game never
saw it."""
import os
import subprocess
import time

import scenekit as sk
from render_menus_test import BUTTON_PICTURES, main_button

CURSOR_PER_PIXEL = 0.05
TITLE_CURSOR = (10.0, -8.0)       # where the title screen puts the cursor
MAIN_PLAY = (-1.5, 1.2)            # the middle of the main menu's Play button
BALL_PAGE_PLAY = (2.6, -7.6)       # the middle of the ball page's Play button


def write_menu_stand_ins(folder):
    """The menu buttons as one-colour squares (Play and Quit of known colours) and no
    title overlay in front of them."""
    folder.write("data/Button_Play.ms3d", sk.upright(0, -3.25, 3.25, 0, texture=b"Button_Play.bmp"))
    folder.write("data/TitleScreenOverlay.ms3d", sk.upright(0, 0, 0, 0))
    for name in ("Button_Play", "Button_Quit"):
        folder.write("data/%s.bmp" % name, sk.solid_bmp(BUTTON_PICTURES[name]))


def button_marks(corner, name):
    """Two pixels of a button's square, lower left and upper right (away from a cursor
    on its middle), and the colour they show at rest: both show it only once the button
    is within a small part of its side of its place."""
    colour = BUTTON_PICTURES[name]
    return [(sk.project(sk.title_view(), (corner[0] + dx, corner[1] + dy, 0)), colour)
            for dx, dy in ((0.8, -2.4), (2.4, -0.8))]


MAIN_MENU = button_marks(main_button(0), "Button_Play") + button_marks(main_button(3), "Button_Quit")
BALL_PAGE = button_marks((1, -6), "Button_Play")


def running(game):
    return lambda: game is None or game.poll() is None


def ended(game):
    return "" if running(game)() else " (the game ended, exit code %s)" % game.returncode


def wait_at_rest(marks, speed, what, game=None):
    """Waits for a menu at rest, in full colour: its slide and any fade are over."""
    assert sk.wait_screen(marks, True, 60 * speed, hold=0.5 * speed, running=running(game)), \
        "%s never came to rest%s" % (what, ended(game))


def tap_until_gone(name, marks, speed, what):
    """Taps a key until the screen stops showing the marks. A tap can fall between two
    of the game's frames under load and go unseen: it is tapped again once the screen
    has shown for a long while that nothing happened, as a player would. (Holding the
    key until the change shows is no answer: a slow frame can show it only after the
    next screen has seen the key still down.)"""
    for _ in range(3):
        key(name)
        if sk.wait_screen(marks, False, 10 * speed):
            return
    raise AssertionError("%s: %s never took it away" % (what, name))


def quit_from_title(speed=1.0, game=None):
    """Escape on the title's main menu, once it is at rest: Quit through the menu's slide
    and the fade."""
    wait_at_rest(MAIN_MENU, speed, "the title's main menu", game)
    tap_until_gone("Escape", MAIN_MENU, speed, "the title's main menu")


def move_relative(dx, dy):
    subprocess.run(["xdotool", "mousemove_relative", "--", str(int(dx)), str(int(dy))], check=False)


def move_cursor(start, target):
    """Moves the title screen's cursor from start to target (screen units, y up)."""
    move_relative((target[0] - start[0]) / CURSOR_PER_PIXEL, -(target[1] - start[1]) / CURSOR_PER_PIXEL)
    return target


def click():
    subprocess.run(["xdotool", "mousedown", "1"], check=False)
    time.sleep(0.08)
    subprocess.run(["xdotool", "mouseup", "1"], check=False)


def key(name):
    subprocess.run(["xdotool", "keydown", name], check=False)
    time.sleep(0.15)
    subprocess.run(["xdotool", "keyup", name], check=False)


def tap(name, hold=0.05):
    """A short key press, as a player taps Space to skip ahead."""
    subprocess.run(["xdotool", "keydown", name], check=False)
    time.sleep(hold)
    subprocess.run(["xdotool", "keyup", name], check=False)


def wait_until(condition, timeout, poll=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(poll)
    return False


def throw_from_ready():
    """From the ready lane: the fetch, the positioning, the aim, power and spin meters;
    returns at the release click."""
    click()  # the fetch
    time.sleep(2.5)
    move_relative(-10, 0)
    time.sleep(0.8)
    for pause in (0.5, 0.45, 0.3):
        click()
        time.sleep(pause)
    click()  # the release


def start_a_game(speed=1.0, game=None):
    """From a freshly started game's title: Play, then Play on the ball page, each once
    its menu is at rest. `speed` stretches the waits for slow builds (sanitizers)."""
    wait_at_rest(MAIN_MENU, speed, "the title's main menu", game)
    cursor = move_cursor(TITLE_CURSOR, MAIN_PLAY)
    time.sleep(0.2)
    click()  # clicks are latched: one the tick has not yet sampled is not lost
    wait_at_rest(BALL_PAGE, speed, "the ball page", game)
    move_cursor(cursor, BALL_PAGE_PLAY)
    time.sleep(0.2)
    click()


def bowl(speed=1.0):
    """The fetch click, then the aim, power and spin meters stopped one after another."""
    click()
    time.sleep(3.0 * speed)  # the fetch animation
    for _ in range(3):
        click()
        time.sleep(0.7 * speed)


def wait_for_file(path, size, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if os.path.exists(path) and os.path.getsize(path) == size:
            return True
        time.sleep(0.3)
    return False
