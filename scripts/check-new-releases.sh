#!/usr/bin/env bash
# The look at the framework's releases that a server file has not been checked on. Lists the release tags
# (vMAJOR.MINOR.PATCH) of the framework's repository (TAVRIN_ENDSTONE_REPOSITORY, on GitHub or under
# TAVRIN_THIRD_PARTY_BASE_URL, as scripts/fetch-third-party.sh takes it). Each release newer than its API line's
# pinned release is fetched and its include/ compared with the pin's by scripts/check-releases.sh; when they match,
# the pin is moved to it in a copy of this tree, the file and its dev host are built there on its SDK, and that dev
# host plays every dev host script with that file and with the file built on the pin, the one operators run. A
# release of a line pinned at a development commit says the pin can move to it. Each release is checked for the
# Windows layout too (scripts/check-releases.sh --abi microsoft), and breaks the file when either differs; nothing
# is built or played for Windows. The findings go to $GITHUB_STEP_SUMMARY when set, else stdout, as a markdown
# table, ending with the time the look ran to its end; each release's logs stay in FOLDER (default
# build/framework-releases). Status 1 when a release breaks the file, 2 when the releases cannot be looked at.
#
# The pin is the newest release checked: the suite checks every release of a line up to it, and the server file
# is built on it. Nothing else is recorded, so the job needs no write access, and until the pin moves every run
# checks the same releases again: a release that breaks the file fails every week until the file is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=$(realpath -m "${1:-build/framework-releases}")
base_url=${TAVRIN_THIRD_PARTY_BASE_URL:-https://github.com}
rows=()
broken=0
declare -A pinned_built

# The job's page says so too, where a look that found nothing would otherwise show nothing.
cannot_look() {
    echo "check-new-releases: $*" >&2
    [ -z "${GITHUB_STEP_SUMMARY:-}" ] ||
        echo "The framework's releases could not be looked at: $*" >>"${GITHUB_STEP_SUMMARY}"
    exit 2
}

# Prints API's pinned SDK as: repository ref (a tag vRELEASE, or a commit).
sdk_pin() {
    cmake -DAPI="$1" -P cmake/print_third_party.cmake | awk '$1 == "endstone" { print $3, $4 }'
}

# The release tags of REPOSITORY, oldest first, without their "v".
release_tags() {
    local listed
    listed=$(git ls-remote --tags --refs "${base_url}/$1.git") ||
        cannot_look "cannot list the tags of ${base_url}/$1"
    awk '{ print $2 }' <<<"${listed}" | sed -nE 's|^refs/tags/v([0-9]+\.[0-9]+\.[0-9]+)$|\1|p' | sort -V
}

# One row of the findings; its text may span lines and hold "|", which a table cell cannot.
row() {
    local cells=("$@") cell line="|"
    for cell in "${cells[@]}"; do
        cell=${cell//|/\\|}
        line+=" ${cell//$'\n'/<br>} |"
    done
    rows+=("${line}")
}

# RELEASE newer than PIN, both MAJOR.MINOR.PATCH.
newer() {
    [ "$1" != "$2" ] && [ "$(printf '%s\n' "$1" "$2" | sort -V | tail -n 1)" = "$1" ]
}

# Builds API's file and its dev host on the pinned SDK, once: the file operators run.
pinned_build() {
    local api=$1
    [ -z "${pinned_built[${api}]:-}" ] || return 0
    bash scripts/server-build.sh "${api}" "${third_party}" >"${work}/pinned-${api}.log" 2>&1 || {
        tail -n 40 "${work}/pinned-${api}.log" >&2
        cannot_look "the API ${api} file does not build on its pinned release; see ${work}/pinned-${api}.log"
    }
    pinned_built[${api}]=1
}

# Makes TREE a copy of this tree (its files as git would commit them) with API's pin moved from PIN to RELEASE,
# the dev host's kept surfaces of PIN as the start of RELEASE's, and the sysroot this tree's build made.
moved_pin_tree() {
    local tree=$1 api=$2 pin=$3 release=$4 surfaces=devhost/server/real_api/surfaces pin_line versions
    mkdir -p "${tree}/build"
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
        [ ! -e "${file}" ] || printf '%s\0' "${file}"
    done | tar --null -T - -cf - | tar -xf - -C "${tree}"
    pin_line="set(TAVRIN_ENDSTONE_RELEASE_${api} ${pin})"
    versions=$(<"${tree}/cmake/versions.cmake")
    grep -qxF "${pin_line}" <<<"${versions}" || cannot_look "cmake/versions.cmake has no line ${pin_line}"
    printf '%s\n' "${versions/"${pin_line}"/"set(TAVRIN_ENDSTONE_RELEASE_${api} ${release})"}" \
        >"${tree}/cmake/versions.cmake"
    cp -r "${tree}/${surfaces}/${pin}" "${tree}/${surfaces}/${release}"
    ln -s "${root}/build/sysroot-debian11" "${tree}/build/sysroot-debian11"
}

# The folder of local copies TREE's API build takes: RELEASE's SDK from SDK, the rest from the pinned copies.
moved_pin_copies() {
    local tree=$1 api=$2 sdk=$3 copies=$4 name folder
    mkdir -p "${copies}"
    while read -r name folder _; do
        if [ "${name}" = endstone ]; then
            ln -s "${sdk}" "${copies}/${folder}"
        else
            ln -s "${third_party}/${folder}" "${copies}/${folder}"
        fi
    done < <(cd "${tree}" && cmake -DAPI="${api}" -P cmake/print_third_party.cmake)
}

# Builds API's file and dev host in FOLDER's tree (the pin moved to RELEASE), then plays every dev host script with
# that dev host, with that file and with the one built on PIN. Prints what passed; fails saying what did not.
build_and_play() {
    local api=$1 pin=$2 release=$3 folder=$4 host built_on library failed
    (cd "${folder}/tree" && TAVRIN_WRITE_SURFACES=1 bash scripts/server-build.sh "${api}" "${folder}/copies") \
        >"${folder}/build.log" 2>&1 || {
        tail -n 40 "${folder}/build.log" >&2
        echo "the file or its dev host does not build on ${release} (the job's log has the build's end)"
        return 1
    }
    host="${folder}/tree/build/server-${api}/devhost/devhost"
    for built_on in "${release} ${folder}/tree" "${pin} ${root}"; do
        library="${built_on#* }/build/server-${api}/endstone-api-${api}/endstone_tavrin.so"
        bash "${folder}/tree/scripts/play-devhost-scripts.sh" "${host}" "${library}" >>"${folder}/play.log" 2>&1 || {
            tail -n 40 "${folder}/play.log" >&2
            failed=$(grep -F 'play-devhost-scripts:' "${folder}/play.log" | tail -n 1)
            failed=${failed#play-devhost-scripts: }
            echo "${release}'s dev host with the file built on ${built_on%% *}: ${failed% against *}"
            return 1
        }
    done
    echo "the file and its dev host build on ${release}; that dev host plays every dev host script with that file" \
        "and with the one built on ${pin}"
}

# Fetches RELEASE of API, checks it against PIN, and when it matches builds and plays on it; adds its row.
check_release() {
    local api=$1 pin=$2 release=$3 repository=$4 folder="${work}/$3" said='' found status=0 layout arguments
    rm -rf "${folder}"
    mkdir -p "${folder}/check/${release}"
    git -c advice.detachedHead=false clone --quiet --depth 1 --branch "v${release}" \
        "${base_url}/${repository}.git" "${folder}/sdk" || cannot_look "cannot fetch ${repository} at v${release}"
    [ -d "${folder}/sdk/include" ] || cannot_look "v${release} of ${repository} has no include/"
    cp -r "${folder}/sdk/include" "${folder}/check/${release}/"
    # The Linux layout, then the Windows one: a release must match the pin in both.
    for layout in Linux Windows; do
        arguments=()
        [ "${layout}" = Linux ] || arguments=(--abi microsoft)
        found=$(bash scripts/check-releases.sh "${arguments[@]}" "${folder}/check" 2>"${folder}/check-${layout}.log") ||
            status=$?
        case "${status}" in
        0 | 1) said+="${said:+$'\n'}${layout} layout: ${found}" ;;
        *) cannot_look "scripts/check-releases.sh could not check ${release} for ${layout}:" \
            "$(tail -n 20 "${folder}/check-${layout}.log")" ;;
        esac
    done
    if [ "${status}" -eq 1 ]; then
        row "${release}" "${pin}" "**breaks the file**" "${said}"
        broken=1
        return 0
    fi
    pinned_build "${api}"
    moved_pin_tree "${folder}/tree" "${api}" "${pin}" "${release}"
    moved_pin_copies "${folder}/tree" "${api}" "${folder}/sdk" "${folder}/copies"
    if found=$(build_and_play "${api}" "${pin}" "${release}" "${folder}"); then
        row "${release}" "${pin}" "passes" "${said}"$'\n'"${found}"
    else
        row "${release}" "${pin}" "**breaks the file**" "${said}"$'\n'"${found}"
        broken=1
    fi
}

mapfile -t apis < <(cmake -P cmake/print_apis.cmake)
read -r repository _ <<<"$(sdk_pin "${apis[0]}")"
tags=$(release_tags "${repository}")
[ -n "${tags}" ] || cannot_look "${base_url}/${repository} has no release tags"
mapfile -t releases <<<"${tags}"
third_party=$(realpath "$(bash scripts/third-party-folder.sh)") || cannot_look "no third-party copies"
mkdir -p "${work}"
notes=()
for api in "${apis[@]}"; do
    read -r _ ref <<<"$(sdk_pin "${api}")"
    pin=${ref#v}
    [ "${ref}" != "${pin}" ] || pin=
    nothing_new=1
    for release in "${releases[@]}"; do
        [ "${release%.*}" = "${api}" ] || continue
        if [ -z "${pin}" ]; then
            row "${release}" "the development commit" "new release" \
                "the ${api} pin can move from the development commit to the release ${release}"
        elif newer "${release}" "${pin}"; then
            check_release "${api}" "${pin}" "${release}" "${repository}"
        else
            continue
        fi
        nothing_new=0
    done
    [ "${nothing_new}" = 0 ] || [ -z "${pin}" ] || notes+=("No ${api} release after ${pin}.")
done
# When the look last ran to its end, which a page of old runs shows once scheduled runs stop.
looked="Every release since the pins looked at on $(date -u '+%Y-%m-%d %H:%M UTC'): checked for the Linux and the"
notes+=("${looked} Windows layout; built on and played only for Linux (no Windows DLL is built or loaded here).")
newest_api=$(printf '%s\n' "${apis[@]}" | sort -V | tail -n 1)
for line in $(printf '%s\n' "${releases[@]%.*}" | sort -uV); do
    ! newer "${line}" "${newest_api}" ||
        notes+=("The framework has releases of a new API line, ${line}, that no server file is built for.")
done

summary() {
    echo "### The framework's releases since the pins"
    echo
    if [ ${#rows[@]} -gt 0 ]; then
        echo "| Release | Checked against | Result | What was found |"
        echo "|---|---|---|---|"
        printf '%s\n' "${rows[@]}"
        echo
    fi
    [ ${#notes[@]} -eq 0 ] || printf '%s\n' "${notes[@]}"
}
if [ -n "${GITHUB_STEP_SUMMARY:-}" ]; then
    summary >>"${GITHUB_STEP_SUMMARY}"
else
    summary
fi
exit "${broken}"
