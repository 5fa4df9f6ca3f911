#!/usr/bin/env bash
# Files no dev host may load, made from a library LIBRARY that DEVHOST loads: cut short at several lengths, padded
# past the size bound, patched to another machine; those MAKER writes from LIBRARY, SYSV_LIBRARY (a plugin
# library with a System V hash table) and THREAD_LOCAL_LIBRARY (one of the dev host's C++ run-time that touches its
# thread-local storage as it loads, or - for none); and each further FILE given with the TEXT its refusal must hold. Each is refused by a message, with exit
# status 2, and leaves no copy in the temp folder; each of MAKER's is refused too when swapped in for the loaded
# library and reloaded, and the session goes on, again and again. With HOSTILE_ADDRESS_SPACE_KIB set, each dev host
# runs within that much address space.
# Usage: hostile_libraries.sh DEVHOST LIBRARY MAKER SYSV_LIBRARY THREAD_LOCAL_LIBRARY [FILE TEXT]...
set -euo pipefail
devhost=$1
library=$2
maker=$3
sysv_library=$4
thread_local_library=$5
shift 5
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
mkdir "${work}/temp" "${work}/damaged"
export TMPDIR=${work}/temp
if [ -n "${HOSTILE_ADDRESS_SPACE_KIB:-}" ]; then
    ulimit -v "${HOSTILE_ADDRESS_SPACE_KIB}"
fi

fail() {
    echo "hostile_libraries: $*" >&2
    exit 1
}

size=$(stat -c %s "${library}")
# Where its last segment ends: the system's loader reads no further (the section headers after it it never reads).
segments_end=0
while read -r _ offset _ _ file_size _; do
    segments_end=$((offset + file_size > segments_end ? offset + file_size : segments_end))
done < <(readelf -lW "${library}" | grep -E '^ +[A-Z_]+ +0x')
cases=()
# A copy of the library cut short after $2 bytes, as $1.
cut() {
    head -c "$2" "${library}" >"${work}/$1"
    cases+=("${work}/$1" "$3")
}
cut empty.so 0 "invalid ELF header"
cut ten_bytes.so 10 "invalid ELF header"
cut header_cut.so 40 "before the end of its ELF header"
cut first_kilobyte.so 1000 "truncated or damaged"
cut first_page.so 4096 "truncated or damaged"
cut half.so $((segments_end / 2)) "truncated or damaged"
cut all_but_one_byte.so $((segments_end - 1)) "truncated or damaged"
# The whole library with holes after it, up to $2 bytes.
pad() {
    cp "${library}" "${work}/$1"
    truncate -s "$2" "${work}/$1"
    cases+=("${work}/$1" "more than the 256 MiB a plugin library may take")
}
pad just_too_large.so $((256 * 1024 * 1024 + 1))
pad two_gigabytes.so $((2 * 1024 * 1024 * 1024))
# The library with its machine (e_machine, two little-endian bytes at 18) patched to $2.
machine() {
    cp "${library}" "${work}/$1"
    printf "$2" | dd of="${work}/$1" bs=1 seek=18 conv=notrunc status=none
    cases+=("${work}/$1" "$3")
}
machine aarch64.so '\267\000' "it is built for aarch64, this dev host runs on x86-64"
machine i386.so '\003\000' "it is built for i386, this dev host runs on x86-64"
damaged=()
while IFS=$'\t' read -r file text; do
    damaged+=("${file}" "${text}")
done < <("${maker}" "${work}/damaged" "${library}" "${sysv_library}" "${thread_local_library}")
[ "${#damaged[@]}" -gt 0 ] || fail "${maker} wrote no file"
cases+=("${damaged[@]}" "$@")

