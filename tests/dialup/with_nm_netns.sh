#!/bin/bash
# Runs a test program against a real NetworkManager daemon on a private system
# bus, inside a throw-away network namespace with a veth pair, then tears it all
# down. Without root and "ip netns" the program still runs, and skips, told why
# by CHRONELLE_NM_NETNS_SKIP.
#
# Without udev, NetworkManager keeps every device unmanaged; remounting /sys
# read-only in its own mount namespace makes it skip udev. Two profiles are
# added: "Wired test" (ethernet, activates for real) and "DSL test" (PPPoE,
# fails for real when the kernel has no PPP).
# usage: with_nm_netns.sh TIME-LIMIT-SECONDS PROGRAM [ARGS...]
set -uo pipefail
LIMIT=$1
shift

run_skipped() { local reason=$1; shift; CHRONELLE_NM_NETNS_SKIP="$reason" timeout -k 5 "$LIMIT" "$@"; exit $?; }

# A daemon that could take over the network interfaces: only in CI or when asked.
[ "${CI:-}" = true ] || [ "${CHRONELLE_TEST_NM:-}" = 1 ] ||
  run_skipped "runs with CI=true or CHRONELLE_TEST_NM=1 (as root: ./test.sh installs network-manager)" "$@"
[ "$(id -u)" -eq 0 ] || run_skipped "needs root (a network namespace and a NetworkManager daemon)" "$@"
for tool in ip NetworkManager nmcli nm-online dbus-daemon dbus-send unshare; do
  command -v "$tool" >/dev/null || run_skipped "needs $tool (network-manager, iproute2, dbus)" "$@"
done

W=$(mktemp -d "${TMPDIR:-/tmp}/chronelle-nmns.XXXXXX")
NS=chronelle-nm-$$-$RANDOM
BUSPID= NMPID= NSMADE=
cleanup() {
  if [ -n "$NMPID" ]; then
    kill "$NMPID" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$NMPID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$NMPID" 2>/dev/null
    wait "$NMPID" 2>/dev/null
  fi
  [ -n "$NSMADE" ] && ip netns del "$NS" 2>/dev/null
  if [ -n "$BUSPID" ]; then kill "$BUSPID" 2>/dev/null; wait "$BUSPID" 2>/dev/null; fi
  rm -rf "$W"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

if ! err=$(ip netns add "$NS" 2>&1); then
  run_skipped "cannot make a network namespace (ip netns add: $err)" "$@"
fi
NSMADE=1
ip -n "$NS" link set lo up &&
  ip -n "$NS" link add vnm type veth peer name vpeer &&
  ip -n "$NS" addr add 198.51.100.1/24 dev vpeer &&
  ip -n "$NS" link set vpeer up || run_skipped "cannot make a veth pair in a namespace" "$@"

mkdir -p "$W/conf.d" "$W/conns" "$W/lib"
cat >"$W/bus.conf" <<XML
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=$W/bus.sock</listen><auth>EXTERNAL</auth>
 <policy context="default"><allow user="*"/><allow own="*"/><allow send_type="method_call"/>
 <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/></policy></busconfig>
XML
cat >"$W/NetworkManager.conf" <<INI
[main]
plugins=keyfile
dns=none
rc-manager=unmanaged
systemd-resolved=false
hostname-mode=none
auth-polkit=false
no-auto-default=*
[keyfile]
path=$W/conns
unmanaged-devices=interface-name:vpeer
[connectivity]
enabled=false
INI

dbus-daemon --config-file="$W/bus.conf" --nofork --nopidfile >"$W/bus.log" 2>&1 &
BUSPID=$!
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$W/bus.sock"
for _ in $(seq 100); do [ -S "$W/bus.sock" ] && break; sleep 0.05; done

# Mount points for NetworkManager's private tmpfs copies; left in place, since
# another run may be using them from its own mount namespace.
mkdir -p /run/NetworkManager /var/lib/NetworkManager
ip netns exec "$NS" unshare -m -u --propagation private sh -c "
  mount -t tmpfs tmpfs /run/NetworkManager && mount -t tmpfs tmpfs /var/lib/NetworkManager &&
  mount -o remount,ro /sys &&
  exec NetworkManager --no-daemon --config=$W/NetworkManager.conf --config-dir=$W/conf.d \
    --system-config-dir=$W/conf.d --state-file=$W/lib/state --intern-config=$W/lib/intern.conf" \
  >"$W/nm.log" 2>&1 &
NMPID=$!

up=
for _ in $(seq 150); do
  dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.NetworkManager 2>/dev/null \
    | grep -q 'boolean true' && { up=1; break; }
  kill -0 "$NMPID" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$up" ]; then
  reason="NetworkManager did not start in the namespace: $(tail -n 3 "$W/nm.log" | tr '\n' ' ')"
  run_skipped "$reason" "$@"
fi
nm-online -s -q -t 20 || true   # waits for the end of its start-up
timeout 30 nmcli con add type ethernet con-name "Wired test" ifname vnm autoconnect no \
  ipv4.method manual ipv4.addresses 198.51.100.2/24 ipv4.gateway 198.51.100.1 \
  ipv6.method disabled >/dev/null &&
  timeout 30 nmcli con add type pppoe con-name "DSL test" ifname vnm autoconnect no \
    pppoe.username dsluser pppoe.password dslpass >/dev/null || {
  echo "cannot add the test profiles" >&2
  tail -n 40 "$W/nm.log" >&2
  exit 1
}

export CHRONELLE_NM_NETNS=1
rc=0
timeout -k 5 "$LIMIT" "$@" || rc=$?
if [ "$rc" -ne 0 ]; then
  echo "--- NetworkManager log" >&2
  tail -n 60 "$W/nm.log" >&2
fi
exit "$rc"
