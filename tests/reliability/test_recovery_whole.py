"""The whole program loses at most a minute of a connection it could not
finish: connected for 70 s, then killed (SIGKILL) or left without its X server,
it records the time at the next start and says so."""

import os
import re
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "whole"))
import harness  # noqa: E402
from harness import find, press, wait_text, ini_value  # noqa: E402

PHONEBOOK = "[Démo Test]\r\nutilisateur=jean\r\nmot de passe=secret\r\nresultat=connecte\r\n" \
            "delai=200\r\nduree=\r\n"
NAME = "Démo Test"
CONNECTED = 70



def own_display():
    """A second X server, for the program whose display is to be killed."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "800x600x24",
                             "-nolisten", "tcp"], pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        display += chunk
    os.close(r)
    return xvfb, ":" + display.decode().strip()


class Recovery(harness.SessionCase):
    def setUp(self):
        # A program that stops answering the accessibility bus must not hold the
        # run until ctest's time-out.
        signal.signal(signal.SIGALRM, lambda *_: self.fail("took more than 240 s"))
        signal.alarm(240)
        self.session.reset_home()
        self.session.write_data("demo-phonebook.ini", PHONEBOOK)

    def tearDown(self):
        signal.alarm(0)

    def used(self):
        return int(ini_value(self.session.read("config.ini"), NAME, "temps connecte") or 0)

    def connect_for(self, extra_env=None):
        """Starts the program, connects, and lets it count CONNECTED seconds."""
        proc = self.session.launch(extra_env)
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 30), "no counter window")
        self.used_before = self.used()
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 15), "not connected")
        time.sleep(CONNECTED)
        ledger = self.session.read("recuperation.ini").decode("utf-8")
        self.assertGreaterEqual(int(re.search(r"secondes comptees=(\d+)", ledger).group(1)), 60)
        return proc

    def check_recovered(self):
        s = self.session
        self.assertTrue(os.path.exists(s.data("recuperation.ini")))
        again = s.launch()
        message = wait_text("ne s'est pas terminée normalement", 30)
        self.assertIsNotNone(message, harness.texts())
        self.assertIn(f"<{NAME}>", message)
        self.assertRegex(message, r"ajouté au temps de connexion: 00h01mn\d\dsec\.")
        press("OK")
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 15))
        self.assertGreaterEqual(self.used(), self.used_before + 60)
        self.assertLessEqual(self.used(), self.used_before + CONNECTED + 1)
        journal = s.read("journal.txt").decode("utf-8")
        line = re.search(r"^1=Fai:(.*) - Début:\d\d:\d\d:\d\d - Durée:00h01mn(\d\d)sec\r$",
                         journal, re.M)
        self.assertIsNotNone(line, journal)
        self.assertEqual(line.group(1), NAME)
        self.assertFalse(os.path.exists(s.data("recuperation.ini")))
        self.assertIsNone(again.poll())

    def test_killed(self):
        proc = self.connect_for()
        proc.send_signal(signal.SIGKILL)
        proc.wait(10)
        self.check_recovered()

    def test_x_server_gone(self):
        xvfb, display = own_display()
        try:
            proc = self.connect_for({"DISPLAY": display})
            xvfb.kill()
            xvfb.wait(10)
            proc.wait(30)  # Qt leaves at once, without a last word to the program
        finally:
            if xvfb.poll() is None:
                xvfb.kill()
        self.check_recovered()


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)
