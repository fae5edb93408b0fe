#!/usr/bin/env bash
# Walks the main road (photographs, measuring triangles, stereo and mono
# points) on a real X display under Xvfb and saves the main window as the
# screen shows it:
#
#   scripts/main_road_screenshot.sh [build folder] [picture]
#
# (build/ and docs/main-road.png unless given).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
picture="${2:-$here/docs/main-road.png}"
mkdir -p "$(dirname "$picture")"
export VISTRAB_MAIN_ROAD_SCREENSHOT="$(cd "$(dirname "$picture")" && pwd)/$(basename "$picture")"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1600x1100x24" env QT_QPA_PLATFORM=xcb \
  "$build/tests/tests_app" --gtest_filter='MainRoadTest.*'
echo "saved $VISTRAB_MAIN_ROAD_SCREENSHOT"
