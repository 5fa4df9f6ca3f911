#!/usr/bin/env bash
# scripts/publish-release.sh against a stand-in gh that keeps one release's state in a folder and does what gh does:
# create --draft uploads each file and leaves the draft however far it got, upload --clobber deletes a file before it
# uploads it again, edit --draft=false publishes, and an immutable release refuses its files' change with HTTP 422.
# A first run, a run after a failed upload, after a killed run or over a draft of older files each end with the
# release published holding exactly this run's files; over a published release, immutable or not, the run stops and
# changes nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "publish_release_test: $*" >&2
    exit 1
}

mkdir -p "${work}/bin"
# The release's state: "state" holds draft or published (no file: no release), "files/" what is attached, "notes"
# and "title" its text, "immutable" marks a repository with immutable releases, "calls" each change asked for.
# GH_STAND_IN_FAIL names a file whose upload fails; GH_STAND_IN_KILL one at whose upload the calling run is killed,
# half the file sent.
cat >"${work}/bin/gh" <<'EOF_GH'
#!/usr/bin/env bash
set -euo pipefail
release=${GH_STAND_IN_RELEASE:?}
[ "$1" = release ] || exit 64
command=$2
tag=$3
shift 3
files=() json= jq= draft= clobber=
while [ $# -gt 0 ]; do
    case "$1" in
    --repo) shift ;;
    --title) title=$2; shift ;;
    --notes-file) notes=$2; shift ;;
    --json) json=$2; shift ;;
    --jq) jq=$2; shift ;;
    --draft) draft=true ;;
    --draft=false) draft=false ;;
    --clobber) clobber=yes ;;
    --verify-tag | --yes) ;;
    -*) echo "stand-in gh: unknown option $1" >&2; exit 64 ;;
    *) files+=("$1") ;;
    esac
    shift
