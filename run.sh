#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the application.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/app/tq940 ]; then
  exec build/app/tq940 "$@"
fi
echo "Built the command-line tool and the simulator in build/app/:"
ls build/app
echo "Try: build/app/tq940-cli new /tmp/radio.pgm && build/app/tq940-cli show /tmp/radio.pgm"
