#!/usr/bin/env bash
# Configures and builds into build/ (programs in build/bin): the targets named
# as arguments, or everything (tests and benchmarks too) when none is named.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KYVERN_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=()
if [ $# -gt 0 ]; then
    targets=(--target "$@")
fi
cmake --build "$build" --parallel "${KYVERN_JOBS:-$(nproc)}" ${targets[@]+"${targets[@]}"}
