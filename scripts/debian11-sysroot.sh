#!/usr/bin/env bash
# Makes the sysroot that Linux server builds link against: Debian 11's C library, kernel headers and GCC run-time
# files, unpacked from Debian's own packages, so that what links against it needs no glibc newer than Debian 11's
# (2.31, the oldest a framework release supports). The packages are fetched with apt from a sources list and apt
# state of this script's own, beside the sysroot; the system's apt configuration is neither read nor changed.
# Prints each package's version. A sysroot already in FOLDER (default build/sysroot-debian11) is kept as it is.
# The mirror is TAVRIN_DEBIAN_MIRROR, default http://deb.debian.org/debian (once Debian has moved Debian 11 off
# its mirrors, http://archive.debian.org/debian).
set -euo pipefail
cd "$(dirname "$0")/.."
release=bullseye
packages=(libc6 libc6-dev linux-libc-dev libgcc-10-dev)
sysroot=${1:-build/sysroot-debian11}
mirror=${TAVRIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

if [ -f "${sysroot}/.complete" ]; then
    echo "debian11-sysroot: ${sysroot} is there already ($(paste -sd' ' "${sysroot}/.complete"))"
    exit 0
fi
command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null || {
    echo "debian11-sysroot: needs apt-get and dpkg-deb (a Debian machine)" >&2
    exit 1
}
[ -f "${keyring}" ] || {
    echo "debian11-sysroot: no ${keyring}; install debian-archive-keyring" >&2
    exit 1
}

# Made beside its place and moved in whole, so a failed run leaves no half sysroot behind.
work="$(realpath -m "${sysroot}").partial"
rm -rf "${work}"
trap 'rm -rf "${work}"' EXIT
mkdir -p "${work}/apt/lists/partial" "${work}/apt/archives/partial" "${work}/debs" "${work}/root"
echo "deb [signed-by=${keyring}] ${mirror} ${release} main" >"${work}/apt/sources.list"
touch "${work}/apt/status"
apt_options=(
    -o Dir::Etc::SourceList="${work}/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=/dev/null
    -o Dir::State="${work}/apt" -o Dir::State::Lists="${work}/apt/lists" -o Dir::State::status="${work}/apt/status"
    -o Dir::Cache="${work}/apt" -o Dir::Cache::Archives="${work}/apt/archives"
    -o APT::Architecture=amd64 -o APT::Architectures=amd64 -o APT::Sandbox::User=root
    -o Acquire::Languages=none -qq
)
apt-get "${apt_options[@]}" update --error-on=any || {
    echo "debian11-sysroot: cannot read Debian ${release} from ${mirror}" >&2
    exit 1
}
(cd "${work}/debs" && apt-get "${apt_options[@]}" download "${packages[@]}") || {
    echo "debian11-sysroot: cannot download ${packages[*]} from ${mirror}" >&2
    exit 1
}
for deb in "${work}"/debs/*.deb; do
    dpkg-deb -x "${deb}" "${work}/root"
    dpkg-deb -f "${deb}" Package Version | paste -sd' ' | sed 's/Package: //; s/ Version: /=/' >>"${work}/root/.complete"
done
# The packages' absolute links point into the system they are installed on; here they must stay inside.
while read -r link; do
    target=$(readlink "${link}")
    ln -sfn "$(realpath -m --relative-to="$(dirname "${link}")" "${work}/root${target}")" "${link}"
done < <(find "${work}/root" -type l -lname '/*')
rm -rf "${sysroot}"
mv "${work}/root" "${sysroot}"
echo "debian11-sysroot: ${sysroot} from Debian ${release} at ${mirror}:"
sed 's/^/    /' "${sysroot}/.complete"
