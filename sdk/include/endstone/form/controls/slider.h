#pragma once

#include <optional>

#include "endstone/message.h"

namespace endstone {

/// A slider over a numeric range; answers a number.
class Slider {
public:
    explicit Slider(Message label = {}, float min = 0, float max = 100, float step = 1,
                    std::optional<float> default_value = std::nullopt)
        : label_(std::move(label)), min_(min), max_(max), step_(step), default_value_(default_value)
    {
    }

    [[nodiscard]] Message getLabel() const
    {
        return label_;
    }

    Slider &setLabel(Message label)
    {
        label_ = std::move(label);
        return *this;
    }

    [[nodiscard]] float getMin() const
    {
        return min_;
    }

    Slider &setMin(float min)
    {
        min_ = min;
        return *this;
    }

    [[nodiscard]] float getMax() const
    {
        return max_;
    }

    Slider &setMax(float max)
    {
        max_ = max;
        return *this;
    }

    [[nodiscard]] float getStep() const
    {
        return step_;
    }

    Slider &setStep(float step)
    {
        step_ = step;
        return *this;
    }

    [[nodiscard]] std::optional<float> getDefaultValue() const
    {
        return default_value_;
    }

    Slider &setDefaultValue(std::optional<float> default_value)
    {
        default_value_ = default_value;
        return *this;
    }

private:
    Message label_;
    float min_;
    float max_;
    float step_;
    std::optional<float> default_value_;
};

}  // namespace endstone
