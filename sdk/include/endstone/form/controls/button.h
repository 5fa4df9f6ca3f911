#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "endstone/message.h"

namespace endstone {

class Player;

/// A button of an action form, with an optional icon (a path or a URL) and a callback for when it is pressed.
class Button {
public:
    using OnClickCallback = std::function<void(Player *)>;

    Button() = default;
    explicit Button(Message text, std::optional<std::string> icon = std::nullopt, OnClickCallback on_click = {})
        : text_(std::move(text)), icon_(std::move(icon)), on_click_(std::move(on_click))
    {
    }

    [[nodiscard]] Message getText() const
    {
        return text_;
    }

    Button &setText(Message text)
    {
        text_ = std::move(text);
        return *this;
    }

    [[nodiscard]] std::optional<std::string> getIcon() const
    {
        return icon_;
    }

    Button &setIcon(std::string icon)
    {
        icon_ = std::move(icon);
        return *this;
    }

    [[nodiscard]] OnClickCallback getOnClick() const
    {
        return on_click_;
    }

    Button &setOnClick(OnClickCallback on_click)
    {
        on_click_ = std::move(on_click);
        return *this;
    }

private:
    Message text_;
    std::optional<std::string> icon_;
    OnClickCallback on_click_;
};

}  // namespace endstone
