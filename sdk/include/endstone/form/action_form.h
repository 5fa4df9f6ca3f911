#pragma once

#include "endstone/form/form.h"

namespace endstone {

/// A form with a text and a list of buttons.
class ActionForm : public Form<ActionForm> {
public:
    [[nodiscard]] Message getContent() const
    {
        return content_;
    }

    ActionForm &setContent(Message content)
    {
        content_ = std::move(content);
        return *this;
    }

private:
    Message content_;
};

}  // namespace endstone