for ((i = 0; i < ${#cases[@]}; i += 2)); do
    file=${cases[i]}
    text=${cases[i + 1]}
    status=0
    said=$("${devhost}" "${file}" --script - </dev/null 2>&1 >/dev/null) || status=$?
    [ "${status}" -eq 2 ] || fail "${file}: exit status ${status}, not 2: ${said}"
    [[ ${said} == "devhost: cannot load ${file}: "*"${text}"* ]] ||
        fail "${file}: expected a refusal holding \"${text}\", said: ${said}"
    left=$(ls -A "${TMPDIR}")
    [ -z "${left}" ] || fail "${file}: left ${left} in the temp folder"
    echo "hostile_libraries: $(basename "${file}"): ${said#*"${file}: "}"
done

# A session whose library is swapped for a damaged one: the reload is refused by a message, the session says that
# no plugin is loaded now, and the script fails there as at any failed line.
for ((i = 0; i < ${#damaged[@]}; i += 2)); do
    file=${damaged[i]}
    text=${damaged[i + 1]}
    cp "${library}" "${work}/swapped.so"
    coproc session { "${devhost}" "${work}/swapped.so" --script - 2>&1; }
    # Bash forgets the coprocess's descriptors when it ends: these copies stay.
    exec {from}<&"${session[0]}" {to}>&"${session[1]}"
    pid=${session_PID}
    # The plugin is enabled once the dev host has opened its copy; only then may the file change.
    while read -r line <&"${from}" && [[ ${line} != *" Enabled!" ]]; do :; done
    cp "${file}" "${work}/swapped.so"
    printf 'reload\nquit\n' >&"${to}"
    exec {to}>&-
    said=$(cat <&"${from}")
    exec {from}<&-
    status=0
    wait "${pid}" || status=$?
    [ "${status}" -eq 1 ] || fail "reload of $(basename "${file}"): exit status ${status}, not 1: ${said:0:2000}"
    [[ ${said} == *"cannot load ${work}/swapped.so: "*"${text}"* ]] ||
        fail "reload of $(basename "${file}"): expected a refusal holding \"${text}\", said: ${said:0:2000}"
    [[ ${said} == *"so none is loaded now: cannot load"*"stdin:1: the reload failed; no plugin is loaded now"* ]] ||
        fail "reload of $(basename "${file}"): no notice that no plugin is loaded now: ${said:0:2000}"
    echo "hostile_libraries: reload of $(basename "${file}"): refused, no plugin is loaded now"
done

# One session at the console whose library is swapped for each damaged one and back, three times each: every reload
# of a damaged file is refused with its reason, the session going on without a plugin, and the next reload of the
# good file enables it again.
cp "${library}" "${work}/swapped.so"
coproc session { "${devhost}" "${work}/swapped.so" 2>&1; }
exec {from}<&"${session[0]}" {to}>&"${session[1]}"
pid=${session_PID}
said=
# Reads the session's lines up to one holding $1, into ${line}; fails naming $2 when none comes within a minute.
await() {
    while IFS= read -r -t 60 line <&"${from}"; do
        said+="${line}"$'\n'
        [[ ${line} == *"$1"* ]] && return 0
    done
    fail "$2: no line holding \"$1\" came: ${said: -2000}"
}
await " Enabled!" "the session's start"
for ((i = 0; i < ${#damaged[@]}; i += 2)); do
    file=${damaged[i]}
    text=${damaged[i + 1]}
    for round in 1 2 3; do
        cp "${file}" "${work}/swapped.so"
        echo reload >&"${to}"
        await "so none is loaded now: " "reload $round of $(basename "${file}")"
        [[ ${line} == *"cannot load ${work}/swapped.so: "*"${text}"* ]] ||
            fail "reload ${round} of $(basename "${file}"): expected a refusal holding \"${text}\", said: ${line}"
        cp "${library}" "${work}/swapped.so"
        echo reload >&"${to}"
        await " Enabled!" "the good file's reload after $(basename "${file}")"
    done
done
echo quit >&"${to}"
exec {to}>&-
cat <&"${from}" >/dev/null
exec {from}<&-
status=0
wait "${pid}" || status=$?
[ "${status}" -eq 0 ] || fail "the session of swapped libraries: exit status ${status}, not 0: ${said: -2000}"
echo "hostile_libraries: ${#damaged[@]} damaged files swapped in and out three times each in one session"
