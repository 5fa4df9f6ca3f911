#include "web/head_lines.h"

#include <boost/beast/core/string.hpp>

namespace devhost {

namespace {

/// The longest field name looked for.
constexpr std::size_t kLongestName = 17;

}  // namespace

void HeadLines::see(std::string_view bytes)
{
    for (const char character : bytes) {
        if (ended_) {
            return;
        }
        if (character == '\r') {
            continue;
        }
        if (character == '\n') {
            ended_ = lineBegins_;
            inName_ = false;
            lineBegins_ = true;
            continue;
        }
        if (lineBegins_) {
            folded_ = folded_ || character == ' ' || character == '\t';
            name_.clear();
            inName_ = true;
        }
        lineBegins_ = false;
        if (inName_ && character == ':') {
            endName();
        }
        else if (inName_ && name_.size() <= kLongestName) {
            name_ += character;
        }
    }
}

void HeadLines::endName()
{
    inName_ = false;
    if (firstLength_ != Length::None) {
        return;
    }
    if (boost::beast::iequals(name_, "content-length")) {
        firstLength_ = Length::ContentLength;
    }
    else if (boost::beast::iequals(name_, "transfer-encoding")) {
        firstLength_ = Length::TransferEncoding;
    }
}

bool HeadLines::folded() const
{
    return folded_;
}

HeadLines::Length HeadLines::firstLength() const
{
    return firstLength_;
}

}  // namespace devhost
