#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with. The one list of them.
set -euo pipefail
packages=(
    cmake ninja-build pkg-config g++ clang-19 clang-format-19 clang-tidy-19 libclang-rt-19-dev
    libc++-19-dev libc++abi-19-dev
    nlohmann-json3-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev libedit-dev
    python3-clang-19 libclang-19-dev
    valgrind tmux python3
    libcpp-httplib-dev chromium chromium-driver python3-selenium fonts-wqy-microhei
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
)
sudo_if_needed() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
missing=()
for package in "${packages[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_if_needed apt-get update -qq
    DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq "${missing[@]}"
fi
