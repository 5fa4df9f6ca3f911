#pragma once

#include "endstone/form/controls/dropdown.h"

namespace endstone {

/// A slider over named steps; answers the chosen step's index.
class StepSlider : public Dropdown {
public:
    using Dropdown::Dropdown;
};

}  // namespace endstone
