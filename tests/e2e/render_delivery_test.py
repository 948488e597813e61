"""One delivery in the real game, in a real window, played like a player with relative
mouse moves and clicks: from the ready state through the fetch, the positioning, the
three meters (aim target, power meter, bent spin arrow), the roll, the pins counted
and swept, to the ball back on the return and the score sheet showing the frame's
first mark. The aiming aids, the hints, the score sheet, its marks, the pin lights,
the pinsetter and the sweeper are stand-in quads of known colours; the lane, the pins
and the ball keep the generated art. Each screenshot is checked at the places the
game's own transforms give."""
import math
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
from playkit import HINT_AT, HINTS, click_to_hint, hud

CYAN, MAGENTA, YELLOW, GREEN = (0, 255, 255), (255, 0, 255), (255, 255, 0), (0, 255, 0)
ORANGE, LIGHT, BOARD = (255, 128, 0), (255, 0, 0), (128, 128, 128)
DIGITS = {n: (20 + 20 * n, 60, 240 - 20 * n) for n in range(10)}
STRIKE, MISS = (250, 250, 250), (60, 250, 60)
BALL = (220, 40, 40)
BALL_Y, LINE_Z, THROW_CAMERA_Z = 4.0, 741.0, -944.0
LIGHTS_AT = (34.6, 0.0, 859.0)


def light_quad(i):
    """Pin i's light: a small square in a row above the ball return, right of the bowler, facing him."""
    x = 2 * i
    return sk.upright(x, 40, x + 1.2, 41.2, (1, 0, 0), z=20)


def prepare(folder):
    data = "data/"
    flat = {
        "Arrow": sk.floor(-2, -2, 2, 2, (0, 1, 1)),
        "Power_Sides": sk.floor(-1.5, -1, 1.5, 0, (1, 0, 1), y=0.02),
        "Power_Meter": sk.floor(-1, -1, 1, 0, (1, 1, 0), y=0.04),
        "Arrow_Head": sk.floor(-1, -2, 1, 0, (0, 1, 0), y=0.06),
        "Arrow_Base": sk.upright(0, 0, 0, 0),
        "Arrow_Mid": sk.upright(0, 0, 0, 0),
        "Power_Base": sk.upright(0, 0, 0, 0),
        "GoldDots": sk.upright(0, 0, 0, 0),
        "PinSweeper": sk.upright(-29.5, 0, 29.5, 7, (1, 0.5, 0)),
        "PinSetter": sk.upright(-20, 15.6, 20, 17.4, (0.5, 0, 1), z=2.25),
        "ScoreBoard": sk.upright(0, -12, 150, 0, (0.5, 0.5, 0.5)),
        "Number0": sk.upright(0, -3, 3, 0, texture=b"Number0.bmp", z=0.1),
        "NumberStrike": sk.upright(0, -3, 3, 0, (250 / 255, 250 / 255, 250 / 255), z=0.1),
        "NumberSpare": sk.upright(0, -3, 3, 0, (1, 1, 0), z=0.1),
        "NumberSplit": sk.upright(3, -1, 4, 0, (0, 0, 0), z=0.2),
        "Button_Play": sk.upright(0, -3.25, 3.25, 0, texture=b"Button_Play.bmp"),
        "MouseCursor": sk.upright(0, 0, 0, 0),
        "TitleScreenScroller": sk.upright(-16, -16, 0, 16, (0.25, 0.25, 0.3), z=-1),
        "TitleScreenOverlay": sk.upright(0, 0, 0, 0),
    }
    for name, model in flat.items():
        folder.write(data + name + ".ms3d", model)
    for i in range(10):
        folder.write(data + "RedLight%d.ms3d" % i, light_quad(i))
        folder.write(data + "Number%d.bmp" % i, sk.solid_bmp(DIGITS[i]))
    folder.write(data + "NumberGutter.bmp", sk.solid_bmp(MISS))
    playkit.write_hint_stand_ins(folder)
    for name in ("MouseGraphic", "MouseGraphic_ButtonDown", "MouseGraphic_Arrow", "MouseGraphic_LeftArrow",
                 "MouseGraphic_RightArrow"):
        folder.write(data + name + ".bmp", sk.solid_bmp((90, 90, 90)))
    for name in os.listdir(folder.file("data")):
        if name.lower().startswith("ball0") and name.lower().endswith(".bmp"):
            os.remove(folder.file("data/" + name))
    folder.write(data + "ball0000.bmp", sk.solid_bmp(BALL))
    playkit.write_menu_stand_ins(folder)
    folder.write("VXL.cfg", display_settings(sound=0, resolution=2, depth=1, refresh=7))


