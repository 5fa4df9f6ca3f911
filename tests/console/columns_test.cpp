#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "console/columns.h"

namespace devhost {

namespace {

struct LeadCase {
    std::string lead;
    /// The columns it takes on the terminal.
    std::size_t columns;
};

class HangingLines : public testing::TestWithParam<LeadCase> {};

TEST_P(HangingLines, StandUnderTheFirstLineWhateverTheLeadHolds)
{
    const auto &c = GetParam();
    EXPECT_EQ(hangingLines(c.lead, "one\ntwo\nthree"),
              c.lead + "one\n" + std::string(c.columns, ' ') + "two\n" + std::string(c.columns, ' ') + "three");
}

INSTANTIATE_TEST_SUITE_P(Leads, HangingLines,
                         testing::Values(LeadCase{"to Steve: ", 10}, LeadCase{"to Jose\u0301: ", 9},
                                         LeadCase{"to 史蒂夫: ", 11}, LeadCase{"to §cRed§r: ", 8},
                                         LeadCase{"to \uff33teve: ", 11}, LeadCase{"", 0}));

}  // namespace

}  // namespace devhost
