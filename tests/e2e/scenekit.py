"""Stand-in art and the game's view transforms for the end-to-end renderer tests: each
stand-in is one flat quad whose colour is emission only (or one solid-colour texture),
so a test knows what colour a model shows and, through the same matrices the game
sets up, where on the screen it stands."""
import math
import struct
import subprocess
import time

from Xlib import X, display as xdisplay

from gamekit import tiny_bmp

WIDTH, HEIGHT = 1024, 768


def quad_ms3d(corners, normal, rgb=(1.0, 1.0, 1.0), texture=b""):
    """An MS3D file of one quad (four corners, counter-clockwise seen from the normal's
    side), lit by emission only; with a texture name, its whole picture is spread on it."""
    data = b"MS3D000000" + struct.pack("<i", 4)
    data += struct.pack("<H", 4)
    for x, y, z in corners:
        data += struct.pack("<B3fbB", 0, x, y, z, -1, 1)
    st = ((0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0))
    data += struct.pack("<H", 2)
    for tri in ((0, 1, 2), (0, 2, 3)):
        data += struct.pack("<H3H", 0, *tri) + struct.pack("<9f", *(list(normal) * 3))
        data += struct.pack("<3f", *(st[i][0] for i in tri)) + struct.pack("<3f", *(1 - st[i][1] for i in tri))
        data += struct.pack("<BB", 1, 0)
    data += struct.pack("<H", 1) + struct.pack("<B32sH2Hb", 0, b"quad", 2, 0, 1, 0)
    data += struct.pack("<H", 1)
    data += struct.pack("<32s4f4f4f4fffb128s128s", b"flat", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,
                        rgb[0], rgb[1], rgb[2], 1, 0, 1, 0, texture, b"")
    data += struct.pack("<ffi", 24, 0, 1) + struct.pack("<H", 0)
    return data


def upright(x0, y0, x1, y1, rgb=(1, 1, 1), z=0.0, texture=b""):
    """Facing the viewer (+z)."""
    return quad_ms3d([(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)], (0, 0, 1), rgb, texture)


def floor(x0, z0, x1, z1, rgb, y=0.0):
    """Facing up (+y)."""
    return quad_ms3d([(x0, y, z0), (x0, y, z1), (x1, y, z1), (x1, y, z0)], (0, 1, 0), rgb)


def solid_bmp(rgb):
    return tiny_bmp(4, 4, rgb)


# --- The game's matrices (column vectors, as OpenGL) -------------------------------

