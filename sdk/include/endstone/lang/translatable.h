#pragma once

#include <string>
#include <utility>
#include <vector>

namespace endstone {

/// A text that the client translates, with its parameters.
class Translatable {
public:
    explicit Translatable(std::string text, std::vector<std::string> params = {})
        : text_(std::move(text)), params_(std::move(params))
    {
    }

    [[nodiscard]] const std::string &getText() const
    {
        return text_;
    }

    [[nodiscard]] const std::vector<std::string> &getParameters() const
    {
        return params_;
    }

private:
    std::string text_;
    std::vector<std::string> params_;
};

}  // namespace endstone
