#pragma once

#include "endstone/message.h"

namespace endstone {

/// An on/off switch; answers a boolean.
class Toggle {
public:
    explicit Toggle(Message label = {}, bool default_value = false)
        : label_(std::move(label)), default_value_(default_value)
    {
    }

    [[nodiscard]] Message getLabel() const
    {
        return label_;
    }

    Toggle &setLabel(Message label)
    {
        label_ = std::move(label);
        return *this;
    }

    [[nodiscard]] bool getDefaultValue() const
    {
        return default_value_;
    }

    Toggle &setDefaultValue(bool default_value)
    {
        default_value_ = default_value;
        return *this;
    }

private:
    Message label_;
    bool default_value_;
};

}  // namespace endstone
