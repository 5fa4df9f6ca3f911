#!/usr/bin/env bash
# scripts/publish-release.sh against a stand-in gh that keeps one release's state in a folder: no release yet, one
# published and one left as a draft by a run that died at its files. Each ends published, with the new files and
# text, and the draft is never left a draft.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "publish_release_test: $*" >&2
    exit 1
}

mkdir -p "${work}/bin" "${work}/dist"
# The release's state: "state" holds draft or published, "files" the files attached, "notes" its text.
cat >"${work}/bin/gh" <<'EOF_GH'
#!/usr/bin/env bash
set -euo pipefail
release=${GH_STAND_IN_RELEASE:?}
[ "$1" = release ] || exit 64
command=$2
shift 2
tag=$1
shift
files=()
state=
while [ $# -gt 0 ]; do
    case "$1" in
    --repo | --title) shift ;;
    --notes-file) cp "$2" "${release}/notes"; shift ;;
    --draft=false) state=published ;;
    --verify-tag | --clobber) ;;
    -*) echo "stand-in gh: unknown option $1" >&2; exit 64 ;;
    *) files+=("$1") ;;
    esac
    shift
done
case "${command}" in
view) [ -f "${release}/state" ] ;;
create)
    [ ! -f "${release}/state" ] || { echo "release ${tag} exists" >&2; exit 1; }
    mkdir -p "${release}/files"
    cp "${files[@]}" "${release}/files/"
    echo published >"${release}/state" ;;
upload) [ -f "${release}/state" ] && cp "${files[@]}" "${release}/files/" ;;
edit) [ -z "${state}" ] || echo "${state}" >"${release}/state" ;;
*) exit 64 ;;
esac
EOF_GH
chmod +x "${work}/bin/gh"
echo "new library" >"${work}/dist/endstone_tavrin.so"
echo "the text" >"${work}/notes.md"

# case | the release before the run: none, draft or published
while IFS='|' read -r case before; do
    release="${work}/${before}"
    mkdir -p "${release}"
    if [ "${before}" != none ]; then
        mkdir -p "${release}/files"
        echo "${before}" >"${release}/state"
        echo "old library" >"${release}/files/endstone_tavrin.so"
    fi
    said=$(PATH="${work}/bin:${PATH}" GH_STAND_IN_RELEASE="${release}" bash scripts/publish-release.sh \
        owner/repository v1.2.3 1.2.3 "${work}/dist" "${work}/notes.md" 2>&1) || fail "${case}: ${said}"
    [ "$(cat "${release}/state")" = published ] || fail "${case}: the release is left $(cat "${release}/state")"
    [ "$(cat "${release}/files/endstone_tavrin.so")" = "new library" ] || fail "${case}: the old files are left"
    [ "$(cat "${release}/notes")" = "the text" ] || fail "${case}: the release's text is not the notes"
done <<EOF_CASES
a first release|none
a re-run after a release|published
a re-run after a run that left a draft|draft
EOF_CASES
echo "publish_release_test: a first run, a re-run and a re-run over a draft each leave the release published"
