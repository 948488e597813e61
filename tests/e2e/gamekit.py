"""Helpers for driving the real game binary in a real X server from tests."""
import os
import signal
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from Xlib import X, display as xdisplay, protocol


# The real mixer path, its output written nowhere at the pace a sound card takes it.
# Written as fast as it can go, the mixer alone takes half a core (more under a
# sanitizer), and on a two-core machine the game then misses its own waits.
DISK_AUDIO = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}


def default_high_scores():
    marks, totals = [], []
    for e in range(5):
        n = 5 - e
        row = []
        for f in range(10):
            row += [n, 12]
        row.append(-1)
        marks.append(row)
        totals.append([n * (f + 1) for f in range(10)])
    data = b""
    for e in range(5):
        data += struct.pack("<21h", *marks[e]) + struct.pack("<10h", *totals[e])
    for e in range(5):
        data += struct.pack("<21h", *([-1] * 21))
    return data


def display_settings(sound, resolution, depth, refresh):
    return struct.pack("<Biii", sound, resolution, depth, refresh)


def tiny_bmp(width=2, height=2, rgb=(200, 30, 30)):
    row = bytes(rgb[::-1]) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


# The model files of the game's manifest, and a valid MS3D file holding nothing
# (header, version 4, no vertices, triangles, groups or materials, 24 fps, no joints).
MODEL_FILES = [n + ".ms3d" for n in (
    "Button_Play SelectBall MouseCursor Pin PinShadow PinSetter PinSweeper TitleScreenOverlay "
    "TitleScreenScroller CollisionSphere CollisionSphere_small BallReturn BallReturnWheel AlphaBallShadow Ball "
    "BallShine BallShadow BallShadow_alpha GutterShadow Lane Lane_RightWall Lane_LeftWall Arrow GoldDots "
    "Power_Sides Power_Base Power_Meter Arrow_Base Arrow_Mid Arrow_Head Bowler Bowler_Excitement Bowler_Letdown "
    "Bowler_with_ball Bowler_gettingball Bowler_gettingball_NoBall ScoreBoard Number0 NumberStrike NumberSpare "
    "NumberSplit Glyph Celebration Tab_Stats Tab_Practice Board_Stats Board_Leave").split() + ["RedLight%d" % d for d in range(10)]]
EMPTY_MS3D = b"MS3D000000" + struct.pack("<i4H2fiH", 4, 0, 0, 0, 0, 24.0, 0.0, 0, 0)


def flat_quad_ms3d(x0, y0, x1, y1, rgb, z=0.0):
    """An MS3D file of one quad facing the viewer, coloured by emission only."""
    data = b"MS3D000000" + struct.pack("<i", 4)
    corners = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    data += struct.pack("<H", 4)
    for x, y in corners:
        data += struct.pack("<B3fbB", 0, x, y, z, -1, 1)
    data += struct.pack("<H", 2)
    for tri in ((0, 1, 2), (0, 2, 3)):
        data += struct.pack("<H3H", 0, *tri) + struct.pack("<9f", *([0.0, 0.0, 1.0] * 3))
        data += struct.pack("<3f3fBB", 0, 0, 0, 0, 0, 0, 1, 0)
    data += struct.pack("<H", 1) + struct.pack("<B32sH2Hb", 0, b"quad", 2, 0, 1, 0)
    data += struct.pack("<H", 1)
    data += struct.pack("<32s4f4f4f4fffb128s128s", b"flat", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,
                        rgb[0], rgb[1], rgb[2], 1, 0, 1, 0, b"", b"")
    data += struct.pack("<ffi", 24, 0, 1) + struct.pack("<H", 0)
    return data


# A dark background tile for the title screen (behind the menu), so a game without
# its art still fills the window with something the tests can see.
VISIBLE_OVERLAY = ("TitleScreenScroller.ms3d",)
BACKGROUND_RGB = (0.25, 0.25, 0.3)


def visible_overlay_ms3d():
    return flat_quad_ms3d(-16, -16, 0, 16, BACKGROUND_RGB, z=-1.0)


