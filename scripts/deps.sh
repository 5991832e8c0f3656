#!/usr/bin/env bash
# Installs the Debian packages Chronelle needs to build and test, when missing.
# Sourced by run.sh, test.sh and bench/run.sh; "build", "test" or "bench" selects the set.
set -euo pipefail

# The test against a real NetworkManager daemon (tests/dialup/with_nm_netns.sh)
# runs only in CI or when asked: installing network-manager starts a system
# service that can take over the machine's network interfaces.
chronelle_real_nm_wanted() {
  [ "${CI:-}" = true ] || [ "${CHRONELLE_TEST_NM:-}" = 1 ]
}

chronelle_packages() {
  local set=$1
  # Qt Charts draws the statistics window; its CMake package needs Qt OpenGL's.
  # libdbus-1-dev: `chronelle --status` asks the running program with the bare library.
  # qt6-tools-dev and qt6-l10n-tools: qt_add_translations, lupdate and lrelease.
  local pkgs=(build-essential cmake qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
              qt6-tools-dev qt6-l10n-tools
              qt6-charts-dev libqt6opengl6-dev libdbus-1-dev
              libgl-dev libxkbcommon-dev fonts-dejavu-core)
  if [ "$set" = test ]; then
    pkgs+=(xvfb xauth x11-utils x11-apps dbus python3-dbusmock faketime xdotool
           python3-pyatspi at-spi2-core trayer
           iproute2 desktop-file-utils appstream dpkg-dev file
           clang-14 libclang-rt-14-dev tidy groff-base)
    if chronelle_real_nm_wanted; then
      pkgs+=(network-manager)
    fi
  fi
  # scripts/package.sh: dpkg-shlibdeps finds the package's library dependencies.
  if [ "$set" = package ]; then
    pkgs+=(dpkg-dev file)
  fi
  # scripts/screenshots.sh and scripts/icons.sh.
  if [ "$set" = docs ]; then
    pkgs+=(xvfb xauth xdotool x11-apps netpbm librsvg2-bin)
  fi
  if [ "$set" = bench ]; then
    # python3-dbusmock and busctl (systemd): the connected minute on NetworkManager;
    # vnstat: what `chronelle --status` is measured against.
    pkgs+=(libbenchmark-dev libglib2.0-dev libxcb1-dev valgrind strace xvfb xauth xdotool
           dbus python3 python3-dbusmock systemd vnstat)
  fi
  printf '%s\n' "${pkgs[@]}"
}

chronelle_install_deps() {
  local set=${1:-build}
  local missing=()
  while read -r p; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done < <(chronelle_packages "$set")
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Missing Debian packages. Run as root:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# Optimised, with line tables only: enough for backtraces and the sanitizers'
# reports, and about half the compile time of full debug information.
chronelle_configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "$@" >/dev/null
}

chronelle_build() {
  local dir=$1; shift
  chronelle_configure "$dir" "$@"
  cmake --build "$dir" -j"$(nproc)"
}

# The program alone (its resource folder is copied when the build is configured),
# without the test programs.
chronelle_build_program() {
  local dir=$1; shift
  chronelle_configure "$dir" "$@"
  cmake --build "$dir" -j"$(nproc)" --target chronelle
}
