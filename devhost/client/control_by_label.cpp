#include "client/control_by_label.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "server/message_text.h"
#include "text/format_codes.h"
#include "text/visible_text.h"

namespace devhost {

namespace {

/// How many candidates an error names.
constexpr std::size_t kNamedCandidates = 4;

/// The kinds of control a player moves; the others (labels, headers, dividers) only show text.
template <class Kind>
constexpr bool kTakesValue = std::is_same_v<Kind, endstone::Dropdown> || std::is_same_v<Kind, endstone::StepSlider> ||
                             std::is_same_v<Kind, endstone::Slider> || std::is_same_v<Kind, endstone::TextInput> ||
                             std::is_same_v<Kind, endstone::Toggle>;

/// A control's label as drawn, or nothing for a control that takes no value.
std::optional<std::string> drawnLabel(const endstone::ModalForm::Control &control)
{
    return std::visit(
        [](const auto &c) -> std::optional<std::string> {
            if constexpr (kTakesValue<std::decay_t<decltype(c)>>) {
                return withoutFormatCodes(messageText(c.getLabel()));
            }
            else {
                return std::nullopt;
            }
        },
        control);
}

struct Candidate {
    std::size_t index;
    std::string label;
};

/// The candidates by index and the first line of their label, the first few of them.
std::string named(const std::vector<Candidate> &candidates)
{
    std::string text;
    for (std::size_t i = 0; i < candidates.size() && i < kNamedCandidates; ++i) {
        const auto &candidate = candidates[i];
        text += (i == 0 ? "" : ", ") + std::to_string(candidate.index) + " '" +
                visibleText(candidate.label.substr(0, candidate.label.find('\n'))) + "'";
    }
    if (candidates.size() > kNamedCandidates) {
        text += " and " + std::to_string(candidates.size() - kNamedCandidates) + " more";
    }
    return text;
}

}  // namespace

std::size_t controlByLabel(const endstone::ModalForm &form, std::string_view words)
{
    const auto controls = form.getControls();
    std::vector<Candidate> takingValues;
    std::vector<Candidate> matching;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (auto label = drawnLabel(controls[i])) {
            if (label->find(words) != std::string::npos) {
                matching.push_back({i, *label});
            }
            takingValues.push_back({i, std::move(*label)});
        }
    }
    const auto quoted = "'" + visibleText(words) + "'";
    if (matching.empty()) {
        throw std::invalid_argument(
            takingValues.empty()
                ? "no control's label holds " + quoted + ": the form has no control that takes a value"
                : "no control's label holds " + quoted + "; the controls that take a value are " + named(takingValues));
    }
    if (matching.size() > 1) {
        throw std::invalid_argument(std::to_string(matching.size()) + " controls' labels hold " + quoted + ": " +
                                    named(matching) + "; name one by more of its label or by its index");
    }
    return matching.front().index;
}

}  // namespace devhost
