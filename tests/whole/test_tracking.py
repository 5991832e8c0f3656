"""The "Suivi" settings with the real program under Xvfb on the demo phonebook:
the warning told once by a desktop notification with the time left, and the
line hung up when the allowance is reached, its record holding the allowance."""

import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import find, press, wait_until  # noqa: E402
from tracking_common import (NotificationDaemon, SystemTray, XEmbedTray,  # noqa: E402
                             ask_to_close, journal_durations, prepare, used)

ENTRY = "Démo Test"
PHONEBOOK = (f"[{ENTRY}]\r\nutilisateur=jean\r\nmot de passe=secret\r\nresultat=connecte\r\n"
             "delai=200\r\nduree=\r\n")


class Tracking(harness.SessionCase):
    def setUp(self):
        self.session.reset_home()
        self.daemon = NotificationDaemon(self.session.env)

    def tearDown(self):
        self.daemon.stop()

    def start(self):
        self.session.write_data("demo-phonebook.ini", PHONEBOOK)
        return self.launch_counter()

    def test_warning_told_and_hung_up_at_the_allowance(self):
        # One run for both, to keep the wall time short: an allowance of 20 s,
        # the warning 15 s before its end (5 s in), the hang-up at 20 s.
        s = self.session
        prepare(s, ENTRY, 20, avertissement="15", raccrocher_a_la_limite="1")
        proc = self.start()
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 30), "not connected")

        # The warning: one notification, with the time left.
        self.assertTrue(wait_until(lambda: any(t.startswith("Il reste")
                                               for t in self.daemon.texts()), 30),
                        self.daemon.texts())
        time.sleep(2)  # no second one for the same warning
        warnings = [t for t in self.daemon.texts() if t.startswith("Il reste")]
        self.assertEqual(len(warnings), 1, self.daemon.texts())
        match = re.fullmatch(rf"Il reste (\d{{3}}):(\d\d):(\d\d) sur la connexion {ENTRY}\.",
                             warnings[0])
        self.assertIsNotNone(match, warnings[0])
        left = int(match.group(1)) * 3600 + int(match.group(2)) * 60 + int(match.group(3))
        self.assertEqual(left, 15)

        # The hang-up: the record written at 20 s (±1), holding the allowance.
        self.assertTrue(wait_until(lambda: (used(s, ENTRY) or 0) > 0, 120, 0.05), "not hung up")
        # Cut at the allowance, to the second: the record holds it.
        self.assertTrue(19 <= used(s, ENTRY) <= 21, used(s, ENTRY))
        # The journal line follows the record: wait for it rather than read at once.
        self.assertTrue(wait_until(lambda: journal_durations(s, ENTRY) != [], 30),
                        "no journal line")
        self.assertEqual(journal_durations(s, ENTRY), [used(s, ENTRY)])
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 5), "still shown connected")
        self.assertIn(f"La connexion {ENTRY} a été coupée : le temps total de connexion est "
                      "atteint.", self.daemon.texts())
        self.assertIsNone(proc.poll())

    def test_tray_icon(self):
        s = self.session
        tray = SystemTray(s.env)
        try:
            prepare(s, ENTRY, 3600, zone_de_notification="1")
            proc = self.start()
            self.assertTrue(wait_until(lambda: tray.items() != [], 10), "no icon in the tray")
            tooltip = tray.tooltip()
            self.assertIn(f"Connexion: {ENTRY}", tooltip)
            self.assertIn("Temps restant: 001:00:00", tooltip)
            self.assertIn("Temps disponible par jour jusqu'au 01/", tooltip)
            # A click hides the counter window, another shows it again.
            def shown():
                return subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                       "^Chronelle$"], env=s.env, capture_output=True,
                                      text=True).stdout.strip() != ""

            self.assertTrue(shown())
            tray.click()
            self.assertTrue(wait_until(lambda: not shown(), 10), "the counter is still shown")
            tray.click()
            self.assertTrue(wait_until(shown, 10), "the counter is not shown again")
            self.assertIsNone(proc.poll())
        finally:
            tray.stop()

    def test_tray_icon_asks_for_attention_in_the_warning_range(self):
        """The icon's status turns to NeedsAttention in the warning range (5 s
        into the line here) and back to Active once the line is down; its menu
        as the panel reads it connects and disconnects."""
        s = self.session
        tray = SystemTray(s.env)
        try:
            prepare(s, ENTRY, 3600, avertissement="3595", zone_de_notification="1")
            proc = self.start()
            self.assertTrue(wait_until(lambda: tray.items() != [], 10), "no icon in the tray")
            self.assertEqual(tray.status(), "Active")
            self.assertTrue(tray.menu()["_Connexion"][1], tray.menu())
            tray.menu_click("_Connexion")
            self.assertTrue(wait_until(lambda: "_Déconnexion" in tray.menu(), 30),
                            "not connected")
            self.assertTrue(wait_until(lambda: tray.status() == "NeedsAttention", 30),
                            tray.status())
            tray.menu_click("_Déconnexion")
            self.assertTrue(wait_until(lambda: tray.status() == "Active", 30), tray.status())
            self.assertTrue(wait_until(lambda: "_Connexion" in tray.menu(), 30))
            self.assertIsNone(proc.poll())
        finally:
            tray.stop()

    def shown(self):
        """The counter window is mapped on the display."""
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Chronelle$"],
                              env=self.session.env, capture_output=True,
                              text=True).stdout.strip() != ""

    def hidden_then_tray_gone(self, tray, docked):
        """Hidden by a click on the icon, the counter comes back when the tray
        goes away, and the program runs on."""
        prepare(self.session, ENTRY, 3600, zone_de_notification="1")
        proc = self.start()
        self.assertTrue(wait_until(docked, 10), "no icon in the tray")
        self.assertTrue(self.shown())
        tray.click()
        self.assertTrue(wait_until(lambda: not self.shown(), 10), "the counter is still shown")
        tray.stop()
        self.assertTrue(wait_until(self.shown, 10), "the counter did not come back")
        self.assertIsNone(proc.poll())

    def test_counter_back_when_the_status_notifier_tray_goes(self):
        tray = SystemTray(self.session.env)
        try:
            self.hidden_then_tray_gone(tray, lambda: tray.items() != [])
        finally:
            tray.stop()

    def test_close_puts_the_counter_away_in_the_tray(self):
        """With the icon, the title bar's close button hides the counter: no
        question, the program runs on, the icon's click brings it back."""
        tray = SystemTray(self.session.env)
        try:
            prepare(self.session, ENTRY, 3600, zone_de_notification="1")
            proc = self.start()
            self.assertTrue(wait_until(lambda: tray.items() != [], 10), "no icon in the tray")
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                     "^Chronelle$"], env=self.session.env, capture_output=True,
                                    text=True).stdout.split()[0]
            ask_to_close(self.session.env, window)
            self.assertTrue(wait_until(lambda: not self.shown(), 10), "the counter is still shown")
            self.assertIsNone(find(lambda n: "quitter le programme" in (n.name or ""), 1))
            self.assertIsNone(proc.poll())
            tray.click()
            self.assertTrue(wait_until(self.shown, 10), "the counter is not shown again")
        finally:
            tray.stop()

    def test_counter_back_when_the_xembed_tray_goes(self):
        tray = XEmbedTray(self.session.env)
        try:
            self.hidden_then_tray_gone(tray, lambda: tray.icon() is not None)
        finally:
            tray.stop()


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)
