#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with (the one list of them), and from npm the
# checker of the workflow files, at the version scripts/action-validator/package.json pins, and the Bedrock
# protocol library of the bot, at the version bot/package.json pins.
set -euo pipefail
packages=(
    cmake ninja-build pkg-config g++ clang-19 clang-format-19 clang-tidy-19 libclang-rt-19-dev
    libc++-19-dev libc++abi-19-dev
    nlohmann-json3-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev libedit-dev
    libicu-dev
    python3-clang-19 libclang-19-dev
    valgrind tmux python3 python3-venv
    libboost-dev chromium chromium-driver python3-selenium fonts-wqy-microhei
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
    git nodejs debian-archive-keyring curl strace xz-utils jq patchelf
)
sudo_if_needed() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
missing=()
for package in "${packages[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
# Debian's nodejs comes without npm, which is its own package there; other builds of nodejs bring npm along.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    sudo_if_needed apt-get update -qq
    DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq "${missing[@]}"
fi

validator=$(cd "$(dirname "$0")" && pwd)/action-validator
pinned=$(node -p "require('${validator}/package.json').devDependencies['@action-validator/cli']")
installed=$(node -p "require('${validator}/node_modules/@action-validator/cli/package.json').version" 2>/dev/null || true)
if [ "${installed}" != "${pinned}" ]; then
    npm ci --prefix "${validator}" --no-audit --no-fund --loglevel=error
fi

bot=$(cd "$(dirname "$0")/.." && pwd)/bot
pinned=$(node -p "require('${bot}/package.json').dependencies['bedrock-protocol']")
installed=$(node -p "require('${bot}/node_modules/bedrock-protocol/package.json').version" 2>/dev/null || true)
if [ "${installed}" != "${pinned}" ]; then
    npm ci --prefix "${bot}" --no-audit --no-fund --loglevel=error
fi
