#pragma once

#include <endstone/form/modal_form.h>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace devhost {

/// A player's answer to a modal form as the client builds it: every control starts on its default and can be
/// moved within what the control offers; the text is a JSON array with one element per control, in order.
class FormAnswer {
public:
    explicit FormAnswer(const endstone::ModalForm &form);

    /// Sets control index from text as a player would enter it: a choice's index for a drop-down or step slider,
    /// a number within the range for a slider (snapped to its step), any text for a text input, true/false for
    /// a toggle. Throws std::out_of_range for a bad index and std::invalid_argument for a value the control
    /// does not offer or a control that takes no value.
    void set(std::size_t index, const std::string &value);

    [[nodiscard]] std::size_t size() const;
    /// The control's current value as shown: the choice's text, the number or the text; empty for a label.
    [[nodiscard]] std::string shown(std::size_t index) const;
    /// The answer text the client sends.
    [[nodiscard]] std::string text() const;

private:
    using Value = std::variant<std::monostate, int, float, std::string, bool>;

    std::vector<endstone::ModalForm::Control> controls_;
    std::vector<Value> values_;
};

}  // namespace devhost
