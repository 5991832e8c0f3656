#!/bin/bash
# Runs a test program against a notification daemon mock (python3-dbusmock's
# notification_daemon template) on a private session bus, then tears both down.
# usage: with_notification_mock.sh TIME-LIMIT-SECONDS PROGRAM [ARGS...]
export CHRONELLE_NOTIFY_MOCK=1
exec bash "$(dirname "$0")/../support/with_dbus_mock.sh" session notification_daemon \
  org.freedesktop.Notifications "$@"
