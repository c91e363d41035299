#!/usr/bin/env bash
# Regenerates the logo PNGs under assets/image/ from mark.svg and wordmark.svg.
# Needs a build (scripts/build.sh); runs without a display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
render="${KIVOREL_BUILD_DIR:-$root/build}/tools/logo_render/kivorel_logo_render"
export QT_QPA_PLATFORM=offscreen
"$render" "$here/mark.svg" "$root/assets/image/mainLogoSmall.png" 45 45
"$render" "$here/wordmark.svg" "$root/assets/image/mainLogo-Cropped.png" 150 45
