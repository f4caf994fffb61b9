#!/usr/bin/env bash
# Installs what is missing, builds the game and its content, and runs the whole test suite.
cd "$(dirname "$0")"
source ./scripts_common.sh
install_packages
build_game build
ctest --test-dir build --output-on-failure -j "$(nproc)"

# Fuzzing: a short bounded run of every target (the long runs are in the README's "Fuzzing").
build_fuzzers build-fuzz
run_fuzzers build-fuzz "${FUZZ_SECONDS:-15}"

# A short soak on the sanitizer build of the fuzz configuration: random play must end without a
# crash, a leak or a sanitizer report (bench/soak.sh runs the long one).
SM_SOAK_FRAMES=${SOAK_FRAMES:-16000} SM_SOAK_BINARY="$PWD/build-fuzz/game/saltmariner" \
  build/tests/unit_tests --gtest_filter='Soak.*'
