#!/usr/bin/env bash
# scripts/debian11-sysroot.sh once Debian's mirror has no Debian 11: the sysroot is made from the archive, here a
# local one holding the real mirror's signed Release, InRelease and Packages and the four packages (downloaded once
# into build/debian11-archive), so apt checks Debian's signature as it would on archive.debian.org. An archive that
# fails partway, no mirror with Debian 11 at all, and a run stopped while it unpacks leave neither a sysroot nor
# half of one; and apt opens nothing of the system's own configuration.
set -euo pipefail
cd "$(dirname "$0")/../.."
archive=build/debian11-archive
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "debian11_sysroot_test: $*" >&2
    exit 1
}

# The real files, laid out as on the mirror, and the index under the by-hash name the Release offers it by; from
# Debian's mirror, or its archive once the mirror has no Debian 11.
download() {
    mkdir -p "$(dirname "${archive}.partial/$1")"
    curl -fsS --retry 3 -o "${archive}.partial/$1" "${real_mirror}/$1" || fail "cannot download ${real_mirror}/$1"
}
if [ ! -f "${archive}/.complete" ]; then
    rm -rf "${archive}.partial"
    for real_mirror in "${TAVRIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}" \
        "${TAVRIN_DEBIAN_ARCHIVE:-http://archive.debian.org/debian}"; do
        if curl -fsS -o /dev/null "${real_mirror}/dists/bullseye/InRelease" 2>/dev/null; then break; fi
    done
    index=dists/bullseye/main/binary-amd64/Packages.xz
    for file in dists/bullseye/Release dists/bullseye/Release.gpg dists/bullseye/InRelease "${index}"; do
        download "${file}"
    done
    sha256=$(sha256sum "${archive}.partial/${index}" | cut -d' ' -f1)
    mkdir -p "${archive}.partial/$(dirname "${index}")/by-hash/SHA256"
    cp "${archive}.partial/${index}" "${archive}.partial/$(dirname "${index}")/by-hash/SHA256/${sha256}"
    for package in libc6 libc6-dev linux-libc-dev libgcc-10-dev; do
        download "$(xz -dc "${archive}.partial/${index}" |
            awk -v package="${package}" '$1 == "Package:" { name = $2 } name == package && $1 == "Filename:" { print $2; exit }')"
    done
    touch "${archive}.partial/.complete"
    rm -rf "${archive}"
    mv "${archive}.partial" "${archive}"
fi

mkdir -p "${work}/mirror-without-debian11/dists"
make_sysroot() {
    TAVRIN_DEBIAN_MIRROR="file://${work}/mirror-without-debian11" TAVRIN_DEBIAN_ARCHIVE="$1" \
        bash scripts/debian11-sysroot.sh "${work}/sysroot" 2>&1
}
# Nothing of a sysroot may remain after a failed run: neither the sysroot nor the folder it was made in.
expect_nothing_left() {
    [ -z "$(find "${work}" -maxdepth 1 -name 'sysroot*')" ] || fail "$1 left $(ls -d "${work}"/sysroot*)"
}

said=$(strace -f -qq -e trace=%file -o "${work}/opened" \
    env TAVRIN_DEBIAN_MIRROR="file://${work}/mirror-without-debian11" TAVRIN_DEBIAN_ARCHIVE="file://$(realpath "${archive}")" \
    bash scripts/debian11-sysroot.sh "${work}/sysroot" 2>&1) || fail "no sysroot from the archive: ${said}"
grep -qF "cannot read Debian bullseye from file://${work}/mirror-without-debian11" <<<"${said}" ||
    fail "the mirror without Debian 11 was not named: ${said}"
grep -qF "${work}/sysroot from Debian bullseye at file://$(realpath "${archive}")" <<<"${said}" ||
    fail "the sysroot was not said to come from the archive: ${said}"
[ "$(cut -d= -f1 "${work}/sysroot/.complete" | sort | paste -sd' ')" = "libc6 libc6-dev libgcc-10-dev linux-libc-dev" ] ||
    fail "the sysroot holds $(paste -sd' ' "${work}/sysroot/.complete")"
[ -f "${work}/sysroot/lib64/ld-linux-x86-64.so.2" ] && [ -f "${work}/sysroot/usr/include/stdio.h" ] ||
    fail "the sysroot has no loader or no C headers"
[ -z "$(find "${work}" -maxdepth 1 -name '*.partial')" ] || fail "the made sysroot left its work folder"
read_system=$(grep -oE '"/etc/apt[^"]*"' "${work}/opened" | sort -u | paste -sd' ') || true
[ -z "${read_system}" ] || fail "apt read the system's configuration: ${read_system}"
echo "debian11_sysroot_test: made from the archive when the mirror has no Debian 11, reading no system apt file"
rm -rf "${work}/sysroot"

# An archive whose index names a package it does not hold fails at the download.
cp -r "${archive}" "${work}/archive-without-a-package"
rm "${work}"/archive-without-a-package/pool/main/l/linux/linux-libc-dev_*.deb
status=0
said=$(make_sysroot "file://${work}/archive-without-a-package") || status=$?
[ "${status}" -ne 0 ] && grep -qF "cannot download libc6 libc6-dev linux-libc-dev libgcc-10-dev" <<<"${said}" ||
    fail "the archive without linux-libc-dev gave status ${status}: ${said}"
expect_nothing_left "the archive without linux-libc-dev"
status=0
said=$(make_sysroot "file://${work}/mirror-without-debian11") || status=$?
[ "${status}" -ne 0 ] && grep -qF "set TAVRIN_DEBIAN_MIRROR or TAVRIN_DEBIAN_ARCHIVE" <<<"${said}" ||
    fail "no mirror with Debian 11 gave status ${status}: ${said}"
expect_nothing_left "no mirror with Debian 11"
echo "debian11_sysroot_test: a failed download and no Debian 11 anywhere each fail, leaving no sysroot"

# Stopped while it unpacks, it leaves nothing either. A run that ends before the signal comes is tried again.
for _ in 1 2 3 4 5; do
    TAVRIN_DEBIAN_MIRROR="file://$(realpath "${archive}")" bash scripts/debian11-sysroot.sh "${work}/sysroot" \
        >/dev/null 2>&1 &
    run=$!
    for _ in $(seq 500); do
        [ ! -d "${work}/sysroot.partial/root/usr" ] || break
        sleep 0.01
    done
    stopped=0
    kill -TERM "${run}" 2>/dev/null && stopped=1
    wait "${run}" || true
    [ "${stopped}" -eq 0 ] || break
    rm -rf "${work}/sysroot"
done
[ "${stopped}" -eq 1 ] || fail "the sysroot was made each time before it could be stopped"
expect_nothing_left "a run stopped while it unpacks"
echo "debian11_sysroot_test: a run stopped while it unpacks leaves no sysroot and no half of one"
