#!/usr/bin/env python3
"""Fails when a French text meant for the user is written outside Qt's
translation calls, in the folders whose texts have been made translatable;
then checks that translations/chronelle_*.ts hold every text of the sources,
each one translated.

    check_translatable.py SOURCE_DIR [LUPDATE]

The heuristic, kept simple on purpose:
- Every string literal of the listed files is read, comments and character
  literals left out.
- A literal inside the parentheses of tr(), translate(), QT_TR_NOOP() or
  QT_TRANSLATE_NOOP() is translatable: fine.
- A literal on a log line (qDebug, qInfo, qWarning, qCritical, qFatal and their
  qC* forms) is for developers: fine.
- Any other literal is a user-visible text when it holds a letter with a French
  accent (or « »), or two words of two letters or more separated by a space
  (a stop, comma or colon before it allowed):
  "Connexion inconnue" is one, "config.ini", "parametres", "HH:mm:ss",
  "org.freedesktop.DBus" or "%1: %2" are not.
- A literal that is data written in French (a settings key such as
  "date de debut", a line of the journal) is let through by a comment holding
  "untranslated:" and the reason, on its line or the line above.
- A run of such lines (a sample file written out, a document's fixed parts)
  is let through as a block: a comment "untranslated-begin: <reason>" on the
  line before it, "untranslated-end" on the line after.
- A file that is all data (the feedback documents) is let through whole by a
  comment "untranslated-file: <reason>" in its first ten lines.

With LUPDATE (the lupdate program), the sources are scanned into a copy of each
.ts file: an entry left unfinished, obsolete or vanished fails the check, so a
text marked in the sources but missing from the .ts (or translated no more) is
found.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

# Folders and files (from the source folder) whose texts go through tr().
CONVERTED = [
    "src/about",
    "src/core",
    "src/counter",
    "src/dialup",
    "src/feedback",
    "src/front",
    "src/main.cpp",
    "src/options",
    "src/session",
    "src/stats",
    "src/ui",
]

TRANSLATION_CALL = re.compile(r"\b(tr|translate|QT_TR_NOOP|QT_TRANSLATE_NOOP|QT_TR_N_NOOP)\s*\($")
LOG_LINE = re.compile(r"\bq(C?)(Debug|Info|Warning|Critical|Fatal)\b")
FRENCH_LETTER = re.compile(r"[àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ«»]")
TWO_WORDS = re.compile(r"(?<![%\w])[^\W\d_]{2,}[.,:;!?]?\s+[^\W\d_]{2,}")
MARKER = "untranslated:"
BLOCK_BEGIN = "untranslated-begin:"
BLOCK_END = "untranslated-end"
FILE_MARKER = "untranslated-file:"
FILE_MARKER_LINES = 10


def literals(text):
    """(line number, literal text, inside a translation call) for every string
    literal of C++ source `text`."""
    found = []
    i, line, n = 0, 1, len(text)
    # Open parentheses: True for those of a translation call.
    stack = []
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == "R" and text.startswith('R"', i) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_")):
            delim_end = text.find("(", i + 2)
            close = ")" + text[i + 2:delim_end] + '"'
            end = text.find(close, delim_end)
            end = n if end < 0 else end + len(close)
            found.append((line, text[delim_end + 1:end - len(close)], any(stack)))
            line += text.count("\n", i, end)
            i = end
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            found.append((line, text[i + 1:j], any(stack)))
            i = j + 1
        elif c == "(":
            stack.append(bool(TRANSLATION_CALL.search(text[max(0, i - 40):i + 1])))
            i += 1
        elif c == ")":
            if stack:
                stack.pop()
            i += 1
        else:
            i += 1
    return found


def user_text(literal):
    return bool(FRENCH_LETTER.search(literal) or TWO_WORDS.search(literal))


def untranslated(text):
    """(line, literal) of the user-visible texts outside translation calls."""
    lines = text.split("\n")
    if any(FILE_MARKER in line for line in lines[:FILE_MARKER_LINES]):
        return []
    # Line numbers inside untranslated-begin/end blocks.
    exempt = set()
    begin = None
    for number, line in enumerate(lines, 1):
        if BLOCK_BEGIN in line:
            begin = number
        elif BLOCK_END in line and begin is not None:
            exempt.update(range(begin, number + 1))
            begin = None
    faults = []
    for number, literal, translated in literals(text):
        if translated or not user_text(literal) or number in exempt:
            continue
        here = lines[number - 1]
        above = lines[number - 2] if number >= 2 else ""
        if LOG_LINE.search(here) or MARKER in here or MARKER in above:
            continue
        faults.append((number, literal))
    return faults


def self_check():
    cases = [
        ('show(QStringLiteral("Connexion inconnue"));', 1),
        ('show(tr("Connexion inconnue: « %1 »").arg(name));', 0),
        ('QCoreApplication::translate("Command", "Fichier endommagé");', 0),
        ('text = QStringLiteral("Prêt");', 1),
        ('read(QStringLiteral("parametres"), QStringLiteral("config.ini"));', 0),
        ('f(QStringLiteral("HH:mm:ss"), "%1 %2", "org.freedesktop.DBus");', 0),
        ('qWarning() << "cannot read the file";', 0),
        ('// untranslated: a settings key\nconst QString k = QStringLiteral("date de debut");', 0),
        ("// \"Texte en commentaire\"\nchar c = '\"'; /* \"autre texte\" */", 0),
        ('// untranslated-begin: a sample file\nf("mot de passe",\n  "Démo Échec");\n'
         '// untranslated-end\ng("Démo Échec");', 1),
        ('// untranslated-begin: never closed\nf("Démo Échec");', 1),
        ('#include "a.h"\n// untranslated-file: a document\'s fixed parts\nf("Prénom:");', 0),
        ("\n" * FILE_MARKER_LINES + '// untranslated-file: too far down\nf("Prénom:");', 1),
    ]
    for source, expected in cases:
        got = len(untranslated(source))
        if got != expected:
            sys.exit(f"check_translatable.py misjudges {source!r}: {got} fault(s), not {expected}")


def ts_entries(lupdate, source_dir):
    """Runs lupdate over src/ into a copy of each .ts file; the faults found."""
    faults = []
    folder = os.path.join(source_dir, "translations")
    with tempfile.TemporaryDirectory() as scratch:
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".ts"):
                continue
            copy = os.path.join(scratch, name)
            shutil.copy(os.path.join(folder, name), copy)
            subprocess.run([lupdate, "-silent", "-source-language", "fr", "-locations", "none",
                            os.path.join(source_dir, "src"), "-ts", copy],
                           check=True, stdout=subprocess.DEVNULL)
            content = open(copy, encoding="utf-8").read()
            for message in re.findall(r"<message.*?</message>", content, re.S):
                kind = re.search(r'<translation type="(unfinished|obsolete|vanished)"', message)
                if kind:
                    source = re.search(r"<source>(.*?)</source>", message, re.S).group(1)
                    faults.append(f"translations/{name}: {kind.group(1)}: {source[:70]!r}")
    return faults


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source_dir = sys.argv[1]
    self_check()
    files = []
    for entry in CONVERTED:
        path = os.path.join(source_dir, entry)
        if os.path.isdir(path):
            for root, _, names in os.walk(path):
                files += [os.path.join(root, f) for f in sorted(names) if f.endswith((".cpp", ".h"))]
        else:
            files.append(path)
    faults = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            for number, literal in untranslated(f.read()):
                faults.append(f"{os.path.relpath(path, source_dir)}:{number}: text outside tr(): \"{literal}\"")
    if len(sys.argv) == 3:
        faults += ts_entries(sys.argv[2], source_dir)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
