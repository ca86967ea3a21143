#!/usr/bin/env bash
# Installs, builds and opens the editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KYVERN_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$build/bin/kyverneditor" "$@"
