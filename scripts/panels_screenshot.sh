#!/usr/bin/env bash
# Shows the main window with the plan tool strip, a chosen group's sub-panel
# and the toolbar on a real X display under Xvfb and saves it as the screen
# shows it:
#
#   scripts/panels_screenshot.sh [build folder] [picture]
#
# (build/ and docs/panels.png unless given).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
picture="${2:-$here/docs/panels.png}"
mkdir -p "$(dirname "$picture")"
export VISTRAB_PANELS_SCREENSHOT="$(cd "$(dirname "$picture")" && pwd)/$(basename "$picture")"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1600x1100x24" env QT_QPA_PLATFORM=xcb \
  "$build/tests/tests_app" --gtest_filter='ToolPanelsTest.TheScreenShowsTheStripASubPanelAndTheToolbar'
echo "saved $VISTRAB_PANELS_SCREENSHOT"
