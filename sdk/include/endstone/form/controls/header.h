#pragma once

#include "endstone/message.h"

namespace endstone {

/// A heading; answers null.
class Header {
public:
    explicit Header(Message label = {}) : label_(std::move(label)) {}

    [[nodiscard]] Message getLabel() const
    {
        return label_;
    }

    Header &setLabel(Message label)
    {
        label_ = std::move(label);
        return *this;
    }

private:
    Message label_;
};

}  // namespace endstone
