#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and the independent
# file checkers need. Installs nothing when everything is already there.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-image-formats-plugins
  # the SVG pictures of the buttons and the toolbar (without its icon engine
  # an SVG icon is silently blank)
  libqt6svg6
  # Qt's own dialogs and buttons in Russian (its "qtbase" translation)
  qt6-translations-l10n
  # the shell's tests queue input as the window system does (QWindowSystemInterface)
  qt6-base-private-dev
  libopencv-dev libpugixml-dev libexif-dev libgsf-1-dev
  fonts-liberation fonts-dejavu-core
  # independent checkers used by the tests
  python3 python3-olefile python3-ezdxf libgsf-bin
  # printed pages read back: pdfinfo, pdftoppm, pdfimages, pdftotext
  poppler-utils
  xvfb xauth
  # number-text tests switch the C locale to a Russian one
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Russian locale the number-text tests switch to (a decimal comma).
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  echo "Generating the ru_RU.UTF-8 locale"
  if [ -f /etc/locale.gen ] && grep -q '^# *ru_RU.UTF-8 UTF-8' /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    "${sudo_cmd[@]}" locale-gen
  else
    "${sudo_cmd[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
  fi
fi
