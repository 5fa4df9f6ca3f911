#!/usr/bin/env bash
# Makes the sysroot that Linux server builds link against: Debian 11's C library, kernel headers and GCC run-time
# files, unpacked from Debian's own packages, so that what links against it needs no glibc newer than Debian 11's
# (2.31, the oldest a framework release supports). The packages are fetched with apt from a configuration, sources
# list and apt state of this script's own, beside the sysroot; the system's apt configuration is neither read nor
# changed. Prints each package's version. A sysroot already in FOLDER (default build/sysroot-debian11) is kept as
# it is. The packages come from Debian's mirror, TAVRIN_DEBIAN_MIRROR (default http://deb.debian.org/debian), or,
# once Debian has moved Debian 11 off its mirrors, from its archive, TAVRIN_DEBIAN_ARCHIVE (default
# http://archive.debian.org/debian); the signature of Debian's keys is checked on either.
set -euo pipefail
cd "$(dirname "$0")/.."
release=bullseye
packages=(libc6 libc6-dev linux-libc-dev libgcc-10-dev)
sysroot=${1:-build/sysroot-debian11}
mirrors=("${TAVRIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}" "${TAVRIN_DEBIAN_ARCHIVE:-http://archive.debian.org/debian}")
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
# Stopped, it ends once the command at hand has, so that nothing is still writing there when it is removed.
trap 'exit 1' HUP INT TERM
# Every place apt reads its configuration from is an empty folder here: APT_CONFIG is read before the system's
# apt.conf and apt.conf.d, and moves them too.
mkdir -p "${work}"/apt/etc/{apt.conf.d,preferences.d,sources.list.d,trusted.gpg.d} "${work}/apt/lists/partial" "${work}/apt/archives/partial" "${work}/root"
touch "${work}/apt/status"
cat >"${work}/apt/apt.conf" <<EOF
Dir::Etc "${work}/apt/etc";
Dir::Etc::Main "${work}/apt/etc/apt.conf";
Dir::Etc::Parts "${work}/apt/etc/apt.conf.d";
Dir::Etc::SourceList "${work}/apt/sources.list";
Dir::Etc::SourceParts "${work}/apt/etc/sources.list.d";
Dir::State "${work}/apt";
Dir::State::Lists "${work}/apt/lists";
Dir::State::status "${work}/apt/status";
Dir::Cache "${work}/apt";
Dir::Cache::Archives "${work}/apt/archives";
APT::Architecture "amd64";
APT::Architectures { "amd64"; };
APT::Sandbox::User "root";
Acquire::Languages "none";
EOF
export APT_CONFIG="${work}/apt/apt.conf"

# From the first mirror that has Debian 11 and every package; each one that fails is said, and leaves nothing.
fetched_from=
for mirror in "${mirrors[@]}"; do
    rm -rf "${work}/debs" "${work}"/apt/lists/*Packages* "${work}"/apt/lists/*Release*
    mkdir -p "${work}/debs"
    echo "deb [signed-by=${keyring}] ${mirror} ${release} main" >"${work}/apt/sources.list"
    if ! apt-get -qq update --error-on=any; then
        echo "debian11-sysroot: cannot read Debian ${release} from ${mirror}" >&2
    elif ! (cd "${work}/debs" && apt-get -qq download "${packages[@]}"); then
        echo "debian11-sysroot: cannot download ${packages[*]} from ${mirror}" >&2
    else
        fetched_from=${mirror}
        break
    fi
done
[ -n "${fetched_from}" ] || {
    echo "debian11-sysroot: no Debian ${release} with ${packages[*]} at ${mirrors[*]}; set TAVRIN_DEBIAN_MIRROR" \
        "or TAVRIN_DEBIAN_ARCHIVE to a mirror that has it" >&2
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
echo "debian11-sysroot: ${sysroot} from Debian ${release} at ${fetched_from}:"
sed 's/^/    /' "${sysroot}/.complete"
