"""The statistics window of the real program under Xvfb: with a journal of three
months, F6 in the counter window opens it on the selected connection and its
current period; its totals are read through the accessibility bus, and the CSV
export, saved through the file dialog, equals the expected file byte for byte.

The program's clock is set to Wednesday 10 March 2027 (libfaketime; the
monotonic clock is left alone, so its timers run as usual)."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import find, wait_until  # noqa: E402
from test_whole import DEMO  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(__file__), "fixtures")
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
TITLE = "Statistiques"

# Allowance of 20 h, reset on the 15th: the current period runs from 15/02/2027
# to 14/03/2027.
RECORDS = (";Chronelle\r\n"
           "[Démo Test]\r\ntemps total=72000\r\ntemps connecte=23119\r\n"
           "temps restant=48881\r\nreinitialisation=15/03/2027[15]\r\n"
           "page de démarrage=https://www.example.org/\r\n")

# What the journal says about Démo Test in that period: 30 min after midnight of
# a connection begun on the 14th, then 20 min, 3 h, 1 h 30 min 15 s, 5 min 5 s
# and 59 min 59 s; one line of the journal is damaged.
EXPECTED = {
    "Temps utilisé": "006:25:19",
    "Nombre de connexions": "6",
    "Durée moyenne": "001:09:13",
    "Connexion la plus longue": "003:00:00",
    "Forfait": "020:00:00",
    "Temps restant": "013:34:41",
    "Rythme régulier": "000:42:51 par jour",
    "Budget par jour": "002:42:56 sur 5 jours",
    "Lignes illisibles du journal": "1",
    # The volume file knows three of the six connections.
    "Données reçues": "13,0 Mo (3 connexions sur 6)",
    "Données envoyées": "1,5 Mo (3 connexions sur 6)",
}


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


class Statistics(harness.SessionCase):
    def setUp(self):
        s = self.session
        s.reset_home()
        for name, content in (("demo-phonebook.ini", DEMO.encode("utf-8")),
                              ("config.ini", RECORDS.encode("utf-8"))):
            with open(s.data(name), "wb") as f:
                f.write(content)
        with open(os.path.join(FIXTURES, "statistiques-journal.txt"), "rb") as f:
            journal = f.read()
        with open(s.data("journal.txt"), "wb") as f:
            f.write(journal)
        with open(os.path.join(FIXTURES, "statistiques-volumes.txt"), "rb") as f:
            volumes = f.read()
        with open(s.data("volumes.txt"), "wb") as f:
            f.write(volumes)
        # In the sanitizer build the preloaded clock library comes before the
        # sanitizer's runtime, which the runtime accepts once told so.
        asan = os.environ.get("ASAN_OPTIONS", "")
        self.proc = s.launch({"LD_PRELOAD": FAKETIME, "FAKETIME": "@2027-03-10 12:00:00",
                              "FAKETIME_DONT_FAKE_MONOTONIC": "1",
                              "FAKETIME_DONT_RESET": "1",
                              "ASAN_OPTIONS": (asan + ":" if asan else "")
                              + "verify_asan_link_order=0"})
        if find(lambda n: n.name == "Connexion", 20) is None:
            with open(s.log, encoding="utf-8", errors="replace") as log:
                self.fail("no counter window: " + log.read()[-3000:])

    def key_to(self, title, *keys):
        """Keys typed into the window of that title, as a hand does it."""
        self.session.xdotool("search", "--name", f"^{title}$", "windowactivate", "--sync")
        self.session.xdotool("search", "--name", f"^{title}$", "windowfocus", "--sync")
        for key in keys:
            self.session.xdotool("key", "--delay", "80", key)

    def window(self, timeout=15):
        return find(lambda n: n.getRole() == harness.pyatspi.ROLE_DIALOG and n.name == TITLE,
                    timeout)

    def figures(self, window):
        R = harness.pyatspi
        out = {}
        for n in harness._walk(window):
            if n.name in EXPECTED and n.getRole() == R.ROLE_TEXT:
                out[n.name] = text_of(n)
        return out

    def test_f6_totals_and_csv_export(self):
        s = self.session
        window = None
        for _ in range(4):
            self.key_to("Chronelle", "F6")
            window = self.window(4)
            if window is not None:
                break
        self.assertIsNotNone(window, "F6 opened no statistics window")
        # A drop-down list is named by its current entry on the accessibility bus.
        combos = {n.name for n in harness._walk(window)
                  if n.getRole() == harness.pyatspi.ROLE_COMBO_BOX}
        self.assertEqual(combos, {"Démo Test", "Période en cours (du 15/02/2027 au 14/03/2027)"})
        self.assertTrue(wait_until(lambda: self.figures(window) == EXPECTED, 10),
                        self.figures(window))

        # The export asks where to save through the file dialog; the name is typed in.
        target = os.path.join(s.root, "export", "mars.csv")
        os.makedirs(os.path.dirname(target))
        harness.press("Exporter en CSV")
        dialog = find(lambda n: n.getRole() == harness.pyatspi.ROLE_DIALOG
                      and n.name == "Exporter le tableau des jours", 15)
        self.assertIsNotNone(dialog, "no save dialog")
        time.sleep(0.5)
        self.key_to("Exporter le tableau des jours", "ctrl+a")
        s.xdotool("type", "--delay", "20", target)
        time.sleep(0.3)
        s.xdotool("key", "Return")
        self.assertTrue(wait_until(lambda: os.path.exists(target), 15), "nothing saved")
        with open(os.path.join(FIXTURES, "statistiques-attendu.csv"), "rb") as f:
            expected = f.read()
        self.assertTrue(wait_until(lambda: open(target, "rb").read() == expected, 5))

        # Escape closes the window, and only it.
        self.key_to(TITLE, "Escape")
        self.assertTrue(wait_until(lambda: self.window(0.5) is None, 10), "still open")
        self.assertIsNone(self.proc.poll())


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)
