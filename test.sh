#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then
# the whole suite again built with AddressSanitizer and UndefinedBehaviorSanitizer
# (the test against a real NetworkManager daemon only with CI=true or CHRONELLE_TEST_NM=1).
# Non-zero exit on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
chronelle_install_deps test

if ! chronelle_real_nm_wanted; then
  echo "test_nmnetns skipped: the test against a real NetworkManager daemon runs with CI=true or CHRONELLE_TEST_NM=1 (as root: it installs network-manager)."
fi

chronelle_build build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

# The sanitizer runtimes' options are linked into every program of that build
# (cmake/sanitizer_defaults.cpp).
# The installed layout and the package do not change with the sanitizers: the
# packaging tests run once, above.
chronelle_build build-asan -DCHRONELLE_SANITIZE=ON
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -LE packaging -j"$(nproc)")

# Each libFuzzer target for about 30 s on the corpus kept in fuzz/corpus/.
fuzz/run.sh 30
