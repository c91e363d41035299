#!/usr/bin/env bash
# Runs a command inside a desktop-like session: a Secret Service (gnome-keyring)
# on the current D-Bus session and a private runtime folder. The keyring lives in
# a private data folder, so the developer's own keyrings are never touched.
# When the Secret Service stores and returns a probe secret,
# KIVOREL_KEYCHAIN_AVAILABLE=1 tells the tests that the keychain path must work.
set -euo pipefail
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/kivorel-runtime.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR"
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v gnome-keyring-daemon >/dev/null; then
  export XDG_DATA_HOME="$(mktemp -d /tmp/kivorel-keyring.XXXXXX)"
  # A non-empty password creates and unlocks the "login" collection without a prompt.
  eval "$(printf 'kivorel-session' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)" || true
  export GNOME_KEYRING_CONTROL="${GNOME_KEYRING_CONTROL:-}"
  if command -v secret-tool >/dev/null \
    && printf 'probe' | secret-tool store --label=kivorel-probe service kivorel-probe key probe 2>/dev/null \
    && [ "$(secret-tool lookup service kivorel-probe key probe 2>/dev/null)" = probe ]; then
    secret-tool clear service kivorel-probe key probe 2>/dev/null || true
    export KIVOREL_KEYCHAIN_AVAILABLE=1
  else
    echo "in-session: the Secret Service does not store secrets; keychain tests will be skipped" >&2
  fi
fi
exec "$@"
