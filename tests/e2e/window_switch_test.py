"""Alt+Enter and the mouse, through the real window: Alt+Enter asks the desktop for full
screen and back, the game follows the window's new size, and full screen reached
from a window takes the mode chosen in the settings; the mouse is held in
full screen and while a game is in play, and let go on the title screen and when
another window takes the focus. The hold is seen from outside, as the desktop sees
it: while the game holds the pointer, no other program can grab it."""
import os
import subprocess
import sys
import threading
import time
import unittest

from Xlib import X, Xatom, display as xdisplay

sys.path.insert(0, os.path.dirname(__file__))
import gamekit  # noqa: E402
import playkit  # noqa: E402
from display_modes_test import OnItsOwnXorgServer, current_mode, wait_for_mode  # noqa: E402

WINDOW_SIZE = (800, 600)  # resolution index 1 of the settings


class FullScreenDesk(threading.Thread):
    """The part of a desktop's window manager the game's Alt+Enter talks to: a request
    to add or remove _NET_WM_STATE_FULLSCREEN on a window (a client message to the root
    window) makes the window cover the screen, or gives it back its place and size.
    Xvfb runs no window manager, so without this the request goes unanswered. Every
    request is kept, in order, as (window id, full screen or not)."""

    def __init__(self):
        super().__init__(daemon=True)
        self.display = xdisplay.Display()
        screen = self.display.screen()
        self.root = screen.root
        self.screen_size = (screen.width_in_pixels, screen.height_in_pixels)
        self.state = self.display.intern_atom("_NET_WM_STATE")
        self.fullscreen = self.display.intern_atom("_NET_WM_STATE_FULLSCREEN")
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()
        self.requests = []
        self.places = {}
        self.stopping = False

    def run(self):
        while not self.stopping:
            while self.display.pending_events():
                self.answer(self.display.next_event())
            time.sleep(0.02)
        self.display.close()

    def answer(self, event):
        if event.type != X.ClientMessage or event.client_type != self.state:
            return
        action, first, second = event.data[1][:3]
        if self.fullscreen not in (first, second):
            return
        window = event.window
        full = action == 1 or (action == 2 and window.id not in self.places)
        self.requests.append((window.id, full))
        if full and window.id not in self.places:
            place = window.get_geometry()
            self.places[window.id] = (place.x, place.y, place.width, place.height)
            window.change_property(self.state, Xatom.ATOM, 32, [self.fullscreen])
            window.configure(x=0, y=0, width=self.screen_size[0], height=self.screen_size[1])
        elif not full and window.id in self.places:
            x, y, width, height = self.places.pop(window.id)
            window.change_property(self.state, Xatom.ATOM, 32, [])
            window.configure(x=x, y=y, width=width, height=height)
        self.display.flush()

    def stop(self):
        self.stopping = True
        self.join(5)


def pointer_is_held():
    """Whether some program holds the pointer: then a grab of our own is refused."""
    d = xdisplay.Display()
    try:
        answer = d.screen().root.grab_pointer(False, X.PointerMotionMask, X.GrabModeAsync, X.GrabModeAsync,
                                              X.NONE, X.NONE, X.CurrentTime)
        if answer == X.GrabSuccess:
            d.ungrab_pointer(X.CurrentTime)
            d.sync()
        return answer == X.AlreadyGrabbed
    finally:
        d.close()


def net_wm_state(window_id):
    out = subprocess.run(["xprop", "-id", str(window_id), "_NET_WM_STATE"], capture_output=True, text=True).stdout
    return out.split("=", 1)[1].strip() if "=" in out else ""


class OtherWindow:
    """A window of another program, which takes the focus from the game when asked."""

    def __init__(self):
        self.display = xdisplay.Display()
        root = self.display.screen().root
        self.window = root.create_window(0, 0, 100, 100, 0, X.CopyFromParent)
        self.window.map()
        self.display.sync()

    def take_focus(self):
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()

    def close(self):
        self.window.destroy()
        self.display.close()


