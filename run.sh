#!/usr/bin/env bash
# Installs what is missing, builds the game and its content, and starts it.
cd "$(dirname "$0")"
source ./scripts_common.sh
install_packages
build_game build
cd build/game
exec ./saltmariner "$@"