done
exists() { [ -f "${release}/state" ] || { echo "release not found" >&2; exit 1; }; }
refuse_if_immutable() {
    if [ -f "${release}/immutable" ] && [ "$(cat "${release}/state")" = published ]; then
        echo "HTTP 422: Cannot upload assets to an immutable release" >&2
        exit 1
    fi
}
send() {
    local name
    name=$(basename "$1")
    if [ "${name}" = "${GH_STAND_IN_FAIL:-}" ]; then
        echo "HTTP 502: Bad Gateway (https://uploads.github.com/)" >&2
        exit 1
    fi
    if [ "${name}" = "${GH_STAND_IN_KILL:-}" ]; then
        head -c $(($(stat -c %s "$1") / 2)) "$1" >"${release}/files/${name}"
        kill -KILL "${PPID}"
        exit 137
    fi
    cp "$1" "${release}/files/${name}"
}
[ "${command}" = view ] || echo "${command}" >>"${release}/calls"
case "${command}" in
view)
    exists
    assets=$(for file in "${release}"/files/*; do
        [ ! -f "${file}" ] || printf '{"name": "%s", "size": %d}\n' "$(basename "${file}")" "$(stat -c %s "${file}")"
    done | jq -s .)
    [ -n "${json}" ] || { echo "title: $(cat "${release}/title")"; exit 0; }
    jq -nr --argjson assets "${assets}" --arg state "$(cat "${release}/state")" \
        '{isDraft: ($state == "draft"), assets: $assets}' | jq -r "${jq:-.}" ;;
create)
    # Without --draft, gh makes a draft, uploads to it, deletes it if an upload fails, and publishes it.
    if [ "${draft}" != true ] && [ "$(cat "${release}/state" 2>/dev/null)" = published ]; then
        echo "a release with the same tag name already exists: ${tag}" >&2
        exit 1
    fi
    [ ! -f "${release}/state" ] || { echo "stand-in gh: a second release of ${tag}" >&2; exit 1; }
    mkdir -p "${release}/files"
    echo draft >"${release}/state"
    cp "${notes}" "${release}/notes"
    echo "${title}" >"${release}/title"
    for file in "${files[@]}"; do
        [ "${draft}" = true ] || (send "${file}") || { rm -rf "${release:?}"/*; exit 1; }
        [ "${draft}" != true ] || send "${file}"
    done
    [ "${draft}" = true ] || echo published >"${release}/state" ;;
upload)
    exists
    refuse_if_immutable
    for file in "${files[@]}"; do
        if [ -f "${release}/files/$(basename "${file}")" ] && [ -z "${clobber}" ]; then
            echo "asset under the same name already exists: [$(basename "${file}")]" >&2
            exit 1
        fi
    done
    for file in "${files[@]}"; do
        rm -f "${release}/files/$(basename "${file}")"
        send "${file}"
    done ;;
delete-asset)
    exists
    refuse_if_immutable
    rm "${release}/files/${files[0]}" ;;
edit)
    exists
    [ -z "${notes:-}" ] || cp "${notes}" "${release}/notes"
    [ -z "${title:-}" ] || echo "${title}" >"${release}/title"
    [ "${draft}" != false ] || echo published >"${release}/state" ;;
*) exit 64 ;;
esac
EOF_GH
chmod +x "${work}/bin/gh"

dist="${work}/dist"
mkdir -p "${dist}"
echo "the new linux library" >"${dist}/endstone_tavrin-1.2.3-api0.11-linux-x86_64.so"
echo "the new windows library" >"${dist}/endstone_tavrin-1.2.3-api0.11-windows-x86_64.dll"
(cd "${dist}" && sha256sum endstone_tavrin-* >SHA256SUMS)
echo "the text" >"${work}/notes.md"

publish() {
    PATH="${work}/bin:${PATH}" GH_STAND_IN_RELEASE="$1" GH_STAND_IN_FAIL="${2:-}" GH_STAND_IN_KILL="${3:-}" \
        bash scripts/publish-release.sh owner/repository v1.2.3 1.2.3 "${dist}" "${work}/notes.md" 2>&1
}
# A release as an earlier run or release left it: STATE draft or published, with an earlier build's files.
earlier_release() {
    local release=$1
    mkdir -p "${release}/files"
    echo "$2" >"${release}/state"
    echo "an earlier text" >"${release}/notes"
    echo "an earlier build" >"${release}/files/endstone_tavrin-1.2.3-api0.11-linux-x86_64.so"
    echo "an earlier build" >"${release}/files/endstone_tavrin-1.2.3-api0.10-linux-x86_64.so"
    echo "an earlier build's sums" >"${release}/files/SHA256SUMS"
}
published_with_this_run() {
    local case=$1 release=$2
    [ "$(cat "${release}/state")" = published ] || fail "${case}: the release is left $(cat "${release}/state")"
    diff -r "${dist}" "${release}/files" >/dev/null || fail "${case}: the release holds other files than this run's:
$(diff -r "${dist}" "${release}/files")"
    [ "$(cat "${release}/notes")" = "the text" ] || fail "${case}: the release's text is not the notes"
    [ "$(cat "${release}/title")" = "endstone_tavrin 1.2.3" ] ||
        fail "${case}: the release's title is $(cat "${release}/title")"
}

# case | the release before | the first run's fault: a file whose upload fails, or at whose upload the run is killed
while IFS='|' read -r case before failing killed; do
    release="${work}/${case// /_}"
    mkdir -p "${release}"
    [ "${before}" = none ] || earlier_release "${release}" "${before}"
    if [ -n "${failing}${killed}" ]; then
        status=0
        said=$(publish "${release}" "${failing}" "${killed}") || status=$?
        [ "${status}" -ne 0 ] || fail "${case}: the faulty run succeeded: ${said}"
        [ "$(cat "${release}/state" 2>/dev/null)" != published ] || fail "${case}: the faulty run published the release"
    fi
    said=$(publish "${release}") || fail "${case}: the re-run failed: ${said}"
    published_with_this_run "${case}" "${release}"
done <<EOF_CASES
a first release|none||
a failed upload at the first run|none|SHA256SUMS|
a failed upload over an earlier draft|draft|endstone_tavrin-1.2.3-api0.11-windows-x86_64.dll|
a run killed at its first upload|none||endstone_tavrin-1.2.3-api0.11-linux-x86_64.so
a run killed while it replaced a draft's files|draft||endstone_tavrin-1.2.3-api0.11-windows-x86_64.dll
a draft of an earlier build's files|draft||
EOF_CASES

# A published release, immutable or not, is left as it is, and the run says why it stopped.
for immutable in no yes; do
    release="${work}/published_immutable_${immutable}"
    earlier_release "${release}" published
    [ "${immutable}" = no ] || touch "${release}/immutable"
    cp -r "${release}" "${release}.before"
    status=0
    said=$(publish "${release}") || status=$?
    [ "${status}" -eq 1 ] || fail "over a published release (immutable: ${immutable}): status ${status}: ${said}"
    grep -qF "v1.2.3 is already published" <<<"${said}" && grep -qF "bump the version" <<<"${said}" ||
        fail "over a published release (immutable: ${immutable}), the run said: ${said}"
    [ ! -f "${release}/calls" ] || fail "over a published release, the run asked for: $(cat "${release}/calls")"
    diff -r "${release}.before" "${release}" >/dev/null || fail "over a published release, the release changed"
done

# Files that are not what a release holds are refused before GitHub is asked anything.
echo "a file SHA256SUMS misses" >"${dist}/stray.txt"
release="${work}/stray"
mkdir -p "${release}"
said=$(publish "${release}") && fail "a file outside SHA256SUMS was published: ${said}"
grep -qF "SHA256SUMS does not list exactly the other files" <<<"${said}" ||
    fail "a stray file was refused thus: ${said}"
[ ! -f "${release}/calls" ] || fail "with a stray file, the run asked for: $(cat "${release}/calls")"
echo "publish_release_test: six runs end published with exactly their files; two published releases are left alone"
