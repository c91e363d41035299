#!/usr/bin/env bash
# Registers the kivorel:// scheme for this user, so the payment page's return
# link starts (or reaches) the client. Usage: register-url-scheme.sh [executable]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/bin/kivorel}")
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
sed "s|@KIVOREL_EXECUTABLE@|$exe|" "$root/packaging/kivorel.desktop.in" > "$apps/kivorel.desktop"
if command -v xdg-mime >/dev/null; then
  xdg-mime default kivorel.desktop x-scheme-handler/kivorel || true
fi
command -v update-desktop-database >/dev/null && update-desktop-database "$apps" 2>/dev/null || true
echo "kivorel:// links open $exe"
