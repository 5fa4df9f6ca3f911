#include "console/shown_text.h"

#include <utility>

namespace devhost {

ShownText::ShownText(std::string gameText) : parts_{Part{std::move(gameText), false}} {}

ShownText::ShownText(const char *gameText) : ShownText(std::string(gameText)) {}

ShownText ShownText::typed(std::string text)
{
    ShownText shown;
    shown.parts_.push_back(Part{std::move(text), true});
    return shown;
}

ShownText operator+(ShownText first, const ShownText &second)
{
    first.parts_.insert(first.parts_.end(), second.parts_.begin(), second.parts_.end());
    return first;
}

const std::vector<ShownText::Part> &ShownText::parts() const
{
    return parts_;
}

ShownText typed(std::string text)
{
    return ShownText::typed(std::move(text));
}

}  // namespace devhost
