"""The options dialog of the real program under Xvfb: a connection saved with
an allowance of one hour and reset day 15, read back from config.ini and from
the counter window; help and Escape from the keyboard; the "Suivi" page's tray
icon shown from its save, the dialog still open; on an English desktop, the
dialog in English and the language chosen on its "Paramètres" page saved."""

import datetime
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import find, press, wait_text, wait_until  # noqa: E402
from test_whole import DEMO, ini_value  # noqa: E402
from tracking_common import SystemTray  # noqa: E402

TITLE = "Options de Chronelle"
ENGLISH_TITLE = "Chronelle options"
# An English desktop: the locale's variables cleared so that LANG alone speaks.
ENGLISH = {"LC_ALL": "", "LC_MESSAGES": "", "LANGUAGE": "", "LANG": "en_US.UTF-8"}
DURATION = re.compile(r"^(\d{3,}:\d\d:\d\d|\[ Illimité \])$")


def next_reset(day, today):
    """Reset day `day` fitted to this month, plus one calendar month."""
    year, month = (today.year + 1, 1) if today.month == 12 else (today.year, today.month + 1)
    following = datetime.date(year + (month == 12), month % 12 + 1, 1)
    last = (following - datetime.timedelta(days=1)).day
    return datetime.date(year, month, min(day, last))


