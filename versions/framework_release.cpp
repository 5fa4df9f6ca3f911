/*
 * Writes the parts in the order parse() reads them, so the text of a parsed release parses to an
 * equal one.
 */
#include "versions/framework_release.h"

namespace versions {

std::string FrameworkRelease::normalForm() const
{
    std::string form;
    for (const long number : numbers_) {
        form += (form.empty() ? "" : ".") + std::to_string(number);
    }
    // kFinal and kDevelopmentOfFinal match no entry, so those releases get no phase word.
    for (const auto &[word, phase] : kPrePhases) {
        if (phase == prePhase_) {
            form += std::string(word) + std::to_string(preNumber_);
        }
    }
    if (post_ >= 0) {
        form += ".post" + std::to_string(post_);
    }
    if (development_ != kNoDevelopment) {
        form += ".dev" + std::to_string(development_);
    }
    if (!local_.empty()) {
        form += "+" + std::string(local_.begin(), local_.end());
    }
    return form;
}

}  // namespace versions
