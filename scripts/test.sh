#!/usr/bin/env bash
# Installs, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KYVERN_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
# Tests that need a real X server start their own under xvfb-run.
ctest --output-on-failure --parallel "${KYVERN_JOBS:-$(nproc)}"
