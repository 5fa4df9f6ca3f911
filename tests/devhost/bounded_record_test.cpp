#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "server/bounded_record.h"

namespace devhost {

namespace {

using Record = BoundedRecord<std::string>;

/// What the record must keep of the same items: the latest, within both bounds, the newest always.
struct Model {
    std::deque<std::string> kept;
    std::size_t bytes = 0;
    std::size_t dropped = 0;

    void push(const std::string &item)
    {
        while (!kept.empty() && (kept.size() == Record::kKept || bytes + item.size() > Record::kKeptBytes)) {
            bytes -= kept.front().size();
            kept.pop_front();
            ++dropped;
        }
        kept.push_back(item);
        bytes += item.size();
    }
};

void expectSame(const Record &record, const Model &model, std::size_t pushed)
{
    ASSERT_EQ(record.size(), model.kept.size()) << "after " << pushed << " items";
    ASSERT_EQ(record.dropped(), model.dropped) << "after " << pushed << " items";
    for (std::size_t index = 0; index < record.size(); ++index) {
        ASSERT_EQ(record[index], model.kept[index]) << "kept item " << index << " after " << pushed << " items";
    }
    ASSERT_EQ(record.back(), model.kept.back());
}

// Item sizes that mix both bounds: runs of short lines that fill the count, long ones that fill the bytes, and
// the turns between them, with the ring's slots taken again at every offset.
TEST(BoundedRecord, KeepsTheLatestItemsWithinCountAndBytes)
{
    const std::vector<std::size_t> runs[] = {
        {10}, {60000}, {10, 60000}, {200, 300, 1000}, {Record::kKeptBytes + 1}, {262, 70000, 5}};
    for (const auto &sizes : runs) {
        Record record;
        Model model;
        for (std::size_t pushed = 0; pushed < 3 * Record::kKept; ++pushed) {
            const auto size = sizes[(pushed / 7) % sizes.size()];
            const auto item = std::to_string(pushed) + std::string(size, 'x');
            record.push_back(item);
            model.push(item);
            expectSame(record, model, pushed + 1);
        }
        EXPECT_EQ(record.total(), 3 * Record::kKept);
    }
}

TEST(BoundedRecord, LongLinesKeepItsTextWithinTheBudget)
{
    Record record;
    for (int line = 0; line < 1000; ++line) {
        record.push_back(std::string(60000, 'a' + static_cast<char>(line % 26)));
    }
    std::size_t bytes = 0;
    std::size_t held = 0;
    for (const auto &line : record) {
        bytes += line.size();
    }
    for (const auto &slot : record.storage()) {
        held += slot.capacity() > 15 ? slot.capacity() : 0;
    }
    EXPECT_LE(bytes, Record::kKeptBytes);
    EXPECT_EQ(record.size(), Record::kKeptBytes / 60000);
    EXPECT_EQ(record.back(), std::string(60000, 'a' + static_cast<char>(999 % 26)));
    EXPECT_LE(held, Record::kKeptBytes) << "slots of dropped items still hold their text";
}

}  // namespace

}  // namespace devhost
