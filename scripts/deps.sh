#!/usr/bin/env bash
# Installs the Debian packages a build needs, when any is missing, as root
# or through sudo; without either it says what to install and fails.
# Usage: scripts/deps.sh play|test
set -euo pipefail

what=${1:-play}
case $what in
play | test) ;;
*)
  echo "usage: $0 play|test" >&2
  exit 2
  ;;
esac

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev)
if [ "$what" = test ]; then
  # GoogleTest, and a real X server with a window manager, input and
  # screenshots for the end-to-end tests; fontconfig to bring the font
  # cache up to date before the window manager first starts; the tools
  # that build and check the Debian package.
  packages+=(libgtest-dev xvfb openbox xdotool wmctrl x11-apps x11-utils x11-xserver-utils imagemagick fontconfig)
  # clang and its sanitizer and libFuzzer runtimes for the fuzz targets.
  packages+=(clang libclang-rt-14-dev)
  # Packaging checks: the .deb, its lint and its AppStream metainfo.
  packages+=(dpkg-dev file lintian appstream)
  # The installed file types as the desktop finds them: xdg-mime, with
  # File::MimeInfo and GLib's gio behind it, the MIME and desktop caches.
  packages+=(xdg-utils libfile-mimeinfo-perl libglib2.0-bin shared-mime-info desktop-file-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

"$(dirname "$0")/apt-install.sh" "${missing[@]}"

# A font cache left stale by the packages would be rebuilt by the window
# manager's first start, late enough to keep the game's window from
# appearing in time. Cheap when the cache is current.
if [ "$what" = test ]; then
  fc-cache >/dev/null 2>&1 || true
fi
