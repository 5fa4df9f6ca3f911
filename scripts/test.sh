#!/usr/bin/env bash
# Runs every check: each stage in scripts/test.d, in name order. Stops at the first that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
for stage in scripts/test.d/*.sh; do
    echo "==> ${stage}"
    bash "${stage}"
done
echo "==> all stages passed"
