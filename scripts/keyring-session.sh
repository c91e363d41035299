#!/usr/bin/env bash
# Runs a command in a new D-Bus session whose Secret Service is a fresh keyring that
# was never unlocked (the state a desktop without a login keyring is in).
#   locked   gives the keyring a display of its own (so the prompt never takes the
#            focus from windows of other tests): a write waits on an unlock prompt
#            nobody answers.
#   refusing gives it no display: the prompt cannot show, so every write fails.
# The command sees the state in KIVOREL_KEYRING_STATE.
# Usage: keyring-session.sh locked|refusing COMMAND [ARGS...]
set -euo pipefail
state="$1"
shift
case "$state" in
  locked | refusing) ;;
  *) echo "keyring-session: unknown state '$state'" >&2; exit 2 ;;
esac
if [ -z "${KIVOREL_KEYRING_INNER:-}" ]; then
  if [ "$state" = locked ]; then
    exec env KIVOREL_KEYRING_INNER=1 xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp -noreset" \
      dbus-run-session -- "$0" "$state" "$@"
  fi
  exec env KIVOREL_KEYRING_INNER=1 dbus-run-session -- "$0" "$state" "$@"
fi
export XDG_RUNTIME_DIR="$(mktemp -d /tmp/kivorel-runtime.XXXXXX)"
export XDG_DATA_HOME="$(mktemp -d /tmp/kivorel-keyring.XXXXXX)"
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"' EXIT
if [ "$state" = refusing ]; then
  unset DISPLAY WAYLAND_DISPLAY
fi
eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)"
export KIVOREL_KEYRING_STATE="$state"
unset KIVOREL_KEYCHAIN_AVAILABLE
"$@"
