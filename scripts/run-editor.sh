#!/usr/bin/env bash
# Installs, builds what the editor runs (the editor, the viewer, the two
# stand-ins and the example projects) and opens the editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KYVERN_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" kyverneditor kyvernviewer kyvernengine kyvernassistant examples
exec "$build/bin/kyverneditor" "$@"
