#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program; arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/scripts/setup-deps.sh"
bash "$here/scripts/build.sh"
exec "${VISTRAB_BUILD_DIR:-$here/build}/vistrab" "$@"
