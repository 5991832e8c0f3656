"""The whole program loses at most one ledger interval of a connection it could
not finish: connected until the recovery ledger holds two intervals, then
killed (SIGKILL) or left without its X server, it records the time at the next
start and says so. The ledger's interval is shortened to a few seconds here
(CHRONELLE_LEDGER_SECONDS); the program's own is a minute."""

import os
import re
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "whole"))
import harness  # noqa: E402
from harness import find, press, wait_text, ini_value  # noqa: E402

PHONEBOOK = "[Démo Test]\r\nutilisateur=jean\r\nmot de passe=secret\r\nresultat=connecte\r\n" \
            "delai=200\r\nduree=\r\n"
NAME = "Démo Test"
INTERVAL = 5
# The ledger's seconds when the program is stopped: two of its writes.
LEDGER_HOLDS = 2 * INTERVAL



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

    def ledger_seconds(self):
        try:
            ledger = self.session.read("recuperation.ini").decode("utf-8", "replace")
        except OSError:
            return 0
        found = re.search(r"secondes comptees=(\d+)", ledger)
        return int(found.group(1)) if found else 0

    def connect_for(self, extra_env=None):
        """Starts the program, connects, and lets it count until the ledger
        holds LEDGER_HOLDS seconds."""
        env = {"CHRONELLE_LEDGER_SECONDS": str(INTERVAL)}
        env.update(extra_env or {})
        proc = self.session.launch(env)
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 60),
                             "no counter window: " + self.session.last_words())
        self.used_before = self.used()
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 30), "not connected")
        self.assertTrue(harness.wait_until(lambda: self.ledger_seconds() >= LEDGER_HOLDS,
                                           120, 0.1), self.ledger_seconds())
        return proc

    def check_recovered(self):
        s = self.session
        # The program is gone: what its ledger holds is what must come back.
        self.held = self.ledger_seconds()
        self.assertGreaterEqual(self.held, LEDGER_HOLDS)
        self.assertTrue(os.path.exists(s.data("recuperation.ini")))
        again = s.launch()
        message = wait_text("ne s'est pas terminée normalement", 60)
        self.assertIsNotNone(message, harness.texts())
        self.assertIn(f"<{NAME}>", message)
        self.assertIn(f"ajouté au temps de connexion: 00h00mn{self.held:02d}sec.", message)
        press("OK")
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 30))
        self.assertEqual(self.used(), self.used_before + self.held)
        journal = s.read("journal.txt").decode("utf-8")
        line = re.search(r"^1=Fai:(.*) - Début:\d\d:\d\d:\d\d - Durée:00h00mn(\d\d)sec\r$",
                         journal, re.M)
        self.assertIsNotNone(line, journal)
        self.assertEqual(line.group(1), NAME)
        self.assertEqual(int(line.group(2)), self.held)
        self.assertFalse(os.path.exists(s.data("recuperation.ini")))
        self.assertIsNone(again.poll())

    def test_killed(self):
        proc = self.connect_for()
        proc.send_signal(signal.SIGKILL)
        proc.wait(10)
        self.check_recovered()

    def test_x_server_gone(self):
        xvfb, display = harness.start_xvfb()
        try:
            proc = self.connect_for({"DISPLAY": display})
            # Gone, as a crashed display would be, but leaving no lock file
            # behind for the next server to race over.
            xvfb.terminate()
            xvfb.wait(10)
            proc.wait(30)  # Qt leaves at once, without a last word to the program
        finally:
            if xvfb.poll() is None:
                xvfb.kill()
        self.check_recovered()


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)
