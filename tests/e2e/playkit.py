"""Driving the real game through a delivery with xdotool: the menu cursor and the
ball follow relative mouse motion, 0.05 screen units a pixel on the title screen.
The menus and the phases of a delivery are told from screenshots: the menu buttons
and the mouse instructions are stand-ins of one colour each (write_menu_stand_ins,
write_hint_stand_ins), so the tests wait for what the screen shows instead of
sleeping, and click or tap again when the screen shows the game never saw it. A
busy machine can hold a phase back by seconds; a fixed wait then clicks into the
wrong one."""
import os
import subprocess
import time

import scenekit as sk
from render_menus_test import BUTTON_PICTURES, main_button

CURSOR_PER_PIXEL = 0.05
# The mouse instructions: 1 fetch, 2 positioning, 3 aim, 4 power, 5 spin.
HINTS = {n: (40 * n, 200, 255 - 40 * n) for n in range(1, 6)}
TITLE_CURSOR = (10.0, -8.0)       # where the title screen puts the cursor
MAIN_PLAY = (-1.5, 1.2)            # the middle of the main menu's Play button
BALL_PAGE_PLAY = (2.6, -7.6)       # the middle of the ball page's Play button


def hud(point):
    """A point of the HUD, which stands in the camera's look-at space: its place on the
    screen does not depend on where the camera is."""
    return sk.project(sk.hud_view(0), point)


HINT_AT = hud((32.5 + 4.875, -8.5, 0))  # the instruction's top part: the rest is below the screen


def write_hint_stand_ins(folder):
    for n, rgb in HINTS.items():
        folder.write("data/MouseGraphic_Inst%d.bmp" % n, sk.solid_bmp(rgb))


def hint_shown(picture=None):
    """The instruction on the screen (1 to 5), or None: the lane is not waiting for a click."""
    got = (picture or sk.grab_screen()).at(*HINT_AT)
    for n, rgb in HINTS.items():
        if sk.close(got, rgb, 8):
            return n
    return None


def wait_hint(wanted, timeout, what, speed=1.0):
    """Waits until the screen shows one of the instructions in `wanted` (None for
    none) and returns it; fails with the instructions seen meanwhile."""
    end = time.monotonic() + timeout * speed
    seen = []
    while True:
        n = hint_shown()
        if n in wanted:
            return n
        if not seen or seen[-1] != n:
            seen.append(n)
        if time.monotonic() > end:
            raise AssertionError("%s: instruction %s never shown (saw %s)" % (what, sorted(wanted, key=str), seen))
        time.sleep(0.1)


def click_to_hint(wanted, what, timeout=10, speed=1.0):
    """A click, then a wait for the instruction it leads to. A click the game never saw
    leaves the instruction as it was for the whole wait: it is clicked again, as a
    player would."""
    before = hint_shown()
    for _ in range(3):
        click()
        try:
            return wait_hint(wanted, timeout, what, speed)
        except AssertionError:
            if hint_shown() != before:
                raise
    raise AssertionError("%s: three clicks, and the instruction stayed %s" % (what, before))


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


def click_until_gone(marks, speed, what):
    """Clicks until the screen stops showing the marks: a menu button pressed. A click
    the game never saw is made again once the screen has shown for a long while that
    nothing happened."""
    for _ in range(3):
        click()
        if sk.wait_screen(marks, False, 10 * speed):
            return
    raise AssertionError("%s: three clicks, and it never went" % what)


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


def throw_from_ready(sidestep=-10, speed=1.0):
    """From the ready lane (the hint stand-ins in the game's folder): the fetch, a
    sidestep of `sidestep` pixels, the aim, power and spin meters, each clicked once
    its phase shows and stopped after a pause; returns once the release is taken."""
    wait_hint({1}, 30, "the ready lane", speed)
    click_to_hint({2}, "the fetch", 30, speed)
    move_relative(sidestep, 0)
    time.sleep(0.8)
    for phase, pause in ((3, 0.45), (4, 0.4), (5, 0.25)):
        click_to_hint({phase}, "meter %d" % phase, 10, speed)
        time.sleep(pause)
    click_to_hint({None}, "the release", 10, speed)


def throw_by_the_clock(sidestep=-10):
    """The same throw by fixed waits, for the generated instructions, which the screen
    cannot tell apart (bench/peak_memory.py measures the real art): right on a quiet
    machine only."""
    click()  # the fetch
    time.sleep(2.5)
    move_relative(sidestep, 0)
    time.sleep(0.8)
    for pause in (0.5, 0.45, 0.3):
        click()
        time.sleep(pause)
    click()  # the release


def wait_for_the_ready_lane(speed=1.0, settle=1.0):
    """Waits for the lane ready for the fetch (its hint stand-in shown), then `settle`
    seconds for the camera to come to rest on the ball."""
    wait_hint({1}, 60, "the lane ready for the fetch", speed)
    time.sleep(settle)


def start_a_game(speed=1.0, game=None):
    """From a freshly started game's title: Play, then Play on the ball page, each once
    its menu is at rest. `speed` stretches the waits for slow builds (sanitizers)."""
    wait_at_rest(MAIN_MENU, speed, "the title's main menu", game)
    cursor = move_cursor(TITLE_CURSOR, MAIN_PLAY)
    time.sleep(0.2)
    click_until_gone(MAIN_MENU, speed, "Play on the title")
    wait_at_rest(BALL_PAGE, speed, "the ball page", game)
    move_cursor(cursor, BALL_PAGE_PLAY)
    time.sleep(0.2)
    click_until_gone(BALL_PAGE, speed, "Play on the ball page")


def wait_for_file(path, size, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if os.path.exists(path) and os.path.getsize(path) == size:
            return True
        time.sleep(0.3)
    return False
