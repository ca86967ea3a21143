#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Kyvern Designer.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qtbase5-dev libqt5svg5 libqt5svg5-dev libqt5webkit5-dev
    libx11-dev
    libjs-dojo-core libjs-dojo-dijit libjs-dojo-dojox
    fonts-liberation
    libpoppler-qt5-dev
    xvfb xauth poppler-utils acl
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
