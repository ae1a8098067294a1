#include "core/subtitles/work_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace cuewright {
namespace {

using testing::entries_of;

TEST(TimeTable, KeepsTwentyNineBytesOfEveryTimeLineAcrossItsBlocks) {
    TimeTable table;
    EXPECT_TRUE(table.empty());
    std::vector<std::string> expected;
    // Past the first block of records, with short, exact and long lines.
    for (int i = 0; i < 70000; ++i) {
        const std::string line = i % 3 == 0   ? std::to_string(i)
                                 : i % 3 == 1 ? "00:00:01,000 --> 00:00:02,000 X1:" + std::to_string(i)
                                              : std::string(29, static_cast<char>('a' + i % 26));
        table.add(line);
        std::string record = line.substr(0, 29);
        record.resize(29, ' ');
        expected.push_back(record);
    }
    EXPECT_EQ(table.count(), expected.size());
    EXPECT_EQ(entries_of(table), expected);
}

TEST(TextTable, GivesBackEveryTextAcrossBlocksWithEmptyAndHugeOnes) {
    TextTable table;
    std::vector<std::string> expected;
    const auto add = [&](std::string text) {
        table.add(text);
        expected.push_back(std::move(text));
    };
    add("");
    for (std::size_t i = 0; i < 60000; ++i)
        add("text number " + std::to_string(i) + std::string(i % 40, 'x'));
    add(std::string(std::size_t{3} * 1024 * 1024, 'h'));  // longer than a block: a block of its own
    add("");
    add("after the huge one");
    for (std::size_t i = 0; i < 30000; ++i) add(i % 7 == 0 ? std::string() : std::string(i % 100 + 1, 'y'));
    EXPECT_EQ(table.count(), expected.size());
    EXPECT_EQ(entries_of(table), expected);
}

TEST(TextTable, ACopyComparesEqualAndGrowsOnItsOwn) {
    TextTable table;
    table.add("one");
    table.add("two");
    TextTable copy = table;
    EXPECT_EQ(copy, table);
    copy.add("three");
    EXPECT_EQ(entries_of(copy), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(entries_of(table), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace cuewright
