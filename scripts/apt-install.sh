#!/usr/bin/env bash
# Installs the given Debian packages, as root or through sudo; without
# either it says what to install and fails. Quiet unless it fails.
# Usage: scripts/apt-install.sh PACKAGE...
set -euo pipefail
[ $# -gt 0 ] || exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Vorendal needs these Debian packages: $*" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  apt-get update && apt-get install -y $*" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: $*"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Another install under way (such as the system's own) is waited for.
if ! { "${sudo[@]}" apt-get update -qq &&
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
    install -y -qq "$@"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Installing $* failed." >&2
  exit 1
fi
