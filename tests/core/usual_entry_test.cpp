#include "core/subtitles/usual_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;

const std::string kTime = "00:00:01,000 --> 00:00:02,500";

TEST(UsualEntry, TakesTheEntryThroughItsEmptyLineWithItsParts) {
    const std::string bytes = crlf({"", "", "12", kTime, "Hello,", "world.", "", "13"});
    const auto entry = usual_entry(bytes);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->index, "12");
    EXPECT_EQ(entry->head, "12\r\n");
    EXPECT_EQ(entry->time_line, kTime);
    EXPECT_EQ(entry->tail, "\r\nHello,\r\nworld.\r\n");
    EXPECT_EQ(entry->body.texts, "Hello,\r\nworld.\r\n");
    EXPECT_EQ(entry->time_line_number, 4u);
    EXPECT_EQ(entry->lines, 7u);
    EXPECT_EQ(bytes.substr(entry->size), "13\r\n");
    std::vector<std::string> lines;
    for_each_text_line(entry->body.texts, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, (std::vector<std::string>{"Hello,", "world."}));
}

// Every other shape, which is left to the line-by-line reading.
const std::vector<std::string> kOtherShapes = {
    crlf({"1", kTime, "Text"}),              // not ended by an empty line in the bytes
    crlf({"1", kTime, ""}),                  // no text
    crlf({"1", kTime, "Text", " "}),         // a blank line is not empty
    crlf({"1", kTime, "Text", "2012", ""}),  // a number after the first text line
    crlf({"1", kTime, " Text", ""}),         // blanks at either end
    crlf({"1", kTime, "Text\t", ""}),
    crlf({"1", kTime, ";Text", ""}),            // a comment
    crlf({"1", kTime, "a -> b", ""}),           // a possible arrow
    crlf({"1", kTime + " X1:40", "Text", ""}),  // more than the two times
    crlf({"1", "00:00:01.000 --> 00:00:02,500", "Text", ""}),
    crlf({"1", "0:00:01,000 --> 00:00:02,500", "Text", ""}),
    crlf({"1", "00:00:01,000 -->  00:00:02,50", "Text", ""}),
    crlf({"1", "00:0a:01,000 --> 00:00:02,500", "Text", ""}),
    crlf({"1", "00:60:01,000 --> 00:00:02,500", "Text", ""}),  // minutes or seconds beyond 59
    crlf({"1", "00:00:01,000 --> 00:00:60,500", "Text", ""}),
    crlf({"+1", kTime, "Text", ""}),  // an index that is no plain number
    crlf({"1 ", kTime, "Text", ""}),
    crlf({"1", "", kTime, "Text", ""}),  // the time line not right after the index
    "1\n" + kTime + "\nText\n\n",        // other line ends
    "1\r\n" + kTime + "\r\nText\r\r\n\r\n",
    "1\r\n" + kTime + "\r\nText\n\r\n",
    "1\r\n" + kTime + "\r\nText\r\n\r",
    "1\r\n" + kTime.substr(0, 20),  // cut off
    "",
};

TEST(UsualEntry, LeavesEveryOtherShapeAlone) {
    for (const std::string& bytes : kOtherShapes)
        EXPECT_FALSE(usual_entry(bytes)) << ::testing::PrintToString(bytes);
}

TEST(UsualEntry, TakesEveryDigitWhereItMayStand) {
    for (const char* time :
         {"00:00:00,000 --> 00:00:00,000", "99:59:59,999 --> 99:59:59,999", "12:34:56,789 --> 98:07:45,610"})
        EXPECT_TRUE(usual_entry(crlf({"1", time, "Text", ""}))) << time;
}

TEST(UsualEntry, TheFirstTextLineMayBeANumber) {
    EXPECT_TRUE(usual_entry(crlf({"1", kTime, "2012", "Text", ""})));
    EXPECT_TRUE(usual_body(crlf({"2012", "Text", ""}), true));
    EXPECT_FALSE(usual_body(crlf({"2012", "Text", ""}), false));
    EXPECT_FALSE(usual_body(crlf({"Text", "2012", ""}), true));
}

TEST(UsualEntry, TakesTheHeadAloneAndThenTheBody) {
    const std::string bytes = crlf({"", "7", kTime, "Text", "", "8"});
    auto entry = usual_head(bytes);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->index, "7");
    EXPECT_EQ(entry->lines, 3u);
    EXPECT_EQ(bytes.substr(entry->size), crlf({"Text", "", "8"}));
    ASSERT_TRUE(add_usual_body(bytes, *entry));
    EXPECT_EQ(entry->tail, "\r\nText\r\n");
    EXPECT_EQ(bytes.substr(entry->size), "8\r\n");
    EXPECT_EQ(entry->lines, 5u);

    EXPECT_TRUE(usual_head(crlf({"7", kTime})));
    EXPECT_FALSE(usual_head(crlf({"7"})));
    EXPECT_FALSE(usual_head(crlf({"7", "Text"})));
    EXPECT_FALSE(usual_head("7\r\n" + kTime));
    EXPECT_FALSE(usual_head(""));
    auto cut = usual_head(crlf({"7", kTime, "Text"}));
    ASSERT_TRUE(cut);
    EXPECT_FALSE(add_usual_body(crlf({"7", kTime, "Text"}), *cut));
}

