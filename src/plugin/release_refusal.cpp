/*
 * Compares the server's reported framework release with the oldest one this build is for. When it
 * is older or cannot be read, the result is a pair of texts, English for the log and Chinese for
 * whoever runs the command. releasesOfThisFile() fixes the range at compile time, and refusalOn()
 * holds a server to its lower end only; the newest release is merely quoted in the texts.
 */
#include "plugin/release_refusal.h"

// Every SDK's description header brings in the framework's version, ENDSTONE_VERSION: the release built against.
#include <endstone/plugin/plugin_description.h>

#include <exception>

namespace {

/// "0.10.2 to 0.10.18", with the word `to` given.
std::string spanned(const ReleaseRange &releases, const std::string &to)
{
    return releases.oldest.normalForm() + to + releases.newest;
}

Refusal unreadable(const std::string &what, const ReleaseRange &releases)
{
    return {"The server's Endstone release cannot be read (" + what +
                "), and this file of the plugin is for Endstone " + spanned(releases, " to ") +
                " only: /tavrin is refused.",
            "§c无法读取本服务器的 Endstone 版本，本插件文件只适用于 Endstone " + spanned(releases, " 至 ")};
}

}  // namespace

std::optional<ReleaseRange> releasesOfThisFile()
{
#ifdef TAVRIN_OLDEST_RELEASE
    // The parse runs at compile time, so a misspelt macro stops the build and the dereference
    // below always finds a value.
    static_assert(versions::FrameworkRelease::parse(TAVRIN_OLDEST_RELEASE).has_value(),
                  "the oldest release of this build's line (TAVRIN_ENDSTONE_OLDEST_RELEASE_<api> in "
                  "cmake/versions.cmake) is no framework release: it is spelt as the framework's package versions are, "
                  "MAJOR.MINOR.PATCH");
    return ReleaseRange{*versions::FrameworkRelease::parse(TAVRIN_OLDEST_RELEASE), ENDSTONE_VERSION};
#else
    return std::nullopt;
#endif
}

std::optional<Refusal> refusalOn(const endstone::Server &server, const std::optional<ReleaseRange> &releases)
{
    // Without a range there is nothing to compare with, so the server is not even asked.
    if (!releases) {
        return std::nullopt;
    }
    std::string served;
    try {
        served = server.getVersion();
    }
    catch (const std::exception &error) {
        return unreadable(std::string("Server::getVersion() failed: ") + error.what(), *releases);
    }
    catch (...) {
        // Catches what does not derive from std::exception, so that a failure of either kind ends
        // as a refusal and not as an exception in the caller.
        return unreadable("Server::getVersion() failed", *releases);
    }
    const auto release = versions::FrameworkRelease::parse(served);
    if (!release) {
        return unreadable("Server::getVersion() gave '" + served + "'", *releases);
    }
    // A release newer than releases->newest passes here too.
    if (*release >= releases->oldest) {
        return std::nullopt;
    }
    return Refusal{"Endstone " + served + " is older than the releases this file of the plugin is for, Endstone " +
                       spanned(*releases, " to ") + ", and its calls would reach other functions there: /tavrin is " +
                       "refused. Update the server to Endstone " + releases->oldest.normalForm() + " or later.",
                   "§c本插件文件只适用于 Endstone " + spanned(*releases, " 至 ") + "，不能在本服务器的 Endstone " +
                       served + " 上运行"};
}
