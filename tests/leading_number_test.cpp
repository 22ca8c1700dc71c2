#include "calendar/period_painter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct Case {
    std::string text;
    double value;
};

void PrintTo(const Case &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class LeadingNumber : public ::testing::TestWithParam<Case> {};

// Exactly: infinity is not the largest double, nor zero the smallest subnormal.
TEST_P(LeadingNumber, ReadsTheNumberAtTheStart)
{
    EXPECT_EQ(pollen::leadingNumber(GetParam().text), GetParam().value);
}

constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumber,
    ::testing::Values(
        // the table's own digits
        Case{"0", 0}, Case{"1", 1}, Case{"2", 2}, Case{"3", 3},
        // blanks before the number
        Case{" 1", 1}, Case{"   2", 2}, Case{"\t3", 3}, Case{"\r\n1", 1}, Case{" ", 0},
        // no number at the start
        Case{"", 0}, Case{"a", 0}, Case{"x3", 0}, Case{"-", 0}, Case{"+", 0}, Case{".", 0}, Case{"e5", 0},
        Case{"inf", 0}, Case{"nan", 0}, Case{"0x1p3", 0}, Case{"\xD0\x94", 0}, Case{"\xFF" "1", 0},
        // the number ends where the characters stop forming one
        Case{"3x", 3}, Case{"2 3", 2}, Case{"1,5", 1}, Case{"12abc", 12}, Case{"1..2", 1}, Case{"2\xD0\x94", 2},
        // decimal point, sign and exponent
        Case{"2.5", 2.5}, Case{".5", 0.5}, Case{"3.", 3}, Case{"-1", -1}, Case{"+2", 2}, Case{"- 1", 0},
        Case{"1e2", 100}, Case{"1E+2", 100}, Case{"25e-1", 2.5}, Case{"1e", 1}, Case{"1e+", 1}, Case{"1ex", 1},
        Case{"007", 7},
        // beyond a double's range
        Case{"1e400", inf}, Case{"-1e400", -inf}, Case{"1e-400", 0}, Case{"0.000e999999999999999999", 0},
        Case{std::string(400, '9'), inf}));

TEST(LeadingNumber, LongTextsAreReadWithoutRunningPastTheirEnd)
{
    const std::string blanks(1 << 20, ' ');
    EXPECT_EQ(pollen::leadingNumber(blanks), 0);
    EXPECT_EQ(pollen::leadingNumber(blanks + "3"), 3);
    // A view of a longer buffer: the digits beyond the view's end must not be read.
    const std::string buffer = "1234";
    EXPECT_EQ(pollen::leadingNumber(std::string_view(buffer).substr(0, 1)), 1);
    EXPECT_EQ(pollen::leadingNumber(std::string_view(buffer).substr(0, 0)), 0);
    const std::string exponent = "1e5";
    EXPECT_EQ(pollen::leadingNumber(std::string_view(exponent).substr(0, 2)), 1);
}

TEST(LeadingNumber, NegativeZeroIsZero)
{
    EXPECT_EQ(pollen::leadingNumber("-0"), 0.0);
    EXPECT_TRUE(std::signbit(pollen::leadingNumber("-0")));
}

} // namespace
