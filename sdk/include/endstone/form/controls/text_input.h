#pragma once

#include <optional>
#include <string>

#include "endstone/message.h"

namespace endstone {

/// A one-line text field; answers the text.
class TextInput {
public:
    explicit TextInput(Message label = {}, Message placeholder = {},
                       std::optional<std::string> default_text = std::nullopt)
        : label_(std::move(label)), placeholder_(std::move(placeholder)), default_text_(std::move(default_text))
    {
    }

    [[nodiscard]] Message getLabel() const
    {
        return label_;
    }

    TextInput &setLabel(Message label)
    {
        label_ = std::move(label);
        return *this;
    }

    [[nodiscard]] Message getPlaceholder() const
    {
        return placeholder_;
    }

    TextInput &setPlaceholder(Message placeholder)
    {
        placeholder_ = std::move(placeholder);
        return *this;
    }

    [[nodiscard]] std::optional<std::string> getDefaultValue() const
    {
        return default_text_;
    }

    TextInput &setDefaultValue(std::optional<std::string> default_text)
    {
        default_text_ = std::move(default_text);
        return *this;
    }

private:
    Message label_;
    Message placeholder_;
    std::optional<std::string> default_text_;
};

}  // namespace endstone
