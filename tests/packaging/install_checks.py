"""Checks of the installed program: `cmake --install` into a temporary prefix,
then the layout (pages, links, desktop entry, AppStream data, icons, manual
page), or the installed program under Xvfb opening its help page on F1.

usage: install_checks.py layout|helpkey BUILD_DIR SOURCE_DIR
"""

import gzip
import html.parser
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "whole"))
import harness  # noqa: E402

BUILD = SOURCE = ""

# Pages and texts the program opens from its resource folder, whether or not
# the window that opens them has been written yet.
REQUIRED_RESOURCES = {
    "aide.htm", "connexions.htm", "parametres.htm", "informations.htm",
    "enregistrement.htm", "licence.htm", "apropos.htm", "informations.txt",
    "chronelle.svg", "chronelle.png",
}
# Files of these names live in the user's data folder, not among the resources.
DATA_FILES = {"formulaire.htm", "formulaire.txt", "journal.txt", "volumes.txt"}
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def install(root):
    prefix = os.path.join(root, "prefix")
    subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    return prefix


def resources_named_in_sources():
    """Every page or text file name written as a literal in the program's sources."""
    names = set()
    pattern = re.compile(r'"([A-Za-z0-9_-]+\.(?:htm|txt))"')
    for folder, _, files in os.walk(os.path.join(SOURCE, "src")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    names.update(pattern.findall(f.read()))
    return names - DATA_FILES


class PageParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links, self.ids, self.charset, self.lang = [], set(), None, None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        if tag == "html":
            self.lang = attrs.get("lang")
        if tag == "meta" and "charset" in attrs:
            self.charset = attrs["charset"].lower()
        for key in ("href", "src"):
            if key in attrs:
                self.links.append(attrs[key])


def parse_page(path):
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")  # raises on a byte that is not UTF-8
    parser = PageParser()
    parser.feed(text)
    return parser


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class Layout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="chronelle-install-")
        cls.prefix = install(cls.root)
        cls.share = os.path.join(cls.prefix, "share")
        cls.pages = os.path.join(cls.share, "chronelle")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def test_program_installed(self):
        exe = os.path.join(self.prefix, "bin", "chronelle")
        self.assertTrue(os.access(exe, os.X_OK))
        out = subprocess.run([exe, "--version"], capture_output=True, text=True, check=True)
        self.assertRegex(out.stdout, r"^Chronelle \d+\.\d+\.\d+\n$")

    def test_every_page_the_program_opens_is_installed(self):
        named = resources_named_in_sources()
        self.assertIn("aide.htm", named)  # the scan itself works
        for name in sorted(REQUIRED_RESOURCES | named):
            with self.subTest(name=name):
                self.assertTrue(os.path.isfile(os.path.join(self.pages, name)))

    def test_links_between_pages_resolve(self):
        # The French pages, and the English ones in en/ (their own links stay in
        # en/, the stylesheet and pictures are the French pages').
        for folder, lang in ((self.pages, "fr"), (os.path.join(self.pages, "en"), "en")):
            with self.subTest(lang=lang):
                self.check_links(folder, lang)

    def check_links(self, folder, lang):
        pages = sorted(n for n in os.listdir(folder) if n.endswith(".htm"))
        parsed = {name: parse_page(os.path.join(folder, name)) for name in pages}
        for name, page in parsed.items():
            self.assertEqual(page.charset, "utf-8", name)
            self.assertEqual(page.lang, lang, name)
            self.assertIn("chronelle.css", [os.path.basename(l) for l in page.links], name)
            for link in page.links:
                with self.subTest(page=name, link=link):
                    url = urllib.parse.urlsplit(link)
                    if url.scheme:
                        self.assertIn(url.scheme, ("https", "mailto"))
                        continue
                    target = url.path or name
                    self.assertTrue(os.path.isfile(os.path.join(folder, target)))
                    if url.fragment:
                        self.assertIn(url.fragment, parsed[target].ids)
        # Every page can be reached from the main help page.
        reached, todo = set(), ["aide.htm"]
        while todo:
            name = todo.pop()
            if name in reached:
                continue
            reached.add(name)
            todo += [urllib.parse.urlsplit(l).path for l in parsed[name].links
                     if l.split("#")[0].endswith(".htm") and "://" not in l]
        self.assertEqual(reached, set(pages))

    def test_every_help_page_in_english(self):
        """F1 under an English interface opens en/<page>: every French page has one,
        with the same anchors, so that links into a page reach the same place."""
        english = os.path.join(self.pages, "en")
        french = sorted(n for n in os.listdir(self.pages) if n.endswith(".htm"))
        self.assertEqual(sorted(n for n in os.listdir(english) if n.endswith(".htm")), french)
        for name in french:
            with self.subTest(page=name):
                self.assertLessEqual(parse_page(os.path.join(self.pages, name)).ids,
                                     parse_page(os.path.join(english, name)).ids)

    @unittest.skipUnless(shutil.which("tidy"), "tidy is not installed")
    def test_pages_are_valid_html(self):
        for folder in (self.pages, os.path.join(self.pages, "en")):
            for name in sorted(os.listdir(folder)):
                if name.endswith(".htm"):
                    with self.subTest(page=os.path.join(folder, name)):
                        out = subprocess.run(["tidy", "-q", "-e", os.path.join(folder, name)],
                                             capture_output=True, text=True)
                        self.assertEqual(out.stderr.strip(), "")
                        self.assertEqual(out.returncode, 0)

    def test_translation_installed(self):
        path = os.path.join(self.pages, "translations", "chronelle_en.qm")
        with open(path, "rb") as f:
            self.assertEqual(f.read(16), bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd"))

    def test_information_text_is_utf8_with_crlf(self):
        with open(os.path.join(self.pages, "informations.txt"), "rb") as f:
            data = f.read()
        data.decode("utf-8")
        self.assertFalse(data.startswith(b"\xef\xbb\xbf"))
        self.assertTrue(data.endswith(b"\r\n"))
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
        self.assertEqual(data.count(b"\r"), data.count(b"\r\n"))

    def test_desktop_entry(self):
        entry = os.path.join(self.share, "applications", "fr.trevalde.Chronelle.desktop")
        subprocess.run(["desktop-file-validate", entry], check=True)
        with open(entry, encoding="utf-8") as f:
            keys = dict(l.rstrip("\n").split("=", 1) for l in f if "=" in l)
        self.assertEqual(keys["Exec"], "chronelle")
        self.assertEqual(keys["Icon"], "fr.trevalde.Chronelle")
        self.assertIn("Network", keys["Categories"].split(";"))

    def test_appstream_metadata(self):
        folder = os.path.join(self.share, "metainfo")
        files = os.listdir(folder)
        self.assertEqual(len(files), 1)
        self.assertEqual(files, ["fr.trevalde.Chronelle.metainfo.xml"])
        subprocess.run(["appstreamcli", "validate", "--no-net", "--strict",
                        os.path.join(folder, files[0])], check=True, stdout=subprocess.DEVNULL)

    def test_icons(self):
        hicolor = os.path.join(self.share, "icons", "hicolor")
        self.assertTrue(os.path.isfile(os.path.join(hicolor, "scalable", "apps", "fr.trevalde.Chronelle.svg")))
        for size in ICON_SIZES:
            with self.subTest(size=size):
                path = os.path.join(hicolor, f"{size}x{size}", "apps", "fr.trevalde.Chronelle.png")
                self.assertEqual(png_size(path), (size, size))

    def test_manual_page(self):
        # English in man1, French in fr/man1, as man looks for them.
        for folder, heading in (("man1", "NAME"), (os.path.join("fr", "man1"), "NOM")):
            with self.subTest(folder=folder):
                path = os.path.join(self.share, "man", folder, "chronelle.1.gz")
                with gzip.open(path, "rb") as f:
                    page = f.read()
                text = page.decode("utf-8")
                self.assertIn(f".SH {heading}\n", text)
                for word in ("--help", "--version", "CHRONELLE_HOME", "CHRONELLE_DIALUP",
                             "CHRONELLE_NM_TYPES", "Chronelle.conf", "autostart", "langue"):
                    self.assertIn(word.replace("-", "\\-"), text)
                out = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-ww", "-z"], input=page,
                                     capture_output=True)
                self.assertEqual(out.stderr.decode(), "")

    def test_one_licence_everywhere(self):
        """The licence of LICENSE is the one the help page, the AppStream data, the
        package's copyright file and the manual page name, and no other."""
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
            first = f.readline()
        self.assertEqual(first.strip(), "# PolyForm Noncommercial License 1.0.0")
        named = {
            os.path.join(self.pages, "licence.htm"): "PolyForm Noncommercial License 1.0.0",
            os.path.join(self.share, "metainfo", "fr.trevalde.Chronelle.metainfo.xml"):
                "<project_license>PolyForm-Noncommercial-1.0.0</project_license>",
            os.path.join(self.share, "doc", "chronelle", "copyright"):
                "License: PolyForm-Noncommercial-1.0.0",
        }
        for folder in ("man1", os.path.join("fr", "man1")):
            with gzip.open(os.path.join(self.share, "man", folder, "chronelle.1.gz"), "rb") as f:
                man = f.read().decode("utf-8")
            self.assertIn("PolyForm Noncommercial 1.0.0", man)
        named[os.path.join(self.pages, "en", "licence.htm")] = "PolyForm Noncommercial License 1.0.0"
        for path, text in named.items():
            with open(path, encoding="utf-8") as f:
                content = f.read()
            self.assertIn(text, content, path)
            for other in ("CC BY-NC", "CC-BY-NC", "creativecommons.org"):
                self.assertNotIn(other, content, path)