def start_windowed(test):
    """Starts the test's game in a window and waits for its title; the window's id."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    test.game = subprocess.Popen([test.folder.file("kegrush"), "--windowed"], cwd="/", env=env,
                                 start_new_session=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    window = gamekit.find_window("Kegrush")
    test.assertIsNotNone(window, "no game window appeared")
    test.assertTrue(gamekit.wait_drawn(), "the title screen was not drawn")
    return window


class WindowSwitch(gamekit.GameFolderTest):
    def setUp(self):
        super().setUp()
        self.desk = FullScreenDesk()
        self.desk.start()

    def tearDown(self):
        super().tearDown()
        self.desk.stop()

    def wait_for(self, condition, what, timeout=20.0):
        self.assertTrue(playkit.wait_until(condition, timeout, poll=0.2), what + playkit.ended(self.game))

    def test_alt_enter_and_the_mouse_follow_the_window_and_the_play(self):
        self.folder.write("VXL.cfg", gamekit.display_settings(sound=0, resolution=1, depth=1, refresh=7))
        playkit.write_menu_stand_ins(self.folder)
        window = start_windowed(self)
        self.assertEqual(gamekit.window_geometry(window)[2:], WINDOW_SIZE)
        self.wait_for(lambda: not pointer_is_held(), "a window on the title screen lets the mouse go")

        playkit.key("alt+Return")
        self.wait_for(lambda: self.desk.requests == [(window, True)], "Alt+Enter asks for full screen")
        self.wait_for(lambda: gamekit.window_geometry(window) == (0, 0) + self.desk.screen_size, "covers the screen")
        self.assertIn("_NET_WM_STATE_FULLSCREEN", net_wm_state(window))
        self.wait_for(pointer_is_held, "full screen holds the mouse, even on the title screen")

        # In full screen the title's menus are where the full-screen tests find them.
        playkit.start_a_game(game=self.game)
        time.sleep(1.0)
        playkit.key("alt+Return")
        self.wait_for(lambda: self.desk.requests[-1:] == [(window, False)], "Alt+Enter again asks for a window")
        self.wait_for(lambda: gamekit.window_geometry(window)[2:] == WINDOW_SIZE, "the window's own size again")
        self.assertNotIn("_NET_WM_STATE_FULLSCREEN", net_wm_state(window))
        self.assertEqual(len(self.desk.requests), 2, "one request for each Alt+Enter")
        self.wait_for(pointer_is_held, "a window holds the mouse while a game is in play")

        other = OtherWindow()
        try:
            other.take_focus()
            self.wait_for(lambda: not pointer_is_held(), "the mouse is let go when the focus goes elsewhere")
            subprocess.run(["xdotool", "windowfocus", str(window)], check=False)
            self.wait_for(pointer_is_held, "held again once the game has the focus back")
        finally:
            other.close()

        # Escape: back to the title. Under load a key can fall between two of the game's
        # frames and go unseen; it is pressed again only once the game has long shown it
        # never left play (on the title a second Escape would quit).
        for _ in range(3):
            playkit.key("Escape")
            if playkit.wait_until(lambda: not pointer_is_held(), 10, poll=0.2):
                break
        self.assertFalse(pointer_is_held(), "let go again on the title screen" + playkit.ended(self.game))
        self.assertIsNone(self.game.poll(), "the game went on running on its title screen")
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.game = None
        self.assertEqual(code, 0, err)


class AltEnterOnAModeSwitchingServer(OnItsOwnXorgServer, gamekit.GameFolderTest):
    """On an Xorg server of its own (the dummy driver), which switches modes where Xvfb
    cannot; ctest runs this class alone (e2e_window_switch_mode)."""

    def test_full_screen_from_a_resized_window_takes_the_chosen_mode(self):
        # 800 x 600 chosen; the window dragged to 900 x 450, near the server's 960 x 540
        # mode, which full screen must not take: the picture is made for 800 x 600.
        self.folder.write("VXL.cfg", gamekit.display_settings(sound=0, resolution=1, depth=1, refresh=7))
        desktop = current_mode()
        window = start_windowed(self)
        subprocess.run(["xdotool", "windowsize", str(window), "900", "450"], check=True)
        self.assertTrue(playkit.wait_until(lambda: gamekit.window_geometry(window)[2:] == (900, 450), 10, 0.2))
        subprocess.run(["xdotool", "windowfocus", str(window)], check=False)

        playkit.key("alt+Return")
        self.assertTrue(wait_for_mode((800, 600)), "full screen in %s, not the chosen 800 x 600" % (current_mode(),))
        playkit.key("alt+Return")
        self.assertTrue(wait_for_mode(desktop), "the desktop's mode back in a window")
        code, _, err = gamekit.close_and_wait(window, self.game)
        self.game = None
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main(verbosity=2)
