#!/usr/bin/env bash
# Copies into FOLDER the files this work tree would commit (tracked and new, ignored ones left out), as a clone of
# it would hold them, so tests of a fresh clone see the change under test, committed or not.
set -euo pipefail
destination=$(realpath -m "${1:?usage: tests/ci/copy_work_tree.sh FOLDER}")
cd "$(dirname "$0")/../.."
mkdir -p "${destination}"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    [ ! -e "${file}" ] || printf '%s\0' "${file}"
done | tar --null -T - -cf - | tar -xf - -C "${destination}"
