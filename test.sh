#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
#   ./test.sh             the whole suite (Release)
#   ./test.sh --asan      the whole suite with address + undefined-behaviour sanitizers (build-asan/)
#   ./test.sh --tsan      the link tests with the thread sanitizer (build-tsan/)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_deps

mode=${1:-}
build=build
flags=(-DCMAKE_BUILD_TYPE=Release)
filter=()
case "$mode" in
  "") ;;
  --asan) build=build-asan; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ940_SANITIZE=ON -DTQ940_BENCH=OFF) ;;
  --tsan) build=build-tsan; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ940_TSAN=ON -DTQ940_GUI=OFF -DTQ940_BENCH=OFF); filter=(-R '^Link|^Serial|^Transfer|^Sim|^TestMode|^Connect|^SafeWrite|^Fleet') ;;
  *) echo "usage: $0 [--asan|--tsan]" >&2; exit 64 ;;
esac

cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" "${filter[@]}"