class HelpKey(unittest.TestCase):
    """The installed program, with no hint where its pages are, opens aide.htm
    through the desktop's opener when F1 is pressed in the counter window."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="chronelle-helpkey-")
        self.procs = []
        self.addCleanup(shutil.rmtree, self.root, True)
        self.addCleanup(self.stop_all)

    def stop_all(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def start_xvfb(self):
        xvfb, display = harness.start_xvfb()
        self.procs.append(xvfb)
        self.xvfb = xvfb
        return display

    def environment(self, display, fake_bin, log):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("CHRONELLE_", "XDG_", "QT_", "DBUS_", "KDE_",
                                      "GNOME_", "DESKTOP_"))}
        home = os.path.join(self.root, "home")
        for sub in ("data", "config", "xdgdata", "runtime"):
            os.makedirs(os.path.join(home, sub))
        os.chmod(os.path.join(home, "runtime"), 0o700)
        env.update({
            "DISPLAY": display,
            "HOME": home,
            "CHRONELLE_HOME": os.path.join(home, "data"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "xdgdata"),
            "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
            "CHRONELLE_DIALUP": "demo",
            # Never the user's session bus.
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(home, "no-bus"),
            "PATH": fake_bin + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
            "OPENER_LOG": log,
        })
        return env

    def counter_window(self, env, deadline, program, errors):
        """The visible "Chronelle" window of the counter's size (the splash comes first)."""
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Chronelle$"],
                                   capture_output=True, text=True, env=env).stdout.split()
            for window in found:
                geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                          capture_output=True, text=True, env=env).stdout
                size = dict(l.split("=", 1) for l in geometry.split())
                if size.get("WIDTH") == "190" and size.get("HEIGHT") == "81":
                    return window, found
            time.sleep(0.2)
        errors.seek(0)
        answers = subprocess.run(["xdpyinfo"], env=env, capture_output=True,
                                 check=False).returncode == 0
        self.fail(f"the counter window did not appear; the X server {env['DISPLAY']} "
                  + ("runs" if self.xvfb.poll() is None else f"ended ({self.xvfb.poll()})")
                  + (" and answers" if answers else " and does not answer") + "; the program "
                  + ("still runs" if program.poll() is None else f"ended ({program.poll()})")
                  + " and said:\n" + errors.read())

    def test_f1_opens_the_installed_help_page(self):
        prefix = install(self.root)
        fake_bin = os.path.join(self.root, "bin")
        os.makedirs(fake_bin)
        log = os.path.join(self.root, "opened.txt")
        opener = os.path.join(fake_bin, "xdg-open")
        with open(opener, "w", encoding="utf-8") as f:
            f.write('#!/bin/sh\nprintf \'%s\\n\' "$@" >> "$OPENER_LOG"\n')
        os.chmod(opener, 0o755)

        env = self.environment(self.start_xvfb(), fake_bin, log)
        errors = open(os.path.join(self.root, "stderr.txt"), "w+", encoding="utf-8")
        self.addCleanup(errors.close)
        program = subprocess.Popen([os.path.join(prefix, "bin", "chronelle")], env=env,
                                   stdout=subprocess.DEVNULL, stderr=errors)
        self.procs.append(program)
        # The waits are stretched on a loaded machine, as the whole-program tests' are.
        window, windows = self.counter_window(env, time.monotonic() + 30 * harness.SLOWDOWN,
                                              program, errors)

        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "F1"], env=env, check=True)
        deadline = time.monotonic() + 15 * harness.SLOWDOWN
        while not os.path.exists(log) and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)

        errors.seek(0)
        self.assertTrue(os.path.exists(log), "nothing was opened; program said:\n" + errors.read())
        with open(log, encoding="utf-8") as f:
            opened = f.read().split("\n")[:-1]
        self.assertEqual(len(opened), 1, opened)
        url = urllib.parse.urlsplit(opened[0])
        self.assertEqual(url.scheme, "file")
        expected = os.path.join(os.path.realpath(prefix), "share", "chronelle", "aide.htm")
        self.assertEqual(os.path.realpath(urllib.parse.unquote(url.path)), expected)
        # No message box (such as "Fichier d'aide ... introuvable.") came up.
        now = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Chronelle$"],
                             capture_output=True, text=True, env=env).stdout.split()
        self.assertEqual(now, windows)
        self.assertIsNone(program.poll())


if __name__ == "__main__":
    which, BUILD, SOURCE = sys.argv[1:4]
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(
        {"layout": Layout, "helpkey": HelpKey}[which])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
