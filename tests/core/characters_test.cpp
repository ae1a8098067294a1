/*
 * Checks that trimming takes mixed spaces and tabs off both ends, while inner blanks and line end
 * characters stay.
 */
#include "core/text/characters.h"

#include <gtest/gtest.h>

namespace cuewright {
namespace {

TEST(TrimSpaces, RemovesSpacesAndTabsAtBothEnds) {
    EXPECT_EQ(trim_blanks("  a b  "), "a b");
    EXPECT_EQ(trim_blanks("   "), "");
    EXPECT_EQ(trim_blanks("\t a\tb \t"), "a\tb");
    EXPECT_EQ(trim_blanks("\t\t"), "");
    EXPECT_EQ(trim_blanks("\na\r"), "\na\r") << "only spaces and tabs";
}

}  // namespace
}  // namespace cuewright
