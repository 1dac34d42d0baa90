#!/usr/bin/env bash
# Installs the Debian packages Ledrano builds and runs with, only those that are missing.
set -euo pipefail

packages=(
  qt6-base-dev libgl-dev libsqlite3-dev libzip-dev libburn-dev libisofs-dev
  fonts-liberation libgtest-dev libbenchmark-dev cmake ninja-build g++
  qt6-translations-l10n poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
