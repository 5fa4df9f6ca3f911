#!/usr/bin/env bash
# Makes FOLDER a git repository of one commit holding the files this work tree would commit (tracked and new,
# ignored ones left out), so that a clone of it, or the folder itself, is a fresh clone of the change under test,
# committed or not.
set -euo pipefail
destination=$(realpath -m "${1:?usage: tests/ci/work_tree_repository.sh FOLDER}")
cd "$(dirname "$0")/../.."
mkdir -p "${destination}"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    [ ! -e "${file}" ] || printf '%s\0' "${file}"
done | tar --null -T - -cf - | tar -xf - -C "${destination}"
git -C "${destination}" init --quiet
git -C "${destination}" add --all .
git -C "${destination}" -c user.name=tavrin-test -c user.email=tavrin-test@invalid commit --quiet -m "work tree"
