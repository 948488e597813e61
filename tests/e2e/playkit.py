"""Driving the real game through a delivery with xdotool: the menu cursor and the
ball follow relative mouse motion, 0.05 screen units a pixel on the title screen."""
import os
import subprocess
import time

CURSOR_PER_PIXEL = 0.05
TITLE_CURSOR = (10.0, -8.0)       # where the title screen puts the cursor
MAIN_PLAY = (-1.5, 1.2)            # the middle of the main menu's Play button
BALL_PAGE_PLAY = (2.6, -7.6)       # the middle of the ball page's Play button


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


def start_a_game(speed=1.0):
    """From a freshly started game's title: Play, then Play on the ball page. `speed`
    stretches the waits for slow builds (sanitizers)."""
    time.sleep(2.5 * speed)  # the fade-in and the menu's slide
    cursor = move_cursor(TITLE_CURSOR, MAIN_PLAY)
    time.sleep(0.5 * speed)
    click()
    time.sleep(2.5 * speed)  # the menu slides out, the ball page in
    cursor = move_cursor(cursor, BALL_PAGE_PLAY)
    time.sleep(0.5 * speed)
    click()
    time.sleep(2.5 * speed)  # the fade to black and back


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
