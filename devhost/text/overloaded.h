#pragma once

namespace devhost {

/// One visitor made of several lambdas, for std::visit over the form's controls and values.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace devhost
