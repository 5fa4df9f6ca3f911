# Every third-party release that server builds use, written only here. cmake/dependencies.cmake declares them for
# FetchContent; scripts read them through cmake/print_third_party.cmake.

# The framework's SDK: one release for each API version there is a server build for, and the game release that
# framework release runs, which the dev host's server reports unless told another.
set(TAVRIN_ENDSTONE_APIS 0.10 0.11 0.12)
set(TAVRIN_ENDSTONE_RELEASE_0.10 0.10.18)
set(TAVRIN_GAME_RELEASE_0.10 1.21.130)
set(TAVRIN_ENDSTONE_RELEASE_0.11 0.11.6)
set(TAVRIN_GAME_RELEASE_0.11 26.33)
# The oldest release of each line whose headers give the file's calls the same slots as the pinned release's.
set(TAVRIN_ENDSTONE_OLDEST_RELEASE_0.10 0.10.2)
set(TAVRIN_ENDSTONE_OLDEST_RELEASE_0.11 0.11.0)
# A release older than the oldest of the 0.10 line, where the file refuses in words: the real server shows it.
set(TAVRIN_ENDSTONE_REFUSING_RELEASE_0.10 0.10.1)
# The next API has no release yet: its build takes the development branch at one commit, and is never published.
set(TAVRIN_ENDSTONE_COMMIT_0.12 1baa8e3c86111c10a196020c8fb973ee0bb8249b)
string(SUBSTRING ${TAVRIN_ENDSTONE_COMMIT_0.12} 0 8 short_commit)
set(TAVRIN_ENDSTONE_RELEASE_0.12 develop-${short_commit})
unset(short_commit)
# That commit left 0.11 before its 26.33 support.
set(TAVRIN_GAME_RELEASE_0.12 26.32)
set(TAVRIN_ENDSTONE_REPOSITORY EndstoneMC/endstone)
# What each release's own CMake fetches beside it. Declared by us first, these pins are the ones taken.
set(TAVRIN_ENDSTONE_FETCHES_0.10 expected-lite fmt)
set(TAVRIN_ENDSTONE_FETCHES_0.11 expected-lite)
set(TAVRIN_ENDSTONE_FETCHES_0.12 expected-lite)

# The rest, by the name FetchContent knows each by: version, GitHub repository, tag, and the folder of a local copy.
set(TAVRIN_expected-lite_VERSION 0.8.0)
set(TAVRIN_expected-lite_REPOSITORY martinmoene/expected-lite)
set(TAVRIN_expected-lite_TAG v${TAVRIN_expected-lite_VERSION})
set(TAVRIN_expected-lite_FOLDER expected-lite-${TAVRIN_expected-lite_VERSION})

set(TAVRIN_fmt_VERSION 11.2.0)
set(TAVRIN_fmt_REPOSITORY fmtlib/fmt)
set(TAVRIN_fmt_TAG ${TAVRIN_fmt_VERSION})
set(TAVRIN_fmt_FOLDER fmt-${TAVRIN_fmt_VERSION})

# nlohmann json, for every server build, from its release archive: the headers and CMake files, not the whole
# repository. The sum is the one public build files that download this archive check it against.
set(TAVRIN_json_VERSION 3.11.3)
set(TAVRIN_json_REPOSITORY nlohmann/json)
set(TAVRIN_json_TAG v${TAVRIN_json_VERSION})
set(TAVRIN_json_FOLDER nlohmann-json-${TAVRIN_json_VERSION})
set(TAVRIN_json_URL https://github.com/${TAVRIN_json_REPOSITORY}/releases/download/${TAVRIN_json_TAG}/json.tar.xz)
set(TAVRIN_json_SHA256 d6c65aca6b1ed68e7a182f4757257b107ae403032760ed6ef121c9d55e81757d)
