#!/usr/bin/env python3
"""Writes the README's version blocks from cmake/versions.cmake and the project's version (src/plugin/version.h):
the download table, the sum check of a Windows file, the log of a loaded plugin and the refusal on a release older
than a file is for. Each block lies between the README's markers <!-- versions:NAME:begin --> and
<!-- versions:NAME:end -->.

Usage: scripts/readme_versions.py [--check] [README]

Without --check it writes the blocks into README (default README.md); with --check it writes nothing and fails,
naming each block, when one is missing or is not what the pins make it.
"""

import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Each platform: its name, the end of its file's name, the oldest C library, and what the weekly look does for it.
PLATFORMS = [
    ("Linux", "linux-x86_64.so", "glibc 2.31 (Debian 11, Ubuntu 20.04)",
     "checked weekly on GitHub (their headers, the file built and played on each, the newest in its real server)"),
    ("Windows", "windows-x86_64.dll", "the MSVC run-time the server uses",
     "checked weekly on GitHub (their headers in the Windows layout, the newest in its real server with this DLL)"),
]


def cmake_script(name, *definitions):
    """What the CMake script cmake/NAME prints, its lines split in words."""
    command = ["cmake", *definitions, "-P", str(ROOT / "cmake" / name)]
    printed = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return [line.split() for line in printed.splitlines() if line.strip()]


def released_apis():
    """The APIs pinned at a release, newest first: api, pinned release, oldest release of the line."""
    lines = cmake_script("print_versions.cmake", "-DRELEASED=ON")
    apis = [(api, pinned, oldest) for api, pinned, oldest, _game in lines]
    return sorted(apis, key=lambda api: [int(number) for number in api[0].split(".")], reverse=True)


def file_name(version, api, ending):
    """The name a release publishes the plugin's file for API under, as cmake/print_release_files.cmake gives it."""
    names = [name for _artifact, name in cmake_script("print_release_files.cmake", f"-DVERSION={version}")]
    wanted = f"-api{api}-{ending}"
    return next(name for name in names if name.startswith("endstone_tavrin-") and name.endswith(wanted))


def download(version, apis):
    rows = [
        "| your server | the file | for the releases | built and tested against | oldest C library |",
        "|---|---|---|---|---|",
    ]
    for platform, ending, library, weekly in PLATFORMS:
        for api, pinned, oldest in apis:
            rows.append(
                f"| {platform}, Endstone {api} | `{file_name(version, api, ending)}` | Endstone {oldest} to {pinned} "
                f"checked; later {api} releases are {weekly} | Endstone {pinned} | {library} |")
    return "\n".join(rows)


def checksum(version, apis):
    newest = apis[0][0]
    return "\n".join([
        "```bat",
        f"certutil -hashfile {file_name(version, newest, PLATFORMS[1][1])} SHA256",
        "rem Windows: compare the sum printed with the file's line in SHA256SUMS",
        "```",
    ])


def loaded(version, _apis):
    return "\n".join(["```text", f"Loading tavrin v{version}", "Tavrin by Varnok Enabled!", "```"])


def refusal(_version, apis):
    """On the newest line that has a release older than the oldest its file is for, the release just before."""
    for api, pinned, oldest in apis:
        major, minor, patch = (int(number) for number in oldest.split("."))
        if patch == 0:
            continue
        older = ", ".join(f"{major}.{minor}.{number}" for number in range(patch - 1))
        older = f"Endstone {older} and {major}.{minor}.{patch - 1}" if older else f"Endstone {major}.{minor}.{patch - 1}"
        served = f"{major}.{minor}.{patch - 1}"
        return "\n".join([
            f"On a server older than the releases its file is for ({older} for the {api} file, where its calls",
            "on a player would reach other functions), the plugin refuses instead. The log shows, under `Tavrin`:",
            "",
            "```text",
            f"Endstone {served} is older than the releases this file of the plugin is for, Endstone {oldest} to "
            f"{pinned}, and its calls would reach other functions there: /tavrin is refused. Update the server to "
            f"Endstone {oldest} or later.",
            "```",
            "",
            f"and `/tavrin` answers \"§c本插件文件只适用于 Endstone {oldest} 至 {pinned}，不能在本服务器的 Endstone {served} "
            "上运行\" and does",
            f"nothing else. Update the server's `endstone` package to {oldest} or later "
            f"(`pip install -U \"endstone>={oldest},<{major}.{minor + 1}\"`).",
        ])
    return "Every line's file is for every release of its line, so none refuses."


BLOCKS = {"download": download, "checksum": checksum, "loaded": loaded, "refusal": refusal}


def marked(name):
    return re.compile(rf"(<!-- versions:{name}:begin -->\n)(.*?)(\n<!-- versions:{name}:end -->)", re.DOTALL)


def main(arguments):
    check = arguments[:1] == ["--check"]
    arguments = arguments[1:] if check else arguments
    if len(arguments) > 1:
        sys.exit(__doc__)
    readme = pathlib.Path(arguments[0] if arguments else ROOT / "README.md")
    version = cmake_script("project_version.cmake")[0][0]
    apis = released_apis()
    text = readme.read_text(encoding="utf-8")
    wrong = []
    for name, make in BLOCKS.items():
        found = marked(name).search(text)
        block = make(version, apis)
        if found is None:
            wrong.append(f"{name} (no markers)")
        elif found.group(2) != block:
            wrong.append(name)
            text = text[:found.start(2)] + block + text[found.end(2):]
    if check:
        if wrong:
            sys.exit(f"readme_versions: {readme}'s blocks {', '.join(wrong)} are not what cmake/versions.cmake and "
                     "the project's version make them; python3 scripts/readme_versions.py writes them")
        print(f"readme_versions: {readme}'s version blocks are those of cmake/versions.cmake and version {version}")
        return
    if any(name.endswith("(no markers)") for name in wrong):
        sys.exit(f"readme_versions: {readme} lacks the markers of {', '.join(wrong)}")
    readme.write_text(text, encoding="utf-8")
    print(f"readme_versions: {readme}: wrote {', '.join(wrong) or 'nothing, every block was up to date'}")


if __name__ == "__main__":
    main(sys.argv[1:])
