#pragma once

#include <endstone/command/console_command_sender.h>
#include <endstone/player.h>

#include <type_traits>
#include <typeinfo>

namespace devhost {

#if __has_include(<endstone/object.h>)
/// Whether an object whose type is `from` is an instance of `target`, as the framework's runtime answers it: by
/// the runtime's own type information, looked up in its own table of the sender hierarchy. A plugin's copy of a
/// type's information is not the runtime's on Linux, so it is found in neither the comparison nor the table.
bool isTypeInstanceOf(const std::type_info &from, const std::type_info &target);
#endif

/// A sender of the simulated server, the surface `Surface` of the framework's `Interface`, telling a plugin what
/// it is the way the running framework does: up to 0.11 through asPlayer() and asConsole(), from 0.12 through
/// Object's getClassTypeId() and isInstanceOf(), which as<T>() and is<T>() call.
template <class Surface, class Interface> class TypedSender : public Surface {
public:
    using Surface::Surface;

#if __has_include(<endstone/object.h>)
    [[nodiscard]] const std::type_info &getClassTypeId() const override
    {
        return typeid(Interface);
    }
    [[nodiscard]] bool isInstanceOf(const std::type_info &target) const override
    {
        return isTypeInstanceOf(getClassTypeId(), target);
    }
#else
    [[nodiscard]] endstone::ConsoleCommandSender *asConsole() const override
    {
        return thisAs<endstone::ConsoleCommandSender>();
    }
    [[nodiscard]] endstone::Player *asPlayer() const override
    {
        return thisAs<endstone::Player>();
    }

private:
    template <class Kind> [[nodiscard]] Kind *thisAs() const
    {
        if constexpr (std::is_same_v<Kind, Interface>) {
            return const_cast<TypedSender *>(this);
        }
        else {
            return nullptr;
        }
    }
#endif
};

}  // namespace devhost
