"""The interface's language, from the user's locale or the "langue" setting:
the command's help and messages, and the help page F1 opens, in French (a
French locale, C/POSIX, or langue=fr) or in English (any other locale, or
langue=en)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from urllib.parse import unquote, urlparse

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import wait_until  # noqa: E402

# The locale's variables, cleared so that LANG alone speaks.
LOCALE_VARIABLES = ("LC_ALL", "LC_MESSAGES", "LANGUAGE")

FRENCH_HELP = """Usage: chronelle [--help] [--version]
       chronelle --status[=text|json|i3blocks] [--connection NOM]

Compte le temps de connexion Internet par ligne commutée face à un forfait
mensuel. Fichiers: $CHRONELLE_HOME, sinon $XDG_DATA_HOME/chronelle/.
Service de connexion: CHRONELLE_DIALUP=networkmanager|pppd|demo.

--status affiche le temps utilisé et le temps restant de la connexion
sélectionnée (ou de NOM) puis se termine: text (une ligne), json (module
Waybar), i3blocks. Codes de sortie: 0, 1 (fichier endommagé), 2 (format ou
connexion inconnus), 33 (i3blocks, forfait dépassé).
"""

# LANG, the "langue" setting (None: not written), English expected.
CASES = [
    ("en_US.UTF-8", None, True),
    ("de_DE.UTF-8", None, True),
    ("fr_FR.UTF-8", None, False),
    ("C", None, False),
    ("C.UTF-8", None, False),
    ("en_US.UTF-8", "fr", False),
    ("fr_FR.UTF-8", "en", True),
    ("C", "en", True),
    ("de_DE.UTF-8", "auto", True),
]


def settings_text(language):
    return f"[parametres]\nlangue={language}\n"


class CommandLanguage(unittest.TestCase):
    """`chronelle --help` and `chronelle --status`, without a window."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="chronelle-language-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.home = os.path.join(self.root, "data")

    def run_command(self, lang, language, *args):
        env = {k: v for k, v in os.environ.items() if k not in LOCALE_VARIABLES}
        env.update(LANG=lang, CHRONELLE_HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                   XDG_DATA_HOME=os.path.join(self.root, "xdgdata"),
                   XDG_RUNTIME_DIR=self.root)
        conf = os.path.join(self.root, "config", "Chronelle", "Chronelle.conf")
        os.makedirs(os.path.dirname(conf), exist_ok=True)
        if language is None:
            if os.path.exists(conf):
                os.remove(conf)
        else:
            with open(conf, "w", encoding="utf-8") as f:
                f.write(settings_text(language))
        out = subprocess.run([harness.EXE, *args], env=env, capture_output=True, timeout=60)
        return out.returncode, out.stdout.decode("utf-8"), out.stderr.decode("utf-8")

    def test_help_and_status(self):
        record = os.path.join(self.home, "config.ini")
        for lang, language, english in CASES:
            with self.subTest(LANG=lang, langue=language):
                code, out, _ = self.run_command(lang, language, "--help")
                self.assertEqual(code, 0)
                if english:
                    self.assertIn("[--connection NAME]\n", out)
                    self.assertIn("Counts dial-up Internet connection time against a monthly "
                                  "allowance.\n", out)
                    self.assertIn("Exit codes: 0, 1 (damaged file)", out)
                else:
                    self.assertEqual(out, FRENCH_HELP)

                code, out, err = self.run_command(lang, language, "--status")
                self.assertEqual((code, out), (1, ""))
                self.assertEqual(err, f"No connection is saved: {record} does not exist.\n"
                                 if english else
                                 f"Aucune connexion n'est enregistrée: {record} n'existe pas.\n")

                code, out, err = self.run_command(lang, language, "--status=xml")
                self.assertEqual((code, out), (2, ""))
                self.assertEqual(err, "Unknown format: “xml”. Formats: text, json, i3blocks.\n"
                                 if english else
                                 "Format inconnu: « xml ». Formats: text, json, i3blocks.\n")


class HelpPages(harness.SessionCase):
    """F1 on the counter window opens the help page of the interface's language."""

    def press_f1(self):
        s = self.session
        s.xdotool("search", "--onlyvisible", "--name", "^Chronelle$", "windowfocus", "--sync")
        s.xdotool("keydown", "F1")
        time.sleep(0.08)
        s.xdotool("keyup", "F1")

    def test_f1_opens_the_page_of_the_language(self):
        share = os.path.realpath(os.path.join(os.path.dirname(harness.EXE), "..", "share",
                                              "chronelle"))
        # LANG, page expected
        for lang, page in [("en_US.UTF-8", "en/aide.htm"), ("fr_FR.UTF-8", "aide.htm")]:
            with self.subTest(LANG=lang):
                self.session.reset_home()
                cleared = {k: "" for k in LOCALE_VARIABLES}
                # The connect button, whichever language it speaks.
                self.launch_counter(dict(cleared, LANG=lang),
                                    names=("Connexion", "Connect", "Connection"))
                expected = os.path.join(share, page)
                self.press_f1()
                self.assertTrue(wait_until(lambda: any(
                    os.path.realpath(unquote(urlparse(o).path)) == expected
                    for o in self.session.opened()), 20),
                    self.session.opened())


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main()
