#!/usr/bin/env bash
# The build for the real Linux host: Clang with libc++ linked into the plugin. Debian's GoogleTest is built for
# libstdc++, so this build is checked through the dev host built the same way rather than through the suite.
set -euo pipefail
cmake --preset libcxx >/dev/null
cmake --build --preset libcxx
library=build/libcxx/src/endstone_tavrin.so
tests/plugin/check_exports.sh "$library"
imports=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
if [ "$imports" != "ld-linux-x86-64.so.2 libc.so.6 libm.so.6 " ]; then
    echo "expected only the C library and the dynamic loader, found: $imports" >&2
    exit 1
fi
echo "imports: $imports"

# A host built with the same toolchain loads it and plays every example through.
for script in examples/*.devhost; do
    build/libcxx/devhost/devhost "$library" --script "$script" >/dev/null || {
        echo "$script fails with the libc++ build" >&2
        exit 1
    }
done
echo "examples pass with the libc++ build"
