#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb with the demo phonebook, in a
# temporary home: the counter window during a connection (docs/compteur.png)
# the options dialog (docs/options.png) with its tracking page (docs/suivi.png), and
# the statistics window over a journal of three months (docs/statistiques.png, also
# the help page's picture share/chronelle/statistiques.png). With --lang en, the
# same pictures of the English interface go to docs/en/ (and the English help
# page's picture to share/chronelle/en/statistiques.png). Usage:
# scripts/screenshots.sh [--lang fr|en] [chronelle]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
chronelle_install_deps docs
lang=fr
if [ "${1:-}" = --lang ]; then
  lang=$2
  shift 2
fi
case $lang in
  fr) out=docs help=share/chronelle locale=fr_FR.UTF-8 show_options=a statistics_title='^Statistiques$' ;;
  en) out=docs/en help=share/chronelle/en locale=en_US.UTF-8 show_options=o statistics_title='^Statistics$' ;;
  *) echo "unknown language: $lang" >&2; exit 2 ;;
esac
mkdir -p "$out"
exe=${1:-}
if [ -z "$exe" ]; then
  chronelle_build build
  exe=build/bin/chronelle
fi
exe=$(realpath "$exe")
scale=2 # a high-density screen, so the small window reads well in the README

root=$(mktemp -d /tmp/chronelle-shots-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root"/{data,config,xdgdata,runtime,bin}
chmod 700 "$root/runtime"
# The start page of a connection would open a browser: open nothing.
printf '#!/bin/sh\nexit 0\n' >"$root/bin/xdg-open"
chmod +x "$root/bin/xdg-open"

# A connection with a 20-hour allowance of which 7 h 34 mn are used.
next_reset=$(date -d "$(date +%Y-%m-01) +1 month" +%d/%m/%Y)
printf '%s\r\n' "[Démo Fournisseur]" "temps total=72000" "temps connecte=27245" \
  "temps restant=44755" "reinitialisation=${next_reset}[01]" \
  "page de démarrage=https://www.example.org/chronelle/" >"$root/data/config.ini"

# Three months of connections in the journal: most days one or two, of ten
# minutes to an hour and a half, and a second provider now and then.
python3 - "$root/data/journal.txt" <<'PY'
import datetime, random, sys
random.seed(7)
today = datetime.date.today()
first = (today.replace(day=1) - datetime.timedelta(days=62)).replace(day=1)
out = [";*** CHRONELLE ***", ";--- Journal des connexions ---", ";"]
day = first
while day <= today:
    lines = []
    for _ in range(random.choice((0, 1, 1, 2, 2, 3))):
        name = "Démo Fournisseur" if random.random() < 0.85 else "Démo Secours"
        start = random.randint(8 * 3600, 21 * 3600)
        seconds = random.randint(600, 5400)
        lines.append(f"Fai:{name} - Début:{start // 3600:02d}:{start % 3600 // 60:02d}:"
                     f"{start % 60:02d} - Durée:{seconds // 3600:02d}h"
                     f"{seconds % 3600 // 60:02d}mn{seconds % 60:02d}sec")
    if lines:
        out.append("[" + day.strftime("%A %-d %B %Y") + "]")  # C locale: English names
        out.append(f"Nombre de connexions={len(lines)}")
        out += [f"{n}={line}" for n, line in enumerate(lines, 1)]
    day += datetime.timedelta(days=1)
with open(sys.argv[1], "w", encoding="utf-8", newline="") as f:
    f.write("".join(line + "\r\n" for line in out))
PY

Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$root/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$root/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '\n' <"$root/display")"

env -u QT_QPA_PLATFORM -u CHRONELLE_SHARE -u DBUS_SESSION_BUS_ADDRESS -u LC_ALL -u LANGUAGE \
  LANG="$locale" HOME="$root" CHRONELLE_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
  XDG_DATA_HOME="$root/xdgdata" XDG_RUNTIME_DIR="$root/runtime" CHRONELLE_DIALUP=demo \
  QT_SCALE_FACTOR=$scale PATH="$root/bin:$PATH" "$exe" 2>/dev/null &
pids+=($!)

# Waits for a visible window of that title and prints its id.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  echo "no window '$1'" >&2
  return 1
}
shot() { xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmtopng >"$2"; echo "$2"; }

sleep 3 # the start-up window shows for two seconds
counter=$(window '^Chronelle$')
xdotool windowfocus --sync "$counter"
xdotool key alt+c # Connexion / Connect
sleep 5
shot "$counter" "$out/compteur.png"
xdotool key alt+d # Déconnexion / Disconnect
sleep 2

xdotool key alt+o # the options menu
sleep 0.5
xdotool key "$show_options" # Afficher les options... / Show options...
options=$(window '[Oo]ptions')
sleep 1
shot "$options" "$out/options.png"
# The tracking page: a click on its title, third in the page selector.
xdotool mousemove --window "$options" $((48 * scale)) $((228 * scale)) click 1
sleep 1
shot "$options" "$out/suivi.png"
xdotool key Escape
sleep 1

xdotool windowfocus --sync "$counter"
xdotool key F6 # the statistics window
statistics=$(window "$statistics_title")
sleep 2
shot "$statistics" "$out/statistiques.png"
cp "$out/statistiques.png" "$help/statistiques.png"
xdotool key Escape
