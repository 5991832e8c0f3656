#!/usr/bin/env bash
# Draws the PNG icons from the scalable one. Run after changing the SVG; the
# PNGs are committed, so neither the build nor the tests need this.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
chronelle_install_deps docs
svg=share/icons/hicolor/scalable/apps/fr.trevalde.Chronelle.svg
for size in 16 32 48 64 128 256; do
  mkdir -p "share/icons/hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "share/icons/hicolor/${size}x${size}/apps/fr.trevalde.Chronelle.png"
done
# The program's own copies, for desktops whose icon theme does not have it.
cp "$svg" share/chronelle/chronelle.svg
cp share/icons/hicolor/256x256/apps/fr.trevalde.Chronelle.png share/chronelle/chronelle.png
