#!/bin/bash
# Runs a test program against a notification daemon mock (python3-dbusmock's
# notification_daemon template) on a private session bus, then tears both down.
# usage: with_notification_mock.sh TIME-LIMIT-SECONDS PROGRAM [ARGS...]
set -euo pipefail
LIMIT=$1
shift
PY=/usr/bin/python3   # Debian's interpreter, which has python3-dbusmock
if ! command -v dbus-daemon >/dev/null || ! "$PY" -c 'import dbusmock' 2>/dev/null; then
  echo "SKIP: dbus-daemon and python3-dbusmock are needed (scripts/deps.sh installs them)" >&2
  exit 77
fi

W=$(mktemp -d "${TMPDIR:-/tmp}/chronelle-notify.XXXXXX")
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
  <type>session</type>
  <listen>unix:path=$W/bus.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
XML

dbus-daemon --config-file="$W/bus.conf" --nofork --nopidfile >"$W/bus.log" 2>&1 &
BUSPID=$!
export DBUS_SESSION_BUS_ADDRESS="unix:path=$W/bus.sock"
for _ in $(seq 100); do [ -S "$W/bus.sock" ] && break; sleep 0.05; done

"$PY" -m dbusmock --template notification_daemon >"$W/mock.log" 2>&1 &
MOCKPID=$!
for _ in $(seq 200); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null \
    | grep -q 'boolean true' && break
  kill -0 "$MOCKPID" 2>/dev/null || { echo "the mock did not start:" >&2; cat "$W/mock.log" >&2; exit 1; }
  sleep 0.05
done

export CHRONELLE_NOTIFY_MOCK=1
rc=0
timeout -k 5 "$LIMIT" "$@" || rc=$?
if [ "$rc" -ne 0 ]; then
  echo "--- mock log" >&2
  tail -n 40 "$W/mock.log" >&2
fi
exit "$rc"