// The entries usual_row finds, and where it stops, are those that
// usual_head and add_usual_body find one after another, each followed by a
// usual head: on every shape above, on usual ones of every kind, on each cut
// short at every byte, on all of them in a row, and on a time line with
// every byte in each of its places; in steps of 32 bytes and of 16.
TEST(UsualEntry, FindsTheSameEntriesInARowFromRawBytes) {
    std::vector<std::string> cases = kOtherShapes;
    std::string all;
    for (const std::string& usual :
         {crlf({"1", kTime, "Text", ""}), crlf({"", "", "12", kTime, "Hello,", "world.", "", "13"}),
          crlf({"1", kTime, "2012", "Text", "", ""}), crlf({"123456789012345678", kTime, "Long index", ""}),
          crlf({"7", kTime, "One", "Two", "Three", "Four", "", "8", kTime}),
          crlf({"9", kTime, "A line of text long enough to take more than one look, and on", "x", ""})}) {
        for (std::size_t size = 0; size <= usual.size(); ++size) cases.push_back(usual.substr(0, size));
        all += usual;
    }
    for (const std::string& other : kOtherShapes) {
        std::string row = all;
        row += other;
        row += all;
        cases.push_back(row);
    }
    // Every byte in every place of a time line and its line end.
    const std::string timed =
        crlf({"5", "12:34:56,789 --> 98:07:45,610", "Text", "", "6", kTime, "More", ""});
    for (std::size_t at = 3; at < 3 + kTime.size() + 2; ++at) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string changed = timed;
            changed[at] = static_cast<char>(byte);
            cases.push_back(changed);
        }
    }
    for (const std::string& bytes : cases) {
        for (const ScanSteps steps : {ScanSteps::Widest, ScanSteps::Narrow}) {
            std::vector<UsualPlace> places(3);
            const UsualRow row = usual_row(bytes.data(), bytes.data() + bytes.size(), places, steps);
            std::size_t at = 0;
            std::size_t expected = 0;
            for (;; ++expected) {
                auto entry = usual_head(std::string_view(bytes).substr(at));
                if (!entry || !add_usual_body(std::string_view(bytes).substr(at), *entry) ||
                    !usual_head(std::string_view(bytes).substr(at + entry->size)) ||
                    expected == places.size())
                    break;
                const UsualPlace& place = places[expected];
                const std::string_view texts = entry->body.texts;
                ASSERT_LT(expected, row.count) << ::testing::PrintToString(bytes);
                EXPECT_EQ(place.time_line, entry->time_line.data());
                EXPECT_EQ(place.texts, texts.data());
                EXPECT_EQ(place.texts_end, texts.data() + texts.size());
                EXPECT_EQ(place.first_end, texts.data() + texts.find("\r\n"));
                // After the CR LF before the last line, when there are two lines or more.
                const std::size_t before_last = texts.rfind("\r\n", texts.size() - 3);
                EXPECT_EQ(place.last,
                          texts.data() + (before_last == std::string_view::npos ? 0 : before_last + 2));
                EXPECT_EQ(place.end, bytes.data() + at + entry->size);
                EXPECT_EQ(place.lines, entry->lines);
                at += entry->size;
            }
            EXPECT_EQ(row.count, expected) << ::testing::PrintToString(bytes);
            EXPECT_EQ(row.stopped, expected < places.size()) << ::testing::PrintToString(bytes);
        }
    }
}

// An entry that follows the text of the one before: its one empty line
// first, and the empty line after it left for the next.
TEST(FollowingUsualEntry, TakesTheEntryUpToTheEmptyLineThatClosesIt) {
    const std::string bytes = crlf({"", "12", kTime, "2012", "Hello,", "", "13"});
    const auto entry = following_usual_entry(bytes);
    ASSERT_TRUE(entry);
    EXPECT_EQ(bytes.substr(entry->time_line_at, kTime.size()), kTime);
    EXPECT_EQ(bytes.substr(entry->size), crlf({"", "13"}));
    EXPECT_EQ(entry->lines, 5u);
    for (const char* index : {"01", "2", "10", "1000000"})
        EXPECT_TRUE(following_usual_entry(crlf({"", index, kTime, "2012", ""}))) << index;
}

TEST(FollowingUsualEntry, LeavesEveryOtherShapeAlone) {
    const std::vector<std::string> others = {
        crlf({"2", kTime, "Text", ""}),          // no empty line before the index
        crlf({"", "", "2", kTime, "Text", ""}),  // two of them
        crlf({"", "1", kTime, "Text", ""}),      // the first index
        crlf({"", "2", kTime, "Text"}),          // not closed by an empty line in the bytes
        crlf({"", "2", kTime, "Text", "2012", ""}),
        crlf({"", "2", kTime, "Text", " "}),
        crlf({"", "2", kTime, " Text", ""}),
        crlf({"", "2", kTime, ";Text", ""}),
        crlf({"", "2", kTime, "a > b", ""}),
        crlf({"", "2", kTime, ""}),
        crlf({"", "2", "00:60:01,000 --> 00:00:02,500", "Text", ""}),
        crlf({"", "2", kTime + " X1:40", "Text", ""}),
        crlf({"", "+2", kTime, "Text", ""}),
        "\r\n2\r\n" + kTime + "\r\nText\n\r\n",
        "\n2\r\n" + kTime + "\r\nText\r\n\r\n",
        "\r\n2\r\n" + kTime.substr(0, 20),
        "\r\n",
        "",
    };
    for (const std::string& bytes : others)
        EXPECT_FALSE(following_usual_entry(bytes)) << ::testing::PrintToString(bytes);
}

}  // namespace
}  // namespace cuewright
