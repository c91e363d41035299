#!/usr/bin/env bash
# Makes generated clips (never committed) into the given folder, each with a
# moving picture, a tone and a keyframe every second. Clips already there are kept.
#
#   make_clips.sh OUTPUT_FOLDER          test clips, 6 s (2 s for short.mp4)
#   make_clips.sh --demo OUTPUT_FOLDER   the same names, 60 s (30 s for short.mp4)
#
# Clips: clip_480.mp4, clip_720.mp4, clip_1080.mp4, short.mp4, captions.vtt,
# ads/plan.mp4, ads/notice.mp4
# (see README.md).
set -euo pipefail
demo=0
if [[ "${1:-}" == "--demo" ]]; then demo=1; shift; fi
out="${1:?usage: make_clips.sh [--demo] OUTPUT_FOLDER}"
mkdir -p "$out"

make_clip() { # path width height seconds pattern tone
  local name="$1" w="$2" h="$3" secs="$4" pattern="${5:-testsrc2}" tone="${6:-440}"
  local target="$out/$name.mp4"
  [[ -s "$target" ]] && return 0
  mkdir -p "$(dirname "$target")"
  local tmp="$(dirname "$target")/.$(basename "$name").$$.tmp.mp4"
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "${pattern}=size=${w}x${h}:rate=24:duration=${secs}" \
    -f lavfi -i "sine=frequency=${tone}:sample_rate=48000:duration=${secs}" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 24 -keyint_min 24 -sc_threshold 0 \
    -c:a aac -b:a 64k -movflags +faststart -shortest "$tmp"
  mv "$tmp" "$target"
}

write_captions() { # path seconds
  local target="$1" secs="$2"
  [[ -s "$target" ]] && return 0
  mkdir -p "$(dirname "$target")"
  {
    printf 'WEBVTT\n'
    local s
    for ((s = 0; s + 2 <= secs; s += 3)); do
      printf '\n%02d:%02d:%02d.500 --> %02d:%02d:%02d.000\nزیرنویس %d\n' \
        $((s / 3600)) $((s / 60 % 60)) $((s % 60)) \
        $(((s + 2) / 3600)) $(((s + 2) / 60 % 60)) $(((s + 2) % 60)) $((s / 3 + 1))
    done
  } >"$target"
}

if ((demo)); then
  # The names the demo service serves, long enough to watch and to step through.
  make_clip clip_480 854 480 60
  make_clip clip_720 1280 720 60
  make_clip clip_1080 1920 1080 60
  make_clip short 854 480 30 smptebars 550
  write_captions "$out/captions.vtt" 60
  make_clip ads/plan 640 360 20 rgbtestsrc 660
  make_clip ads/notice 640 360 8 smptebars 330
  exit 0
fi

make_clip clip_480 854 480 6
make_clip clip_720 1280 720 6
make_clip clip_1080 1920 1080 6
make_clip short 426 240 2
# Adverts: a skippable one that outlasts its 6 s countdown, a short non-skippable one.
make_clip ads/plan 426 240 10 rgbtestsrc 660
make_clip ads/notice 426 240 3 smptebars 330

if [[ ! -s "$out/captions.vtt" ]]; then
  cat > "$out/captions.vtt" <<'VTT'
WEBVTT

00:00:00.500 --> 00:00:02.000
زیرنویس یک

00:00:02.500 --> 00:00:04.000
زیرنویس دو
VTT
fi

# The demo service's set with a 30 s 480 clip, for ten-second steps in both
# directions (served with --clips long); the other files are the ones above.
make_clip long/clip_480 854 480 30
for f in clip_720.mp4 clip_1080.mp4 short.mp4 captions.vtt ads; do
  ln -sfn "../$f" "$out/long/$f"
done
