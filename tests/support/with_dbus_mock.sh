#!/bin/bash
# Runs a test program against a python3-dbusmock template on a private system or
# session bus, then tears both down.
# usage: with_dbus_mock.sh system|session TEMPLATE BUS-NAME TIME-LIMIT-SECONDS PROGRAM [ARGS...]
# TEMPLATE is a template name or file; BUS-NAME is the name the mock owns once ready.
set -euo pipefail
BUS=$1 TEMPLATE=$2 NAME=$3 LIMIT=$4
shift 4
PY=/usr/bin/python3   # Debian's interpreter, which has python3-dbusmock
if ! command -v dbus-daemon >/dev/null || ! "$PY" -c 'import dbusmock' 2>/dev/null; then
  echo "SKIP: dbus-daemon and python3-dbusmock are needed (scripts/deps.sh installs them)" >&2
  exit 77
fi

W=$(mktemp -d "${TMPDIR:-/tmp}/chronelle-dbusmock.XXXXXX")
BUSPID= MOCKPID=
cleanup() {
  if [ -n "$MOCKPID" ]; then kill "$MOCKPID" 2>/dev/null || true; wait "$MOCKPID" 2>/dev/null || true; fi
  if [ -n "$BUSPID" ]; then kill "$BUSPID" 2>/dev/null || true; wait "$BUSPID" 2>/dev/null || true; fi
  rm -rf "$W"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

cat >"$W/bus.conf" <<XML
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$BUS</type>
  <listen>unix:path=$W/bus.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
XML

dbus-daemon --config-file="$W/bus.conf" --nofork --nopidfile >"$W/bus.log" 2>&1 &
BUSPID=$!
if [ "$BUS" = system ]; then
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$W/bus.sock"
else
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$W/bus.sock"
fi
for _ in $(seq 100); do [ -S "$W/bus.sock" ] && break; sleep 0.05; done

"$PY" -m dbusmock --template "$TEMPLATE" >"$W/mock.log" 2>&1 &
MOCKPID=$!
for _ in $(seq 200); do
  dbus-send "--$BUS" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$NAME" 2>/dev/null \
    | grep -q 'boolean true' && break
  kill -0 "$MOCKPID" 2>/dev/null || { echo "the mock did not start:" >&2; cat "$W/mock.log" >&2; exit 1; }
  sleep 0.05
done

rc=0
timeout -k 5 "$LIMIT" "$@" || rc=$?
if [ "$rc" -ne 0 ]; then
  echo "--- mock log" >&2
  tail -n 40 "$W/mock.log" >&2
fi
exit "$rc"
