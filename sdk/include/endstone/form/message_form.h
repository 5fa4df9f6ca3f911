#pragma once

#include <functional>
#include <utility>

#include "endstone/form/form.h"

namespace endstone {

/// A form with a text and two buttons; the submit callback gets 0 for the first button and 1 for the second.
class MessageForm : public Form<MessageForm> {
public:
    using OnSubmitCallback = std::function<void(Player *, int)>;

    [[nodiscard]] Message getContent() const
    {
        return content_;
    }

    MessageForm &setContent(Message text)
    {
        content_ = std::move(text);
        return *this;
    }

    [[nodiscard]] Message getButton1() const
    {
        return button1_text_;
    }

    MessageForm &setButton1(Message text)
    {
        button1_text_ = std::move(text);
        return *this;
    }

    [[nodiscard]] Message getButton2() const
    {
        return button2_text_;
    }

    MessageForm &setButton2(Message text)
    {
        button2_text_ = std::move(text);
        return *this;
    }

    [[nodiscard]] OnSubmitCallback getOnSubmit() const
    {
        return on_submit_;
    }

    MessageForm &setOnSubmit(OnSubmitCallback on_submit)
    {
        on_submit_ = std::move(on_submit);
        return *this;
    }

private:
    Message content_;
    Message button1_text_;
    Message button2_text_;
    OnSubmitCallback on_submit_;
};

}  // namespace endstone
