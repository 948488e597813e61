"""The Debian package: cpack makes it from the build, its dependencies are the libraries
the programs link plus the X fonts SDL's message boxes need, and it holds only the
installed tree under /usr. Installed by dpkg into a scratch root (no root rights
needed), the game starts as an unprivileged player with its settings in the XDG
folder, reaches the title, keeps the player's files in the XDG folders, and removing
the package leaves those files where they are."""
import glob
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import install_test  # noqa: E402

BUILD = os.environ["KEGRUSH_BUILD_DIR"]
PACKAGE = "kegrush"
# dpkg looks for these on PATH before it installs anything, even into another root.
DPKG_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"


def run(command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, timeout=240, **kwargs)
    if done.returncode != 0:
        raise AssertionError("%s failed:\n%s%s" % (" ".join(command), done.stdout, done.stderr))
    return done.stdout


def make_package(folder):
    run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", folder])
    made = glob.glob(os.path.join(folder, PACKAGE + "_*.deb"))
    if len(made) != 1:
        raise AssertionError("cpack made %s, not one %s_*.deb" % (made, PACKAGE))
    return made[0]


def packed_files(package):
    """The package's paths, without the leading '.', and its links with their targets."""
    paths, links = [], {}
    for line in run(["dpkg-deb", "--contents", package]).splitlines():
        name = line.split(None, 5)[5]
        if " -> " in name:
            name, target = name.split(" -> ")
            links[name[1:]] = target
        paths.append(name[1:].rstrip("/"))
    return paths, links


def dpkg(root, *arguments):
    """dpkg on a scratch root of its own database. The dependencies are the machine's,
    not the scratch root's, hence --force-depends."""
    return run(["dpkg", "--root=" + root, "--log=" + os.devnull, "--force-not-root", "--force-depends", *arguments],
               env=dict(os.environ, PATH=DPKG_PATH))


def make_dpkg_root(root):
    for folder in ("var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"):
        os.makedirs(os.path.join(root, folder))
    open(os.path.join(root, "var/lib/dpkg/status"), "w").close()


def title_still_moves(timeout=20.0):
    """Whether two screenshots a moment apart differ: the title screen is animated, so a
    game that still draws changes the picture, and a stopped one leaves it as it was."""
    import gamekit
    import time
    folder = tempfile.mkdtemp(prefix="kegrush-shots-")
    try:
        first = os.path.join(folder, "first.png")
        gamekit.screenshot(first)
        end = time.time() + timeout
        while time.time() < end:
            time.sleep(0.5)
            later = os.path.join(folder, "later.png")
            gamekit.screenshot(later)
            difference = subprocess.run(["compare", "-metric", "AE", first, later, "null:"],
                                        capture_output=True, text=True).stderr.strip()
            if difference and float(difference.split()[0]) > 0:
                return True
        return False
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class PackageFolder:
    """One package made for the whole run: packing the art takes a while."""
    folder = None
    package = None

    @classmethod
    def get(cls):
        if cls.package is None:
            cls.folder = tempfile.mkdtemp(prefix="kegrush-package-")
            cls.package = make_package(cls.folder)
        return cls.package

    @classmethod
    def remove(cls):
        if cls.folder:
            shutil.rmtree(cls.folder, ignore_errors=True)


class ThePackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = PackageFolder.get()

    def field(self, name):
        return run(["dpkg-deb", "--field", self.package, name]).strip()

    def test_its_dependencies_come_from_the_linked_libraries(self):
        depends = [d.strip().split()[0] for d in self.field("Depends").split(",")]
        # libgl1 and xfonts-base are no program's link: SDL opens libGL.so.1 itself and
        # draws its message boxes with the core X fonts.
        for package in ("libc6", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libglu1-mesa", "libgl1", "xfonts-base"):
            self.assertIn(package, depends)
        self.assertTrue(any(d.startswith("libavcodec") for d in depends), depends)
        if os.path.exists(os.path.join(BUILD, "game", "config")):
            self.assertTrue(any(d.startswith("libqt6widgets") for d in depends), "the settings dialog's Qt")
        self.assertEqual(self.field("Package"), PACKAGE)
        self.assertEqual(self.field("Section"), "games")
        self.assertEqual(self.field("Homepage"), "https://github.com/kegrush/kegrush")

    def test_apt_would_install_it_here(self):
        # Simulated only: every dependency is one this machine can meet (it built and
        # runs the game), so a wrong package name or version shows here.
        if shutil.which("apt-get") is None:
            self.skipTest("no apt-get")
        out = run(["apt-get", "install", "--simulate", "-q", os.path.abspath(self.package)])
        self.assertIn("Inst %s " % PACKAGE, out)
        self.assertNotIn("Remv ", out, "installing it would remove nothing")

    def test_it_holds_the_installed_tree_and_nothing_of_the_players(self):
        paths, links = packed_files(self.package)
        self.assertEqual(links.get("/usr/bin/kegrush"), "../lib/kegrush/kegrush")
        for path in ("/usr/lib/kegrush/kegrush", "/usr/share/kegrush/data/Ball.ms3d",
                     "/usr/share/applications/%s.desktop" % install_test.APP_ID,
                     "/usr/share/metainfo/%s.metainfo.xml" % install_test.APP_ID,
                     "/usr/share/icons/hicolor/256x256/apps/%s.png" % install_test.APP_ID,
                     "/usr/share/man/man6/kegrush.6", "/usr/share/doc/kegrush/copyright"):
            self.assertIn(path, paths)
        outside = [p for p in paths if p and p != "/usr" and not p.startswith("/usr/")]
        self.assertEqual(outside, [], "everything under /usr")
        self.assertFalse([p for p in paths if "/." in p or p.endswith((".cfg", ".dat", ".000"))],
                         "no settings, scores or dot-folders: those are the player's")

    def test_lintian_finds_no_error(self):
        if shutil.which("lintian") is None:
            self.skipTest("lintian is not installed")
        done = subprocess.run(["lintian", "--no-tag-display-limit", self.package], capture_output=True, text=True,
                              timeout=240)
        print(done.stdout)
        self.assertFalse([l for l in done.stdout.splitlines() if l.startswith("E:")], done.stdout)


class ThePackageInstalled(install_test.PlaysTheInstalledGame, unittest.TestCase):
    """dpkg installs it into a scratch root, the player plays, dpkg removes it."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kegrush-dpkg-")
        os.chmod(self.root, 0o755)
        make_dpkg_root(self.root)
        dpkg(self.root, "--install", PackageFolder.get())
        self.launcher = os.path.join(self.root, "usr/bin/kegrush")
        self.home = os.path.join(self.root, "home/player")
        os.makedirs(self.home)
        self.xdg_config = os.path.join(self.home, "xdg-config")
        self.xdg_data = os.path.join(self.home, "xdg-data")
        self.game = None
        # Root writes anywhere, so as root the game plays as nobody, in a home of its own.
        self.user = pwd.getpwnam("nobody") if os.geteuid() == 0 else None
        os.makedirs(os.path.join(self.xdg_config, "kegrush"))
        if self.user:
            for folder, _, _ in os.walk(self.home):
                os.chown(folder, self.user.pw_uid, self.user.pw_gid)

    def tearDown(self):
        self.stop_the_game()
        shutil.rmtree(self.root, ignore_errors=True)

    def player(self):
        if self.user is None:
            return {}
        return {"user": self.user.pw_uid, "group": self.user.pw_gid, "extra_groups": []}

    def test_the_player_plays_and_keeps_the_files_after_the_package_is_removed(self):
        status = run(["dpkg-query", "--admindir=" + os.path.join(self.root, "var/lib/dpkg"), "-W",
                      "-f=${Status}", PACKAGE])
        self.assertEqual(status, "install ok installed")
        self.play_to_the_title_and_quit({"XDG_CONFIG_HOME": self.xdg_config, "XDG_DATA_HOME": self.xdg_data},
                                        os.path.join(self.xdg_config, "kegrush"))
        players_files = [os.path.join(self.xdg_config, "kegrush", "VXL.cfg"),
                         os.path.join(self.xdg_config, "kegrush", "user.cfg"),
                         os.path.join(self.xdg_data, "kegrush", "highscor.dat")]
        for path in players_files:
            self.assertTrue(os.path.isfile(path), path)
        if self.user:
            self.assertEqual(os.stat(players_files[1]).st_uid, self.user.pw_uid, "written by the player")
        self.assertFalse(os.path.exists(os.path.join(self.root, "usr/lib/kegrush/user.cfg")))

        dpkg(self.root, "--remove", PACKAGE)
        self.assertFalse(os.path.exists(os.path.join(self.root, "usr/lib/kegrush")), "the programs are gone")
        self.assertFalse(os.path.lexists(self.launcher))
        for path in players_files:
            self.assertTrue(os.path.isfile(path), "%s left where it was" % path)

    def test_removing_the_package_while_the_game_runs_leaves_it_running(self):
        def remove_the_package(window):
            dpkg(self.root, "--remove", PACKAGE)
            self.assertFalse(os.path.lexists(self.launcher))
            # Still drawing after the removal: the picture changes from one moment to
            # the next (the title's animation), the window is still there.
            self.assertTrue(title_still_moves(), "the game stopped drawing once its files were removed")

        self.play_to_the_title_and_quit({"XDG_CONFIG_HOME": self.xdg_config, "XDG_DATA_HOME": self.xdg_data},
                                        os.path.join(self.xdg_config, "kegrush"), remove_the_package)
        self.assertTrue(os.path.isfile(os.path.join(self.xdg_config, "kegrush", "user.cfg")), "saved at exit")


if __name__ == "__main__":
    cases = [ThePackage, ThePackageInstalled]
    suite = unittest.TestSuite(unittest.defaultTestLoader.loadTestsFromTestCase(c) for c in cases)
    try:
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        PackageFolder.remove()
    sys.exit(0 if result.wasSuccessful() else 1)
