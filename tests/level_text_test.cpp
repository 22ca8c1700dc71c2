#include "calendar/period_painter.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each text's level is what a correctly rounded conversion of its leading number gives: that
// number if it is exactly 1.0, 2.0 or 3.0 as a double, else 0. The near-level values are the
// exact midpoints between a level and its neighbouring doubles (2^-54, 2^-53 and 2^-52 apart),
// which round to the level, and the smallest step beyond them, which does not.
struct Case {
    std::string text;
    int level;
};

void PrintTo(const Case &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class LevelText : public ::testing::TestWithParam<Case> {};

TEST_P(LevelText, ReadsTheNumberAtTheStart)
{
    EXPECT_EQ(pollen::activityLevel(GetParam().text), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LevelText,
    ::testing::Values(
        // the table's own digits
        Case{"0", 0}, Case{"1", 1}, Case{"2", 2}, Case{"3", 3},
        // blanks before the number
        Case{" 1", 1}, Case{"   2", 2}, Case{"\t3", 3}, Case{"\r\n1", 1}, Case{" ", 0},
        // no number at the start
        Case{"", 0}, Case{"a", 0}, Case{"x3", 0}, Case{"-", 0}, Case{"+", 0}, Case{".", 0}, Case{"e5", 0},
        Case{"inf", 0}, Case{"nan", 0}, Case{"0x1p3", 0}, Case{"\xD0\x94", 0}, Case{"\xFF" "1", 0},
        // the number ends where the characters stop forming one
        Case{"3x", 3}, Case{"2 3", 2}, Case{"1,5", 1}, Case{"12abc", 0}, Case{"1..2", 1}, Case{"2\xD0\x94", 2},
        Case{"3.5.", 0}, Case{"2e", 2}, Case{"2e+", 2}, Case{"2ex", 2}, Case{"2E-x", 2},
        // decimal point, sign and exponent
        Case{"2.5", 0}, Case{".5", 0}, Case{"3.", 3}, Case{"1.0", 1}, Case{"2.000", 2}, Case{"-1", 0},
        Case{"+2", 2}, Case{"- 1", 0}, Case{"-0", 0}, Case{"+0.0e5", 0}, Case{"007", 0}, Case{"4", 0},
        Case{"9", 0}, Case{"10", 0}, Case{"1e0", 1}, Case{"1E+0", 1}, Case{"100e-2", 1}, Case{"0.001e3", 1},
        Case{"30e-1", 3}, Case{"0.3e1", 3}, Case{"0.03e2", 3}, Case{"300000000000000000000000e-23", 3},
        Case{"0.00000000000000000000000000002e30", 0}, Case{"1e2", 0}, Case{"25e-1", 0},
        // near the levels
        Case{"0.999999999999999944488848768742172978818416595458984375", 1},
        Case{"0.999999999999999944488848768742172978818416595458984374999", 0},
        Case{"1.00000000000000011102230246251565404236316680908203125", 1},
        Case{"1.00000000000000011102230246251565404236316680908203125000000001", 0},
        Case{"1.99999999999999988897769753748434595763683319091796875", 2},
        Case{"1.99999999999999988897769753748434595763683319091796874", 0},
        Case{"2.0000000000000002220446049250313080847263336181640625", 2},
        Case{"2.0000000000000002220446049250313080847263336181640626", 0},
        Case{"2.9999999999999997779553950749686919152736663818359375", 3},
        Case{"2.9999999999999997779553950749686919152736663818359374", 0},
        Case{"3.0000000000000002220446049250313080847263336181640625", 3},
        Case{"3.00000000000000022204460492503130808472633361816406250001", 0},
        Case{"0.9999999999999999999999999999999999999999999999999999999999999999999", 1},
        Case{"0.99999999999999994448884876874217297882e0", 1},
        Case{"99999999999999994448884876874217297882e-38", 1},
        Case{"0.0000000000000000000000000000000000000000000000000000000000000000000000001e73", 1},
        // beyond a double's range
        Case{"1e400", 0}, Case{"-1e400", 0}, Case{"1e-400", 0}, Case{"0.000e999999999999999999", 0},
        Case{"1e999999999999999999999999", 0}, Case{"3e-999999999999999999999999", 0},
        Case{std::string(400, '9'), 0}));

TEST(LevelText, LongTextsAreReadWithoutRunningPastTheirEnd)
{
    const std::string blanks(1 << 20, ' ');
    EXPECT_EQ(pollen::activityLevel(blanks), 0);
    EXPECT_EQ(pollen::activityLevel(blanks + "3"), 3);
    EXPECT_EQ(pollen::activityLevel("2." + std::string(1 << 20, '0') + "1"), 2);
    EXPECT_EQ(pollen::activityLevel(std::string(1 << 20, '0') + "3"), 3);
    // A view of a longer buffer: the characters beyond the view's end must not be read.
    const std::string buffer = "1234";
    EXPECT_EQ(pollen::activityLevel(std::string_view(buffer).substr(0, 1)), 1);
    EXPECT_EQ(pollen::activityLevel(std::string_view(buffer).substr(0, 0)), 0);
    const std::string exponent = "1e5";
    EXPECT_EQ(pollen::activityLevel(std::string_view(exponent).substr(0, 2)), 1);
    const std::string fraction = "2.0000000000000002220446049250313080847263336181640626";
    EXPECT_EQ(pollen::activityLevel(std::string_view(fraction).substr(0, fraction.size() - 1)), 2);
}

} // namespace
