#!/usr/bin/env bash
# Installs what is missing, builds the game and its content, and runs the whole test suite.
cd "$(dirname "$0")"
source ./scripts_common.sh
install_packages
build_game build
ctest --test-dir build --output-on-failure -j "$(nproc)"
