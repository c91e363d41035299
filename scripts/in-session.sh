#!/usr/bin/env bash
# Runs a command inside a desktop-like session: a Secret Service (gnome-keyring)
# on the current D-Bus session and a private runtime folder.
set -euo pipefail
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/kivorel-runtime.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR"
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v gnome-keyring-daemon >/dev/null; then
  eval "$(printf '' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)" || true
  export GNOME_KEYRING_CONTROL
fi
exec "$@"
