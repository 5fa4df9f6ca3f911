#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devhost {

/// What the checks of a request's head need of its lines beyond what Beast's parser says: Beast takes a field
/// folded over two lines as one, and refuses a body's length given twice without saying how it was given.
class HeadLines {
public:
    /// How the request gave its body's length first.
    enum class Length {
        None,
        ContentLength,
        TransferEncoding
    };

    /// Takes the head's next bytes as they come; what follows its end is not looked at.
    void see(std::string_view bytes);
    /// A line of the head begins with a blank, continuing the field before it.
    [[nodiscard]] bool folded() const;
    [[nodiscard]] Length firstLength() const;

private:
    void endName();

    std::string name_;
    bool lineBegins_ = false;
    bool inName_ = false;
    bool folded_ = false;
    bool ended_ = false;
    Length firstLength_ = Length::None;
};

}  // namespace devhost
