#pragma once

#include "endstone/form/form.h"

namespace endstone {

/// A form with a text and two buttons.
class MessageForm : public Form<MessageForm> {
public:
    [[nodiscard]] Message getContent() const
    {
        return content_;
    }

    MessageForm &setContent(Message content)
    {
        content_ = std::move(content);
        return *this;
    }

private:
    Message content_;
};

}  // namespace endstone
