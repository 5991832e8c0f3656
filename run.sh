#!/usr/bin/env bash
# Installs what is missing, builds, and starts Chronelle.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
chronelle_install_deps build
chronelle_build build
exec build/bin/chronelle "$@"