class OptionsDialog(harness.SessionCase):
    def setUp(self):
        s = self.session
        s.reset_home()
        # The program of the previous test leaves the accessibility bus first.
        self.assertTrue(wait_until(lambda: not harness._apps(), 15), "previous program still listed")
        s.write_data("demo-phonebook.ini", DEMO)
        # The desktop's tray is looked for once, at start: there before the program.
        if self._testMethodName == "test_tray_icon_from_its_save":
            self.tray = SystemTray(s.env)
            self.addCleanup(self.tray.stop)
        self.title = TITLE
        if self._testMethodName == "test_english_desktop_and_language_choice":
            self.title = ENGLISH_TITLE
            self.proc = self.launch_counter(ENGLISH, names=("Connect",))
        else:
            self.proc = self.launch_counter()

    def dialog(self, timeout=15):
        return find(lambda n: n.getRole() == harness.pyatspi.ROLE_DIALOG and n.name == self.title,
                    timeout)

    def dialog_now(self):
        """The options dialog as the accessibility bus shows it now, or None."""
        for app in harness._apps():
            for n in harness._walk(app):
                if n.getRole() == harness.pyatspi.ROLE_DIALOG and n.name == self.title:
                    return n
        return None

    def open_options(self, key="a"):
        # "&Options" shows its menu, whose "&Afficher les options..." (in English
        # "Show &options...") opens the dialog.
        before = self.session.visible_windows()
        press("Options")
        self.assertTrue(wait_until(lambda: self.session.visible_windows() - before, 10, 0.05),
                        "no menu")
        dialog = None
        for _ in range(3):
            self.session.xdotool("key", key)  # again when the menu missed it
            dialog = self.dialog(5)
            if dialog is not None:
                break
        self.assertIsNotNone(dialog, "no options dialog")
        return dialog

    def of_role(self, node, role):
        return [n for n in harness._walk(node) if n.getRole() == role]

    def pick(self, combo, typed):
        """Opens a drop-down list and picks the entry typed (the open list has the keyboard)."""
        action = combo.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        before = self.session.visible_windows()
        action.doAction(names.index("ShowMenu"))
        self.assertTrue(wait_until(lambda: self.session.visible_windows() - before, 10, 0.05),
                        "the list did not open")
        self.session.xdotool("type", "--delay", "50", typed)
        self.session.xdotool("key", "Return")
        self.assertTrue(wait_until(lambda: combo.name == typed, 5), combo.name)

    def counter_durations(self):
        """The used, total and remaining captions of the counter window."""
        R = harness.pyatspi
        for window in (harness._app() or []):
            if any(n.getRole() == R.ROLE_PUSH_BUTTON and n.name in ("Connexion", "Déconnexion")
                   for n in harness._walk(window)):
                return [n.name for n in harness._walk(window)
                        if n.getRole() == R.ROLE_LABEL and DURATION.match(n.name or "")]
        return []

    def test_save_one_hour_and_day_15(self):
        s = self.session
        R = harness.pyatspi
        self.assertEqual(self.counter_durations(), ["000:00:00", "[ Illimité ]", "000:00:00"])
        before = s.read("config.ini")
        dialog = self.open_options()
        self.assertIsNotNone(find(lambda n: n.getRole() == R.ROLE_TEXT and
                                  n.queryText().getText(0, -1) == "jean", 10))

        defined = [n for n in self.of_role(dialog, R.ROLE_RADIO_BUTTON) if n.name == "Défini"]
        defined[0].queryAction().doAction(0)
        # The lists of the connection page: connection, hours, minutes, reset day.
        combos = self.of_role(dialog, R.ROLE_COMBO_BOX)
        self.assertEqual([c.name for c in combos[:4]], ["Démo Test", "000", "00", "01"])
        self.pick(combos[1], "001")
        self.pick(combos[3], "15")
        today = datetime.date.today()
        press("Enregistrer les paramètres de la connexion")
        summary = wait_text("Récapitulatif:", 15)
        self.assertIsNotNone(summary, harness.texts())
        reset = next_reset(15, today).strftime("%d/%m/%Y")
        self.assertIn("- temps total de connexion: défini (001h00mn)", summary)
        self.assertIn("- mot de passe: ********", summary)
        self.assertIn(f"(prochaine réinitialisation le {reset})", summary)
        press("OK")

        config = s.read("config.ini")
        self.assertEqual(ini_value(config, "Démo Test", "temps total"), "3600")
        self.assertEqual(ini_value(config, "Démo Test", "temps restant"), "3600")
        self.assertEqual(ini_value(config, "Démo Test", "temps connecte"), "0")
        self.assertEqual(ini_value(config, "Démo Test", "reinitialisation"), f"{reset}[15]")
        self.assertEqual(ini_value(config, "Démo Test", "page de démarrage"),
                         ini_value(before, "Démo Test", "page de démarrage"))
        for key in ("temps total", "temps restant", "reinitialisation"):
            self.assertEqual(ini_value(config, "Démo Coupure", key),
                             ini_value(before, "Démo Coupure", key))
        # The counter window reloaded the connection: one hour allowed, one hour left.
        self.assertTrue(wait_until(
            lambda: self.counter_durations() == ["000:00:00", "001:00:00", "001:00:00"], 10),
            self.counter_durations())
        self.assertIsNotNone(self.dialog_now(), "a save closed the dialog")

    def key(self, name):
        """A key pressed and released on the options dialog, as a hand does it (the
        release reaches whichever window has the keyboard by then)."""
        self.session.xdotool("search", "--name", f"^{TITLE}$", "windowfocus", "--sync")
        self.session.xdotool("keydown", name)
        time.sleep(0.08)
        self.session.xdotool("keyup", name)

    def test_help_and_escape_keys(self):
        self.open_options()
        self.key("F1")
        self.assertTrue(wait_until(lambda: any(o.endswith("/connexions.htm")
                                               for o in self.session.opened()), 10),
                        self.session.opened())
        self.key("Escape")
        self.assertTrue(wait_until(lambda: self.dialog_now() is None, 10), "Escape left it open")
        self.assertIsNone(self.proc.poll())
        self.assertIsNone(wait_text("quitter le programme", 1))  # Escape went to the dialog only

    def test_tray_icon_from_its_save(self):
        R = harness.pyatspi
        self.assertEqual(self.tray.items(), [])
        self.open_options()
        press("Suivi")
        box = find(lambda n: n.getRole() == R.ROLE_CHECK_BOX and
                   n.name == "Afficher l'icône dans la zone de notification", 10)
        self.assertIsNotNone(box, "no tray box")
        box.queryAction().doAction(0)
        self.assertTrue(wait_until(lambda: box.getState().contains(R.STATE_CHECKED), 5))
        press("Enregistrer les paramètres")
        self.assertIsNotNone(wait_text("Les paramètres ont été enregistrés.", 15), harness.texts())
        self.assertTrue(wait_until(lambda: self.tray.items() != [], 15), "no icon in the tray")
        press("OK")
        self.assertIsNotNone(self.dialog_now(), "a save closed the dialog")

    def test_english_desktop_and_language_choice(self):
        R = harness.pyatspi
        dialog = self.open_options("o")
        for caption in ("ISP connections", "Parameters", "Tracking", "Help", "Quit"):
            self.assertIsNotNone(find(lambda n, c=caption: n.getRole() == R.ROLE_PUSH_BUTTON and
                                      n.name == c, 10), caption)
        press("Parameters")
        language = find(lambda n: n.getRole() == R.ROLE_COMBO_BOX and
                        n.description.startswith("The interface's language"), 10)
        self.assertIsNotNone(language, "no language list")
        self.assertEqual(language.name, "Automatic")
        self.pick(language, "English")
        press("Save the parameters")
        saved = wait_text("The parameters were saved.", 15)
        self.assertIsNotNone(saved, harness.texts())
        self.assertIn("The chosen language will apply at the program's next start.", saved)
        with open(self.session.settings_file(), encoding="utf-8") as f:
            self.assertRegex(f.read(), r"(?m)^langue=en$")
        press("OK")
        self.assertIsNotNone(dialog)


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)
