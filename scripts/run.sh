#!/usr/bin/env bash
# Installs what is missing, builds Ledrano, installs it into a program folder and starts it.
# Usage: scripts/run.sh [PROGRAM_FOLDER]   (default: ~/Ledrano)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$HOME/Ledrano}"
"$root/scripts/install-deps.sh"

build="$root/build/release"
if [ ! -x "$build/ledrano" ]; then
  echo "Building Ledrano: the first build takes a while (about 20 minutes on 2 cores)."
else
  echo "Building what changed since the last run."
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target ledrano ledrano-admin

mkdir -p "$folder"
# The program's data lives beside the executable; a rebuild replaces only the programs.
install -m 755 "$build/ledrano" "$folder/ledrano"
install -m 755 "$build/ledrano-admin" "$folder/ledrano-admin"
if [ ! -e "$folder/dataz.ISD" ] && [ ! -e "$folder/DATAZ.ISD" ]; then
  "$folder/ledrano-admin" init "$folder"
fi
exec "$folder/ledrano"
