#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>

#include "client/control_by_label.h"

namespace devhost {

namespace {

// A form of some other plugin: a control is named by words of its label as the game draws it, among the controls
// that take a value; text that only shows (a label, a header) names none.
endstone::ModalForm anyPluginsForm()
{
    endstone::ModalForm form;
    form.setControls({
        endstone::Label("§eFire settings"),
        endstone::Header("Fire"),
        endstone::Toggle("Fire §aspread"),
        endstone::Toggle("Fire damage\n§3hurts players"),
        endstone::Slider("§lRadius§r (blocks)", 0.0F, 10.0F, 1.0F, 5.0F),
        endstone::TextInput("Name", "who"),
        endstone::Dropdown("§c§", {"a", "b"}),
        endstone::StepSlider("A", {"x", "y"}),
        endstone::StepSlider("B", {"x", "y"}),
        endstone::StepSlider("C", {"x", "y"}),
        endstone::StepSlider("D", {"x", "y"}),
    });
    return form;
}

struct Found {
    std::string words;
    std::size_t index;
};

class ControlByLabel : public testing::TestWithParam<Found> {};

TEST_P(ControlByLabel, NamesTheOneControlWhoseDrawnLabelHoldsTheWords)
{
    EXPECT_EQ(controlByLabel(anyPluginsForm(), GetParam().words), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Words, ControlByLabel,
                         testing::Values(Found{"Fire spread", 2}, Found{"spread", 2}, Found{"damage\nhurts", 3},
                                         Found{"hurts players", 3}, Found{"Radius (blocks)", 4}, Found{"Na", 5},
                                         Found{"B", 8}));

struct Refused {
    std::string words;
    std::string message;
};

class ControlByLabelRefused : public testing::TestWithParam<Refused> {};

TEST_P(ControlByLabelRefused, SaysWhyAndNamesAFewCandidates)
{
    try {
        static_cast<void>(controlByLabel(anyPluginsForm(), GetParam().words));
        ADD_FAILURE() << "a control was found for " << GetParam().words;
    }
    catch (const std::invalid_argument &error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, ControlByLabelRefused,
    testing::Values(
        Refused{"Fire", "2 controls' labels hold 'Fire': 2 'Fire spread', 3 'Fire damage'; name one by more of its "
                        "label or by its index"},
        Refused{"settings", "no control's label holds 'settings'; the controls that take a value are 2 'Fire spread', "
                            "3 'Fire damage', 4 'Radius (blocks)', 5 'Name' and 5 more"},
        Refused{"§a", "no control's label holds '§a'; the controls that take a value are 2 'Fire spread', 3 'Fire "
                      "damage', 4 'Radius (blocks)', 5 'Name' and 5 more"},
        Refused{"", "9 controls' labels hold '': 2 'Fire spread', 3 'Fire damage', 4 'Radius (blocks)', 5 'Name' and 5 "
                    "more; name one by more of its label or by its index"},
        Refused{"a\x1b", "no control's label holds 'a\\x1b'; the controls that take a value are 2 'Fire spread', 3 "
                         "'Fire damage', 4 'Radius (blocks)', 5 'Name' and 5 more"}));

TEST(ControlByLabelOnAFormOfLabelsOnly, SaysThatNoControlTakesAValue)
{
    endstone::ModalForm form;
    form.setControls({endstone::Label("Only text")});
    try {
        static_cast<void>(controlByLabel(form, "text"));
        ADD_FAILURE() << "a label was taken for a control";
    }
    catch (const std::invalid_argument &error) {
        EXPECT_EQ(std::string(error.what()),
                  "no control's label holds 'text': the form has no control that takes a value");
    }
}

}  // namespace

}  // namespace devhost
