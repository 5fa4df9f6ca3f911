#pragma once

namespace endstone {

/// Who holds a permission when nothing else has been granted.
enum class PermissionDefault {
    True,
    False,
    Operator,
    NotOperator,
    Console,
};

}  // namespace endstone
