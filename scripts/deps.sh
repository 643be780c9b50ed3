#!/usr/bin/env bash
# Installs the Debian packages a build needs, when any is missing.
# Usage: scripts/deps.sh play|test
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev)
if [ "${1:-play}" = test ]; then
  # GoogleTest, and a real X server with a window manager, input and
  # screenshots for the end-to-end tests.
  packages+=(libgtest-dev xvfb openbox xdotool wmctrl x11-apps x11-utils imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
