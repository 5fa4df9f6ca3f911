#include "console/line_reader.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <string>
#include <utility>

#include "console/console_error.h"
#include "console/interruptions.h"
#include "text/utf8_text.h"
#include "text/visible_text.h"

#ifdef DEVHOST_HAVE_LIBEDIT
#include <langinfo.h>

#include "console/line_editor.h"
#endif

namespace devhost {

#ifndef DEVHOST_HAVE_LIBEDIT
/// Without libedit every line is a plain one.
class LineEditor {};
#endif

}  // namespace devhost

namespace devhost {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

ConsoleError tooLong(std::size_t longest)
{
    return ConsoleError("the line is longer than " + std::to_string(longest) + " bytes");
}

}  // namespace

void LineReader::useUtf8Characters()
{
#ifdef DEVHOST_HAVE_LIBEDIT
    if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
#endif
}

LineReader::LineReader(std::istream &input, ConsoleOutput &output, bool interactive, VersionedMutex *hostMutex)
    : input_(input), output_(output), interactive_(interactive), hostMutex_(hostMutex)
{
#ifdef DEVHOST_HAVE_LIBEDIT
    if (interactive_) {
        editor_ = std::make_unique<LineEditor>();
        if (!editor_->ready()) {
            editor_.reset();
        }
    }
#endif
}

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::read(const std::string &prompt)
{
    if (stopRequested()) {
        return std::nullopt;
    }
#ifdef DEVHOST_HAVE_LIBEDIT
    if (editor_) {
        return readEdited(prompt);
    }
#endif
    if (interactive_) {
        output_.write(prompt);
    }
    std::optional<std::string> line;
    {
        const UnlockGuard waiting(hostMutex_);
        line = readStream();
    }
    if (!line) {
        if (interactive_) {
            output_.write("\n");
        }
        return std::nullopt;
    }
    // A line read from a file is shown as if it had been typed.
    if (!interactive_) {
        output_.write(prompt + visibleText(*line) + "\n");
    }
    return line;
}

std::optional<std::string> LineReader::next()
{
    return readStream();
}

std::optional<std::string> LineReader::readStream()
{
    if (ended_) {
        return std::nullopt;
    }
    auto *buffer = input_.rdbuf();
    std::string line;
    bool any = false;
    for (auto c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() == kLongestLine) {
            ended_ = true;
            throw tooLong(kLongestLine);
        }
        line += static_cast<char>(c);
    }
    if (!any) {
        ended_ = true;
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (std::exchange(firstLine_, false) && line.starts_with(kByteOrderMark)) {
        line.erase(0, kByteOrderMark.size());
    }
    return line;
}

#ifdef DEVHOST_HAVE_LIBEDIT
std::optional<std::string> LineReader::readEdited(const std::string &prompt)
{
    LineEditor::Edited edited;
    {
        // Waiting for the output to reach the terminal, as for a line, leaves the host to the page.
        const UnlockGuard waiting(hostMutex_);
        output_.startHolding();
        // A stop heard while the output was still being written: no prompt is drawn.
        edited = stopRequested() ? LineEditor::Edited{LineEditor::Ending::stopped, {}}
                                 : editor_->edit(prompt, output_, kLongestEditedLine);
    }
    output_.stopHolding();
    switch (edited.ending) {
    case LineEditor::Ending::line:
        // A line that is not UTF-8 is refused, and never comes back from the history.
        if (!edited.line.empty() && isUtf8(edited.line)) {
            editor_->remember(edited.line);
        }
        return edited.line;
    case LineEditor::Ending::tooLong:
        output_.write("\n");
        throw tooLong(kLongestEditedLine);
    default:
        output_.write("\n");
        return std::nullopt;
    }
}
#endif

}  // namespace devhost
