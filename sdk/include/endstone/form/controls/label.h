#pragma once

#include "endstone/message.h"

namespace endstone {

/// A line of text; answers null.
class Label {
public:
    explicit Label(Message text = {}) : text_(std::move(text)) {}

    [[nodiscard]] Message getText() const
    {
        return text_;
    }

    Label &setText(Message text)
    {
        text_ = std::move(text);
        return *this;
    }

private:
    Message text_;
};

}  // namespace endstone
