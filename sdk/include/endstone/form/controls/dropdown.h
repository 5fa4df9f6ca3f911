#pragma once

#include <optional>
#include <string>
#include <vector>

#include "endstone/message.h"

namespace endstone {

/// A list of options of which one is chosen; answers the chosen index.
class Dropdown {
public:
    explicit Dropdown(Message label = {}, std::vector<std::string> options = {},
                      std::optional<int> default_index = std::nullopt)
        : label_(std::move(label)), options_(std::move(options)), default_index_(default_index)
    {
    }

    [[nodiscard]] Message getLabel() const
    {
        return label_;
    }

    Dropdown &setLabel(Message label)
    {
        label_ = std::move(label);
        return *this;
    }

    [[nodiscard]] std::vector<std::string> getOptions() const
    {
        return options_;
    }

    Dropdown &setOptions(std::vector<std::string> options)
    {
        options_ = std::move(options);
        return *this;
    }

    Dropdown &addOption(const std::string &option)
    {
        options_.push_back(option);
        return *this;
    }

    [[nodiscard]] std::optional<int> getDefaultIndex() const
    {
        return default_index_;
    }

    Dropdown &setDefaultIndex(std::optional<int> default_index)
    {
        default_index_ = default_index;
        return *this;
    }

private:
    Message label_;
    std::vector<std::string> options_;
    std::optional<int> default_index_;
};

}  // namespace endstone