MARK_AT = [hud((-48.5 + 0.5 * (2.7 + 1.5 + 7 * d), 61 - 0.5 * (2.2 + 1.5), 0)) for d in range(2)]
BOARD_AT = hud((-48.5 + 0.5 * 60, 61 - 0.5 * 10.5, 0))


def ready_view():
    """Waiting for the fetch the ball sits on the return (x 28), the camera on it, 15 behind the bowler."""
    return sk.scene_view(28, -15, -944)


def light_at(i):
    x = LIGHTS_AT[0] + 2 * i + 0.6
    return sk.project(ready_view(), (x, 40.6, LIGHTS_AT[2] + 20))


def throw_view():
    """The view of the three meters: the camera stays on the ball (its x is the ball's)."""
    return sk.scene_view(0, -15, THROW_CAMERA_Z, throw_phase=1)


def meter_box(near, far, half_angle=20):
    """The screen box that holds the part near..far in front of the ball at the line for
    any aim within half_angle degrees."""
    points = []
    for a in (-half_angle, 0, half_angle):
        r = math.radians(a)
        for d in (near, far):
            points.append(sk.project(throw_view(), (-d * math.sin(r), 0.1, LINE_Z - d * math.cos(r))))
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs) - 4, min(ys) - 4, max(xs) + 4, max(ys) + 4


def distance_from_line(p, a, b):
    (px, py), (ax, ay), (bx, by) = p, a, b
    return abs((bx - ax) * (ay - py) - (ax - px) * (by - ay)) / math.hypot(bx - ax, by - ay)


def dominant_red(pixel):
    return pixel[0] > pixel[1] + 60 and pixel[0] > pixel[2] + 60


class Run(gamekit.Checks):
    def __init__(self, shots):
        super().__init__()
        self.shots = shots
        self.n = 0

    def shot(self, name):
        self.n += 1
        path = os.path.join(self.shots, "e2e-delivery-%02d-%s.png" % (self.n, name))
        screenshot(path)
        return sk.Picture(path)

    def hint(self, picture, state, where):
        got = picture.at(*HINT_AT)
        return self.check(sk.close(got, HINTS[state], 8), "%s: hint %d expected at %s, got %s" % (where, state, HINT_AT, got))


def lit_lights(picture):
    return [i for i in range(10) if sk.close(picture.at(*light_at(i)), LIGHT, 10)]


def mark_value(picture, slot):
    got = picture.at(*MARK_AT[slot])
    if sk.close(got, STRIKE, 8):
        return 10
    if sk.close(got, MISS, 8):
        return 0
    for n, rgb in DIGITS.items():
        if sk.close(got, rgb, 8):
            return n
    return None


def enter_the_lane(game):
    """From a game just started on these stand-ins: its window once it draws, then Play
    on the title and Play on the ball page, each once its menu is at rest, and the lane
    ready for the fetch with the camera settled. Returns the window."""
    window = find_window("Kegrush")
    assert window, "no game window"
    assert wait_drawn(), "nothing was drawn"
    playkit.start_a_game(game=game)
    playkit.wait_for_the_ready_lane(settle=1.5)  # the score sheet slides in too
    return window


