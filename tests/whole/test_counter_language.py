"""The counter window in English on a desktop that is not French: its
controls, a dial, the status service's errors, the question when leaving and
a desktop notification; the journal it writes stays in its own French format."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import find, press, wait_text  # noqa: E402
from test_status import NAME, Service  # noqa: E402
from tracking_common import NotificationDaemon, settings_text  # noqa: E402

ENTRY = "Démo Test"
PHONEBOOK = (f"[{ENTRY}]\r\nutilisateur=jean\r\nmot de passe=secret\r\nresultat=connecte\r\n"
             "delai=200\r\nduree=\r\n")

# The locale's variables, cleared so that LANG alone speaks.
CLEARED = {"LC_ALL": "", "LC_MESSAGES": "", "LANGUAGE": ""}

# Role, accessible name, description (the tooltip) of the counter's controls.
CONTROLS = [
    ("ROLE_PUSH_BUTTON", "Connect", "Connect"),
    ("ROLE_PUSH_BUTTON", "Options", "Program options"),
    ("ROLE_PUSH_BUTTON", "Help", "Help, about, registration..."),
    ("ROLE_PUSH_BUTTON", "ISP", "Information on the selected connection"),
    ("ROLE_PUSH_BUTTON", "Cancel", "Cancel the connection under way"),
    ("ROLE_LABEL", "ISP:", ""),
    ("ROLE_COMBO_BOX", ENTRY, "Internet service provider"),  # named by the entry shown
    ("ROLE_TEXT", "Connection information", "Connection information"),
]
# The durations' descriptions (their names are the durations shown).
DURATIONS = ["Connection time", "Total connection time", "Connection time left"]


class CounterLanguage(harness.SessionCase):
    def setUp(self):
        self.session.reset_home()
        self.daemon = NotificationDaemon(self.session.env)
        self.addCleanup(self.daemon.stop)

    def start(self, lang, **settings):
        s = self.session
        s.write_data("demo-phonebook.ini", PHONEBOOK)
        os.makedirs(os.path.dirname(s.settings_file()), exist_ok=True)
        with open(s.settings_file(), "w", encoding="utf-8") as f:
            f.write(settings_text(**settings))
        return self.launch_counter(dict(CLEARED, LANG=lang), names=("Connect",))

    def assert_controls_in_english(self):
        for role, name, description in CONTROLS:
            with self.subTest(control=name, description=description):
                node = find(lambda n, r=getattr(harness.pyatspi, role), na=name, d=description:
                            n.getRole() == r and n.name == na and n.description == d, 10)
                self.assertIsNotNone(node)
        for description in DURATIONS:
            with self.subTest(duration=description):
                self.assertIsNotNone(find(lambda n, d=description: n.description == d, 10))

    def test_german_desktop(self):
        self.start("de_DE.UTF-8")
        self.assert_controls_in_english()

    def test_english_desktop(self):
        s = self.session
        # An allowance alert of 200 % cannot be read: the desktop is told.
        proc = self.start("en_US.UTF-8", alertes="200")
        self.assert_controls_in_english()
        self.assertTrue(harness.wait_until(lambda: "The “alertes” or “unites” setting cannot be "
                                           "read: the default value is used."
                                           in self.daemon.texts(), 30),
                        self.daemon.texts())

        # The status service's errors: their names stay, their messages speak English.
        service = Service(s.env)
        self.assertTrue(harness.wait_until(service.up, 30), s.last_words())
        self.assertEqual(service.call("Connect", "Nobody"),
                         (f"{NAME}.Error.UnknownConnection",
                          "The connection “Nobody” does not exist."))

        press("Connect")
        self.assertIsNotNone(find(lambda n: n.name == "Disconnect", 30), s.last_words())
        self.assertEqual(service.call("Connect", ENTRY),
                         (f"{NAME}.Error.Connected",
                          f"Already connected to {ENTRY}: disconnect first."))

        # Leaving while connected: the question, its buttons in English.
        s.xdotool("search", "--onlyvisible", "--name", "^Chronelle$", "windowfocus", "--sync")
        s.xdotool("key", "Escape")
        question = wait_text("Do you still want to quit the program?", 30)
        self.assertIsNotNone(question, s.last_words())
        self.assertIn(f"A connection is up ({ENTRY}).", question)
        press("Yes")
        self.assertEqual(proc.wait(60), 0)

        # The journal keeps its French lines.
        journal = s.read("journal.txt").decode("utf-8")
        self.assertRegex(journal, rf"(?m)^1=Fai:{re.escape(ENTRY)} - Début:\d\d:\d\d:\d\d - "
                                  r"Durée:\d+h\d\dmn\d\dsec")


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main()