def identity():
    return [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


def multiply(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def translate(x, y, z):
    m = identity()
    m[0][3], m[1][3], m[2][3] = x, y, z
    return m


def scale(x, y, z):
    m = identity()
    m[0][0], m[1][1], m[2][2] = x, y, z
    return m


def rotate_x(degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    m = identity()
    m[1][1], m[1][2], m[2][1], m[2][2] = c, -s, s, c
    return m


def rotate_y(degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    m = identity()
    m[0][0], m[0][2], m[2][0], m[2][2] = c, s, -s, c
    return m


def look_at_z(x, y, eye_z):
    """gluLookAt from (x, y, eye_z) towards (x, y, 0) with y up: a plain translation."""
    return translate(-x, -y, -eye_z)


def project(modelview, point):
    """Window pixel (column, row from the top) of a point: 45 degree vertical field of
    view over the whole 4:3 window."""
    v = [point[0], point[1], point[2], 1.0]
    e = [sum(modelview[i][k] * v[k] for k in range(4)) for i in range(4)]
    f = 1.0 / math.tan(math.radians(22.5))
    ndc_x = f / (WIDTH / HEIGHT) * e[0] / -e[2]
    ndc_y = f * e[1] / -e[2]
    return int(round((ndc_x + 1) / 2 * WIDTH - 0.5)), int(round((1 - ndc_y) / 2 * HEIGHT - 0.5))


def title_view():
    return look_at_z(0, 0, 25)


def hud_view(camera_x):
    return look_at_z(camera_x, 25, 90)


def scene_view(camera_x, camera_y, camera_z, throw_phase=0, pitch=15.0):
    m = multiply(look_at_z(camera_x, 25, 90), rotate_x(pitch))
    if throw_phase == 0:
        return multiply(m, translate(0, camera_y, camera_z))
    return multiply(m, translate(0, 20, camera_z + 240))


# --- Pictures ------------------------------------------------------------------------

class Picture:
    """A screenshot's pixels, read once."""

    def __init__(self, path):
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        self.path = path
        self.raw = raw
        self.width = WIDTH
        self.height = len(raw) // (3 * WIDTH)

    @classmethod
    def from_rgb(cls, raw):
        picture = cls.__new__(cls)
        picture.path = None
        picture.raw = raw
        picture.width = WIDTH
        picture.height = len(raw) // (3 * WIDTH)
        return picture

    def at(self, x, y):
        x = min(max(x, 0), self.width - 1)
        y = min(max(y, 0), self.height - 1)
        i = (y * self.width + x) * 3
        return self.raw[i], self.raw[i + 1], self.raw[i + 2]

    def find(self, colour, box, tolerance=12, step=1):
        """The pixels of one colour inside box (x0, y0, x1, y1), every step-th in both directions."""
        x0, y0, x1, y1 = box
        hits = []
        for y in range(max(y0, 0), min(y1, self.height), step):
            for x in range(max(x0, 0), min(x1, self.width), step):
                if close(self.at(x, y), colour, tolerance):
                    hits.append((x, y))
        return hits


def grab_screen():
    """The whole screen as a Picture, read straight from the X server: tens of
    milliseconds, where a screenshot through a file can take seconds on a busy machine
    and miss what the game shows for only a moment."""
    d = xdisplay.Display()
    try:
        data = d.screen().root.get_image(0, 0, WIDTH, HEIGHT, X.ZPixmap, 0xFFFFFFFF).data
    finally:
        d.close()
    rgb = bytearray(WIDTH * HEIGHT * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]  # the server keeps B, G, R, pad
    return Picture.from_rgb(bytes(rgb))


def save_picture(picture, path):
    subprocess.run(["convert", "-size", "%dx%d" % (picture.width, picture.height), "-depth", "8", "rgb:-", path],
                   input=picture.raw, check=True)


def screen_colours(points):
    """The (r, g, b) the screen shows at each point, read straight from the X server:
    a few milliseconds, where a screenshot takes a good part of a second under load."""
    d = xdisplay.Display()
    try:
        root = d.screen().root
        colours = []
        for x, y in points:
            b, g, r = root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[:3]
            colours.append((r, g, b))
        return colours
    finally:
        d.close()


def screen_shows(marks, tolerance=6):
    """Whether the screen shows each colour at its pixel; marks: [((x, y), (r, g, b))]."""
    colours = screen_colours([p for p, _ in marks])
    return all(close(got, rgb, tolerance) for got, (_, rgb) in zip(colours, marks))


def wait_screen(marks, shown, timeout, hold=0.0, running=lambda: True):
    """Waits until the screen shows the marks (shown) or no longer shows them, without a
    break for `hold` seconds (so that something sliding past, caught in a slow frame,
    does not count); False when it did not happen within timeout seconds or the program
    stopped running."""
    end = time.time() + timeout
    since = None
    while running():
        now = time.time()
        if screen_shows(marks) == shown:
            since = now if since is None else since
            if now - since >= hold:
                return True
        else:
            since = None
        if now >= end:
            return False
        time.sleep(0.05)
    return False


def close(pixel, colour, tolerance=12):
    return all(abs(p - c) <= tolerance for p, c in zip(pixel, colour))


def to_bytes(rgb):
    return tuple(int(round(c * 255)) for c in rgb)


def centroid(points):
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))
