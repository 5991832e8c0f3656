#!/usr/bin/env bash
# Builds the Debian package chronelle_<version>_<arch>.deb: a release build
# without the tests in build-deb/ (or the folder given), then CPack.
#   sudo apt install ./build-deb/chronelle_1.0.0_amd64.deb   # installs it
#   sudo apt remove chronelle                                # removes it
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
chronelle_install_deps package
dir=${1:-build-deb}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCHRONELLE_TESTS=OFF -DCHRONELLE_SANITIZE=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)"
rm -f "$dir"/chronelle_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/chronelle_*.deb
