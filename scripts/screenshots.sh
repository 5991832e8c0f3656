#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb with the demo phonebook, in a
# temporary home: the counter window during a connection (docs/compteur.png)
# and the options dialog (docs/options.png), then its tracking page
# (docs/suivi.png). Usage: scripts/screenshots.sh [chronelle]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
chronelle_install_deps docs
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

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$root/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '\n' <"$root/display")"

env -u QT_QPA_PLATFORM -u CHRONELLE_SHARE -u DBUS_SESSION_BUS_ADDRESS \
  HOME="$root" CHRONELLE_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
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
xdotool key alt+c # Connexion
sleep 5
shot "$counter" docs/compteur.png
xdotool key alt+d # Déconnexion
sleep 2

xdotool key alt+o # the options menu
sleep 0.5
xdotool key a # Afficher les options...
options=$(window '^Options de Chronelle$')
sleep 1
shot "$options" docs/options.png
# The tracking page: a click on its title, third in the page selector.
xdotool mousemove --window "$options" $((48 * scale)) $((228 * scale)) click 1
sleep 1
shot "$options" docs/suivi.png
xdotool key Escape
