#pragma once

#include <functional>
#include <string>

#include "endstone/message.h"

namespace endstone {

class Player;

/// What every form has: a title and a callback for when the player closes it unanswered.
template <typename T> class Form {
public:
    using OnCloseCallback = std::function<void(Player *)>;

    [[nodiscard]] Message getTitle() const
    {
        return title_;
    }

    T &setTitle(Message title)
    {
        title_ = std::move(title);
        return *static_cast<T *>(this);
    }

    [[nodiscard]] OnCloseCallback getOnClose() const
    {
        return on_close_;
    }

    T &setOnClose(OnCloseCallback on_close)
    {
        on_close_ = std::move(on_close);
        return *static_cast<T *>(this);
    }

protected:
    Form() = default;

private:
    Message title_;
    OnCloseCallback on_close_;
};

}  // namespace endstone
