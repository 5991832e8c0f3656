#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), and starts Chronelle.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
chronelle_install_deps build
chronelle_build_program build
exec build/bin/chronelle "$@"
