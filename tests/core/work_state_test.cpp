/*
 * Checks the two tables that store entries one after another in blocks of memory: TimeTable cuts
 * or pads each time line to 29 bytes, TextTable keeps texts of any length. Entries are counted
 * from 1. After clear() a table is filled again in the blocks it kept, and release_spare() gives
 * up those left unused without touching the entries. Equality depends on the entries alone, not on
 * how the blocks are laid out.
 */
#include "core/subtitles/work_state.h"

#include <gtest/gtest.h>

#include <cstdint>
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
        // In turn a short number, a line longer than 29 bytes and one of exactly 29, so padding,
        // cutting and plain copying all occur next to each other and across block borders.
        const std::string line = i % 3 == 0   ? std::to_string(i)
                                 : i % 3 == 1 ? "00:00:01,000 --> 00:00:02,000 X1:" + std::to_string(i)
                                              : std::string(29, static_cast<char>('a' + i % 26));
        table.add(line);
        std::string record = line.substr(0, 29);
        // Short lines are filled up with spaces, so a stored record no longer shows how long its
        // line was.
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
        // The table must get the text before it is moved into the expected list, as a moved-from
        // string can no longer be relied on.
        table.add(text);
        expected.push_back(std::move(text));
    };
    add("");
    for (std::size_t i = 0; i < 60000; ++i)
        add("text number " + std::to_string(i) + std::string(i % 40, 'x'));
    add(std::string(std::size_t{3} * 1024 * 1024, 'h'));  // longer than a block: a block of its own
    add("");
    add("after the huge one");
    // Every seventh text is empty. An empty text takes no characters but must still count as an
    // entry.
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
    // Growing the copy must leave the original at two entries, which would fail if both shared
    // their blocks.
    copy.add("three");
    EXPECT_EQ(entries_of(copy), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(entries_of(table), (std::vector<std::string>{"one", "two"}));
}

// Filled again after clear(): only the new elements, in the blocks the
// table already held, equal to a table filled fresh, before and after the
// blocks left over are freed.
TEST(Tables, FillAgainInTheirOwnMemory) {
    struct Refill {
        const char* name;
        std::size_t first_count;
        std::size_t second_count;
        std::size_t huge_at;  // the text made longer than a block, or none
    };
    // SIZE_MAX stands for no huge text. In the second fill, 7 is added to it and it wraps to 6,
    // which no index reaches because they start at 7. A huge_at of 10 becomes 17 and is met at i =
    // 10.
    const Refill refills[] = {
        {"shorter", 70000, 3, SIZE_MAX},     {"longer", 3, 70000, SIZE_MAX},
        {"as long", 40000, 40000, SIZE_MAX}, {"after a huge text", 50, 40000, 10},
        {"with a huge text", 40000, 50, 10}, {"emptied", 1000, 0, SIZE_MAX},
    };
    const auto time_of = [](std::size_t i) { return "00:00:01,000 --> 00:00:02,000 X" + std::to_string(i); };
    const auto text_of = [](std::size_t i, std::size_t huge_at) {
        return i == huge_at ? std::string(std::size_t{2} * 1024 * 1024, 'h')
                            : "text " + std::to_string(i) + std::string(i % 50, 'x');
    };
    for (const Refill& refill : refills) {
        SCOPED_TRACE(refill.name);
        TimeTable times;
        TextTable texts;
        for (std::size_t i = 0; i < refill.first_count; ++i) {
            times.add(time_of(i));
            texts.add(text_of(i, refill.huge_at));
        }
        // Kept only as addresses to compare after the refill: the same address for entry 1 shows
        // that the old block is in use again.
        const char* first_time = times.entry(1).data();
        const char* first_text = texts.entry(1).data();
        times.clear();
        texts.clear();
        EXPECT_TRUE(times.empty() && texts.empty());
        TimeTable fresh_times;
        TextTable fresh_texts;
        for (std::size_t i = 0; i < refill.second_count; ++i) {
            // The shift by 7 gives the second fill other texts than the first, so leftovers of the
            // old ones would show.
            times.add(time_of(i + 7));
            texts.add(text_of(i + 7, refill.huge_at + 7));
            fresh_times.add(time_of(i + 7));
            fresh_texts.add(text_of(i + 7, refill.huge_at + 7));
        }
        // The emptied case adds nothing, so there is no entry 1 to ask for.
        if (refill.second_count > 0) {
            EXPECT_EQ(times.entry(1).data(), first_time);
            EXPECT_EQ(texts.entry(1).data(), first_text);
        }
        EXPECT_EQ(times, fresh_times);
        EXPECT_EQ(texts, fresh_texts);
        times.release_spare();
        texts.release_spare();
        EXPECT_EQ(entries_of(times), entries_of(fresh_times));
        EXPECT_EQ(entries_of(texts), entries_of(fresh_texts));
        // Adding must still work once the spare blocks are gone, even for a table with no entries.
        times.add("after");
        texts.add("after");
        EXPECT_EQ(times.entry(times.count()), "after" + std::string(24, ' '));
        EXPECT_EQ(texts.entry(texts.count()), "after");
    }
}

// A kept block larger than the usual ones holds texts that a fresh table
// spreads over several blocks: the tables are still equal, as their texts are.
TEST(Tables, CompareByTheirElementsHoweverTheyLie) {
    const std::string big(std::size_t{600} * 1024, 'b');
    TextTable fresh, refilled;
    refilled.add(std::string(std::size_t{3} * 1024 * 1024, 'h'));
    refilled.clear();
    for (TextTable* table : {&fresh, &refilled})
        for (const std::string& text : {big, std::string("x"), big}) table->add(text);
    EXPECT_EQ(fresh, refilled);
    // An empty text adds no characters, so only the number of entries can tell the tables apart.
    // After the next add the counts match again and the last texts differ.
    refilled.add("");
    EXPECT_NE(fresh, refilled);
    fresh.add("y");
    EXPECT_NE(fresh, refilled);

    TimeTable times, other;
    times.add("a");
    other.add("b");
    EXPECT_NE(times, other);
    other.clear();
    other.add("a");
    EXPECT_EQ(times, other);
    other.add("a");
    EXPECT_NE(times, other);
}

}  // namespace
}  // namespace cuewright
