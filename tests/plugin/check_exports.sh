#!/usr/bin/env bash
# The plugin library exports exactly one symbol: its entry.
set -euo pipefail
exports=$(nm -D --defined-only "$1" | awk '{print $3}')
if [ "$exports" != "init_endstone_plugin" ]; then
    echo "expected only init_endstone_plugin to be exported, found:" >&2
    echo "$exports" >&2
    exit 1
fi
echo "exports: $exports"