class GameFolder:
    """A fresh game folder holding copies of the built programs (the game finds its
    own folder through /proc/self/exe, so a symlink would point back at the build).
    With copy_art the generated art comes along; without it the data folder holds
    only stand-ins, for tests that check pixels of models they write themselves."""

    def __init__(self, build_game_dir, with_config=False, with_data=True, copy_art=True):
        self.path = tempfile.mkdtemp(prefix="kegrush-e2e-")
        shutil.copy2(os.path.join(build_game_dir, "kegrush"), self.path)
        if with_config and os.path.exists(os.path.join(build_game_dir, "config")):
            shutil.copy2(os.path.join(build_game_dir, "config"), self.path)
        if with_data:
            data = os.path.join(build_game_dir, "data")
            if copy_art and os.path.isdir(data):
                shutil.copytree(data, os.path.join(self.path, "data"))
            else:
                os.makedirs(os.path.join(self.path, "data"))
            # The game needs at least one ball design to start.
            if not self.exists("data/ball0000.bmp"):
                self.write("data/ball0000.bmp", tiny_bmp())
            # Every model file the game loads: each missing one would stop start-up
            # on its "Couldn't load the model" box.
            present = {name.lower() for name in os.listdir(self.file("data"))}
            for name in MODEL_FILES:
                if name.lower() not in present:
                    self.write("data/" + name, visible_overlay_ms3d() if name == VISIBLE_OVERLAY[0] else EMPTY_MS3D)

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, data):
        with open(self.file(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.file(name))

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def start_game(folder, extra_env=None, stderr_path=None):
    """The game in `folder`. With `stderr_path` its standard error goes to that file,
    which the test can read while the game runs."""
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.update(extra_env or {})
    # A session of its own, so stop_game also ends what the game forked (SDL shows
    # its message boxes from a child process that shares the game's pipes).
    if stderr_path is None:
        return subprocess.Popen([folder.file("kegrush")], cwd="/", env=env, start_new_session=True,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    with open(stderr_path, "wb") as log:
        return subprocess.Popen([folder.file("kegrush")], cwd="/", env=env, start_new_session=True,
                                stdout=subprocess.PIPE, stderr=log)


class Checks:
    """Checks that go on after a failure, so that one run of a long scene reports
    everything it saw wrong."""

    def __init__(self):
        self.failures = []
        self.count = 0

    def check(self, ok, what):
        self.count += 1
        if not ok:
            self.failures.append(what)
        return ok

    def report(self):
        """Prints the failures and the tally; the exit status of the run."""
        for f in self.failures:
            print("FAIL:", f)
        print("%d checks, %d failed" % (self.count, len(self.failures)))
        return 1 if self.failures else 0


def stop_game(process):
    """Ends a game the test has not waited for (killing it, with its children, if it
    still runs); returns its exit status and what it wrote to stderr, for the report
    of a failed test."""
    if process.returncode is not None:
        return ""  # already waited for, and its output read, by the test
    stacks = ""
    if process.poll() is None:
        stacks = thread_stacks(process)
        kill_group(process)
    _, err = read_to_the_end(process)
    return "exit status %s\n%s%s" % (process.returncode, err, stacks)


def thread_stacks(process):
    """Where each of a running program's threads stands, through gdb, for the report of
    a program that did not end (bounded: gdb can itself hang on a program being killed)."""
    try:
        out = subprocess.run(["gdb", "-p", str(process.pid), "-batch", "-ex", "thread apply all bt"],
                             capture_output=True, text=True, timeout=90).stdout
    except FileNotFoundError:
        return "(no gdb here to show its threads)"
    except subprocess.TimeoutExpired:
        return "(gdb did not answer in 90 s)"
    return "its threads:\n" + "\n".join(l for l in out.splitlines() if l.startswith(("#", "Thread")))


def find_window(name, timeout=60.0):
    """The id of a top-level window whose name is `name` that is still there a moment
    later: on a busy machine the game now and then throws its first window away and
    opens a second one (a connection that offered the wrong visual), and the first
    id would then name nothing."""
    end = time.time() + timeout
    while time.time() < end:
        left = max(1, int(end - time.time()))
        out = subprocess.run(["timeout", str(left), "xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % name],
                             capture_output=True, text=True)
        ids = out.stdout.split()
        if not ids:
            # xdotool gives up on an X error, as when a window it looks at goes away.
            time.sleep(0.2)
            continue
        newest = int(ids[-1])
        time.sleep(0.5)
        if window_exists(newest):
            return newest
    return None


def windows_of(process):
    """The ids of the visible windows of `process` (SDL names its pid on each)."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                         capture_output=True, text=True).stdout
    return {int(w) for w in out.split()}


def window_exists(window_id):
    return subprocess.run(["xwininfo", "-id", str(window_id)], capture_output=True).returncode == 0


def find_window_in_tree(text, timeout=60.0):
    """Windows that xdotool cannot search for (SDL's message boxes) by the tree dump."""
    end = time.time() + timeout
    while time.time() < end:
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
        for line in tree.splitlines():
            if '"%s"' % text in line:
                return int(line.split()[0], 16)
        time.sleep(0.2)
    return None


def wait_drawn(x=None, y=None, timeout=60.0):
    """Waits until the game has drawn a frame (the screen is no longer the X server's
    black at the given point, by default its centre). Requests sent to a window before
    it has started its main loop can be lost inside SDL's start-up."""
    end = time.time() + timeout
    shot = tempfile.mktemp(suffix=".png")
    try:
        while time.time() < end:
            subprocess.run(["import", "-window", "root", shot], check=False, capture_output=True)
            if os.path.exists(shot):
                size = subprocess.run(["identify", "-format", "%w %h", shot], capture_output=True, text=True).stdout.split()
                px = x if x is not None else int(size[0]) // 2
                py = y if y is not None else int(size[1]) // 2
                if pixel(shot, px, py) != (0, 0, 0):
                    return True
            time.sleep(0.2)
        return False
    finally:
        if os.path.exists(shot):
            os.remove(shot)


def window_geometry(window_id):
    info = subprocess.run(["xwininfo", "-id", str(window_id)], capture_output=True, text=True).stdout
    values = {}
    for line in info.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                values[key] = int(line.split(":")[1])
    return values.get("Absolute upper-left X"), values.get("Absolute upper-left Y"), values.get("Width"), values.get("Height")


def send_close_request(window_id):
    """What a window manager sends when the user closes a window: WM_DELETE_WINDOW."""
    d = xdisplay.Display()
    window = d.create_resource_object("window", window_id)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.flush()
    d.close()


def dismiss_message_box(caption, timeout=60.0):
    """Waits for the message box with this caption, then presses Return on it until it
    has gone. False when it never came or never went."""
    end = time.time() + timeout
    box = find_window_in_tree(caption, timeout=timeout)
    while box is not None and time.time() < end:
        press_key(box, "Return")
        time.sleep(0.3)
        box = find_window_in_tree(caption, timeout=0.5)
        if box is None:
            return True
    return False


def close_and_wait(window_id, process, timeout=30.0):
    """Asks the window to close, as a window manager does, and waits for the program
    to end. Without a window manager SDL now and then drops a WM_DELETE_WINDOW (a
    bare SDL program loses about one in twenty), so the request is repeated every few
    seconds, as a player would click again, and goes to every window the program shows
    as well as the one named: the id a test found may belong to a window the game has
    since thrown away and made again."""
    end = time.time() + timeout
    while time.time() < end:
        for window in windows_of(process) | {window_id}:
            send_close_request(window)
        code, out, err = wait_exit(process, timeout=3.0, kill=False)
        if code is not None:
            return code, out, err
    print("the game did not close; " + thread_stacks(process), flush=True)
    return wait_exit(process, timeout=0.1)


def press_key(window_id, key):
    subprocess.run(["xdotool", "key", "--window", str(window_id), key], check=False)


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True)


def pixel(path, x, y):
    """The (r, g, b) of one pixel of a picture, 8 bits each."""
    out = subprocess.run(["convert", path, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    line = out.splitlines()[-1]
    values = line.split("(")[1].split(")")[0].split(",")
    return tuple(int(float(v)) for v in values[:3])


def wait_exit(process, timeout=60.0, kill=True):
    """The program's exit code and output once it has ended; with `kill`, a program
    still running after `timeout` seconds is killed and its code is None."""
    try:
        process.wait(timeout=timeout)
        code = process.returncode
    except subprocess.TimeoutExpired:
        if not kill:
            return None, "", ""
        print("game did not end; " + thread_stacks(process), flush=True)
        kill_group(process)
        process.wait()
        code = None
    out, err = read_to_the_end(process)
    return code, out, err


def kill_group(process):
    """Kills the program and what it forked (it runs in a session of its own)."""
    try:
        if os.getpgid(process.pid) == process.pid:
            os.killpg(process.pid, signal.SIGKILL)
        else:
            process.kill()
    except ProcessLookupError:
        pass


def read_to_the_end(process):
    """What an ended program wrote. A process it forked (SDL's message box helper) can
    outlive it and keep its pipes open; it is killed, and the test says so."""
    try:
        out, err = process.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        print("a process the game forked outlived it, holding its output open; killed", flush=True)
        try:
            # The game has ended, so its group is named by the pid it had (kill_group
            # can no longer ask for it).
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        out, err = process.communicate(timeout=10)
    except ValueError:  # its output was read before
        out, err = b"", b""
    return (out or b"").decode(errors="replace"), (err or b"").decode(errors="replace")


class GameFolderTest(unittest.TestCase):
    """A test case with a fresh game folder (self.folder) and at most one running game
    (self.game), which tearDown stops and reports if a test left it running half-way."""

    game_dir = os.environ.get("KEGRUSH_GAME_DIR", "")

    def setUp(self):
        self.folder = GameFolder(self.game_dir)
        self.game = None

    def tearDown(self):
        if self.game:
            err = stop_game(self.game)
            if err:
                print("what the game printed:\n" + err)
        self.folder.remove()