def main():
    folder = GameFolder(os.environ["KEGRUSH_GAME_DIR"])
    run = Run(os.environ.get("KEGRUSH_SHOTS") or tempfile.mkdtemp())
    game = None
    try:
        prepare(folder)
        game = start_game(folder)
        window = enter_the_lane(game)

        # Ready: the score sheet with nothing bowled, every pin's light on, the fetch hint.
        ready = run.shot("ready")
        run.hint(ready, 1, "ready")
        run.check(sk.close(ready.at(*BOARD_AT), BOARD, 6), "ready: no score sheet at %s" % (BOARD_AT,))
        run.check(sk.close(ready.at(*MARK_AT[0]), BOARD, 6), "ready: a mark before the first ball")
        run.check(len(lit_lights(ready)) == 10, "ready: lights %s, not all ten" % lit_lights(ready))

        # The fetch, then the positioning hint; the mouse slides the ball (and the camera with it).
        click_to_hint({2}, "the fetch", 30)
        run.hint(run.shot("positioning"), 2, "positioning")
        for _ in range(3):
            subprocess.run(["xdotool", "mousemove_relative", "--", "-15", "0"], check=True)
            time.sleep(0.1)
        time.sleep(1.0)

        # Aiming: the ball at the line in the middle of the view, the target sweeping beyond it.
        click_to_hint({3}, "aiming")
        aiming = run.shot("aiming")
        run.hint(aiming, 3, "aiming")
        ball_at = sk.project(throw_view(), (0, BALL_Y, LINE_Z))
        run.check(dominant_red(aiming.at(*ball_at)), "aiming: no ball at the line at %s" % (ball_at,))
        row = sk.project(throw_view(), (0, 0.1, 577))[1]
        run.check(len(aiming.find(CYAN, (0, row - 12, sk.WIDTH, row + 12), step=2)) > 3, "aiming: no aim target near row %d" % row)
        sides_box = meter_box(20, 38)
        run.check(not aiming.find(MAGENTA, sides_box), "aiming: the power meter shows before its phase")

        # Power: the meter's frame and the growing meter along the aim, the arrow straight ahead.
        click_to_hint({4}, "power")
        time.sleep(0.2)
        power = run.shot("power")
        run.hint(power, 4, "power")
        sides = power.find(MAGENTA, sides_box)
        meter = power.find(YELLOW, sides_box)
        head = power.find(GREEN, meter_box(36, 52, 25))
        base = sk.project(throw_view(), (0, 0.1, LINE_Z))
        if run.check(len(sides) > 20, "power: no meter frame in %s" % (sides_box,)):
            run.check(len(meter) > 5, "power: no power meter inside its frame")
            if run.check(len(head) > 5, "power: no arrow head ahead of the meter"):
                off = distance_from_line(sk.centroid(head), base, sk.centroid(sides))
                run.check(off < 4, "power: the arrow head is %.1f px off the meter's line" % off)

        # Spin: the arrow bends by the spin meter, away from the meter's line.
        click_to_hint({5}, "spin")
        bends = []
        for k in range(4):
            time.sleep(0.15)
            spin = run.shot("spin-%d" % k)
            if k == 0:
                run.hint(spin, 5, "spin")
            s_sides = spin.find(MAGENTA, sides_box)
            s_head = spin.find(GREEN, meter_box(30, 56, 70))
            if s_sides and s_head:
                bends.append(distance_from_line(sk.centroid(s_head), base, sk.centroid(s_sides)))
        run.check(bends and max(bends) > 5, "spin: the arrow never bent (%s)" % bends)

        # The throw: the run-up, the roll, the pins, the sweep cycle, the ball back.
        click_to_hint({None}, "the release")
        seen = {"ball rolling": False, "sweeper": False}
        back = None
        end = time.time() + 45
        left_ready = False
        while time.time() < end:
            time.sleep(0.2)
            picture = sk.grab_screen()  # the sweeper shows for a moment: a slow screenshot can miss it
            whole = (0, 0, sk.WIDTH, sk.HEIGHT)
            if sk.close(picture.at(*HINT_AT), HINTS[1], 8):
                if left_ready:
                    time.sleep(1.0)  # the camera eases back onto the ball on the return
                    back = run.shot("ready-again")
                    break
            else:
                left_ready = True
            for what, colour, tolerance in (("ball rolling", BALL, 60), ("sweeper", ORANGE, 6)):
                if not seen[what] and len(picture.find(colour, whole, tolerance, step=4)) > 3:
                    seen[what] = True
                    sk.save_picture(picture, os.path.join(run.shots, "e2e-delivery-cycle-%s.png" % what.split()[0]))
        for what, was in seen.items():
            run.check(was, "cycle: the %s was never seen" % what)
        if run.check(back is not None, "the lane never became ready again"):
            # The score sheet shows the first ball's mark; the lights show the pins left.
            mark = mark_value(back, 0)
            lights = lit_lights(back)
            if run.check(mark is not None, "after the ball: no mark at %s (%s)" % (MARK_AT[0], back.at(*MARK_AT[0]))):
                expected = 10 if mark == 10 else 10 - mark
                run.check(len(lights) == expected,
                          "after the ball: mark %d but lights %s are on" % (mark, lights))
                print("first ball: mark %d, lights on %s" % (mark, lights))
            run.check(sk.close(back.at(*MARK_AT[1]), BOARD, 6), "after the ball: a second mark already")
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
