#!/bin/bash
# Runs a test program against a NetworkManager mock (python3-dbusmock) on a
# private system bus, then tears both down.
# usage: with_nm_mock.sh TEMPLATE.py TIME-LIMIT-SECONDS PROGRAM [ARGS...]
export CHRONELLE_NM_MOCK=1
exec bash "$(dirname "$0")/../support/with_dbus_mock.sh" system "$1" \
  org.freedesktop.NetworkManager "${@:2}"
