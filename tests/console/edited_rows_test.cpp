#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <string>

#include "console/edited_rows.h"

namespace devhost {

namespace {

struct RowsCase {
    std::string line;
    std::size_t cursor;
    std::size_t columns;
    std::size_t above;
};

class EditedRowsTest : public testing::TestWithParam<RowsCase> {};

TEST_P(EditedRowsTest, CountsTheRowsTheLineWrapsOverAboveTheCursor)
{
    // The widths of characters beyond ASCII come from a UTF-8 locale, as at the console.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const auto &c = GetParam();
    EXPECT_EQ(rowsAboveCursor("devhost> ", c.line, c.cursor, c.columns), c.above) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EditedRowsTest,
    testing::Values(
        // Prompt and line on one row, the cursor anywhere in it.
        RowsCase{"rule pvp", 8, 80, 0}, RowsCase{"", 0, 80, 0},
        // A row that fills moves the cursor to the next; the rows before the cursor are what counts.
        RowsCase{std::string(71, 'a'), 71, 80, 1}, RowsCase{std::string(70, 'a'), 70, 80, 0},
        RowsCase{std::string(125, 'w'), 125, 50, 2}, RowsCase{std::string(125, 'w'), 10, 50, 0},
        RowsCase{std::string(125, 'w'), 41, 50, 1},
        // A wide character that does not fit starts the next row; each takes two columns.
        RowsCase{std::string(40, 'a') + "史", 43, 50, 1}, RowsCase{std::string(39, 'a') + "史", 42, 50, 1},
        RowsCase{std::string(38, 'a') + "史", 41, 50, 0},
        // A control character is drawn as ^X.
        RowsCase{std::string(40, '\x01'), 40, 50, 1}));

}  // namespace

}  // namespace devhost
