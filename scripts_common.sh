# Shared by run.sh and test.sh: installs what is missing, then builds. Sourced, not run.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libxmp-dev libmodplug-dev libopenmpt-dev
  libmspack-dev
  libsquish-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libswresample-dev
  libcairo2-dev fonts-dejavu-core libgcab-dev ffmpeg openmpt123
  libgtest-dev libbenchmark-dev xvfb xauth cabextract clang libclang-rt-14-dev
  dpkg-dev fakeroot file lintian appstream desktop-file-utils
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then return; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

build_game() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$dir" -j "$(nproc)"
}

# The libFuzzer targets in their own clang configuration (AddressSanitizer and UBSan).
build_fuzzers() {
  local dir="$1"
  cmake -S . -B "$dir" -DSM_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$dir" -j "$(nproc)"
}

# Runs every fuzz target for a bounded time on its seed corpus, two at a time. New inputs go to
# a scratch directory (the committed seeds stay as they are); a crash leaves its input in
# DIR/fuzz-artifacts/ and fails the step.
run_fuzzers() {
  local dir="$1" seconds="$2"
  local scratch="$dir/fuzz-scratch" artifacts="$dir/fuzz-artifacts"
  rm -rf "$scratch"
  mkdir -p "$scratch" "$artifacts"
  local pids=() names=() failed=0
  for target in "$dir"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    local name corpus
    name=$(basename "$target")
    corpus="fuzz/corpus/${name#fuzz_}"
    mkdir -p "$scratch/$name"
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$scratch/$name" "$corpus" >"$scratch/$name.log" 2>&1 &
    pids+=("$!")
    names+=("$name")
    if [ ${#pids[@]} -ge "$(nproc)" ]; then
      wait_fuzzer "${pids[0]}" "${names[0]}" "$scratch" || failed=1
      pids=("${pids[@]:1}")
      names=("${names[@]:1}")
    fi
  done
  for i in "${!pids[@]}"; do
    wait_fuzzer "${pids[$i]}" "${names[$i]}" "$scratch" || failed=1
  done
  return "$failed"
}

wait_fuzzer() {
  local pid="$1" name="$2" scratch="$3"
  if wait "$pid"; then
    echo "$name: $(grep -E 'stat::number_of_executed_units' "$scratch/$name.log" | awk '{print $2}')" \
      "inputs, $(grep -E 'stat::average_exec_per_sec' "$scratch/$name.log" | awk '{print $2}') a second, no crash"
  else
    echo "$name FAILED:"
    tail -n 40 "$scratch/$name.log"
    return 1
  fi
}
