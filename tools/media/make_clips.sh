#!/usr/bin/env bash
# Makes the short test clips (never committed) into the given folder:
# clip_480.mp4, clip_720.mp4, clip_1080.mp4 (6 s), short.mp4 (2 s), each with a
# moving picture, a tone and a keyframe every second, and captions.vtt.
# Clips already there are kept.
set -euo pipefail
out="${1:?usage: make_clips.sh OUTPUT_FOLDER}"
mkdir -p "$out"

make_clip() { # name width height seconds
  local name="$1" w="$2" h="$3" secs="$4"
  local target="$out/$name.mp4"
  [[ -s "$target" ]] && return 0
  local tmp="$out/.$name.$$.tmp.mp4"
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=${w}x${h}:rate=24:duration=${secs}" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=${secs}" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 24 -keyint_min 24 -sc_threshold 0 \
    -c:a aac -b:a 64k -movflags +faststart -shortest "$tmp"
  mv "$tmp" "$target"
}

make_clip clip_480 854 480 6
make_clip clip_720 1280 720 6
make_clip clip_1080 1920 1080 6
make_clip short 426 240 2

if [[ ! -s "$out/captions.vtt" ]]; then
  cat > "$out/captions.vtt" <<'VTT'
WEBVTT

00:00:00.500 --> 00:00:02.000
زیرنویس یک

00:00:02.500 --> 00:00:04.000
زیرنویس دو
VTT
fi
