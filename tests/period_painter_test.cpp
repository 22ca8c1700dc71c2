/*
 * Checks which colours the calendar shows: the palette's values and contrast figures, the legend's
 * swatches and the strip of half-month cells for a chosen plant. The painting tests hand a
 * RecordingView, standing in for the window, to paintPeriods and then compare the cells' last
 * colours with a strip built here from the stripes plus the cells expected to be painted. Expected
 * levels come either from cells spelled out in the test or from writtenLevel, so the painter is
 * not measured against its own reading of the view. A row or level text has to be set on the view
 * before paintPeriods runs.
 */
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"
#include "recording_view.hpp"
#include "written_calendar.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

using pollen::Colour;
using pollen::testing::RecordingView;
namespace palette = pollen::palette;
using Target = RecordingView::Target;

constexpr Colour even = palette::evenStripe;
constexpr Colour odd = palette::oddStripe;
constexpr Colour weak = palette::weakLevel;
constexpr Colour moderate = palette::moderateLevel;
constexpr Colour strong = palette::strongLevel;

using Strip = std::array<Colour, pollen::periodCount>;

// Parity is that of the index counted from zero, so the first cell of the year takes the even
// stripe and period 7 the odd one.
Strip stripes()
{
    Strip strip{};
    for (std::size_t i = 0; i < strip.size(); ++i)
        strip[i] = i % 2 == 0 ? even : odd;
    return strip;
}

// The stripes, with the given cells painted.
Strip stripesWith(std::initializer_list<std::pair<std::size_t, Colour>> painted)
{
    Strip strip = stripes();
    // Applied in list order, so a period given twice keeps its last colour. The index is not
    // checked and must be below periodCount.
    for (const auto &[period, colour] : painted)
        strip[period] = colour;
    return strip;
}

// Looks at the colour each cell ends in, not at how many calls it took, so a painter may lay the
// stripe first and cover it afterwards.
Strip finalColours(const RecordingView &view)
{
    Strip strip{};
    for (std::size_t i = 0; i < strip.size(); ++i) {
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The loop therefore goes on after an unset cell, and value_or keeps the
        // next line from reading an empty optional.
        EXPECT_TRUE(view.cells()[i].has_value()) << "cell " << i << " never set";
        strip[i] = view.cells()[i].value_or(Colour{});
    }
    return strip;
}

// The colours as the program's colours are promised in writing.
TEST(Palette, NamedColoursHaveTheirValues)
{
    EXPECT_EQ(palette::windowBackground, Colour{0xC0C0FF});
    EXPECT_EQ(even, Colour{0xFFE0C0});
    EXPECT_EQ(odd, Colour{0xFFC080});
    EXPECT_EQ(weak, Colour{0x80FF80});
    EXPECT_EQ(moderate, Colour{0xFF00FF});
    EXPECT_EQ(strong, Colour{0xFF0000});
    EXPECT_EQ(palette::secondMonth, Colour{0x80FFFF});
    EXPECT_EQ(palette::thirdMonth, Colour{0xFF80FF});
    // The three channels of this colour differ, so an accessor that picked the wrong byte would
    // show up.
    EXPECT_EQ(Colour{0xFFC080}.red(), 0xFF);
    EXPECT_EQ(Colour{0xFFC080}.green(), 0xC0);
    EXPECT_EQ(Colour{0xFFC080}.blue(), 0x80);
}

TEST(Palette, MonthHeadersCycleThroughThreeColours)
{
    // The first colour of the cycle is the same as the weak level's. Month 4, for example, gives 4
    // % 3 = 1 and so secondMonth.
    const Colour cycle[] = {weak, palette::secondMonth, palette::thirdMonth};
    for (int month = 0; month < pollen::monthCount; ++month)
        EXPECT_EQ(pollen::monthColour(month), cycle[month % 3]) << "month " << month;
}

// The contrast, with the light of each channel worked out without a power function, against
// WCAG 2.1's formula with the C library's.
TEST(Palette, ContrastAsWcagMeasuresIt)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        // The straight piece covers only the darkest channels: 10 / 255 is about 0.0392 and falls
        // under the limit, while 11 / 255 is about 0.0431 and takes the power. Running through all
        // 256 values tests both sides of that join.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    for (int channel = 0; channel < 256; ++channel)
        EXPECT_NEAR(pollen::detail::linearChannel(channel), linear(channel), 1e-12) << channel;
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(pollen::contrastRatio(Colour{0x000000}, Colour{0xFFFFFF}), 21.0, 1e-9);
    // Pure red has luminance 0.2126, which gives 0.2626 / 0.05 = 5.252.
    EXPECT_NEAR(pollen::contrastRatio(Colour{0xFF0000}, Colour{0x000000}), 5.252, 1e-3);
    // Breeze Dark's text on a stripe.
    EXPECT_NEAR(pollen::contrastRatio(Colour{0xFCFCFC}, Colour{0xFFE0C0}), 1.227, 1e-3);
}

// Published figures, to two decimals: the greys on white that just pass and just fail the 4.5
// that text needs, the grey that just reaches 7, and pure blue; each given the lighter colour
// first and then second.
TEST(Palette, ContrastOfKnownPairs)
{
    struct Pair {
        Colour a, b;
        double ratio;
    };
    constexpr Pair pairs[] = {
        {Colour{0x767676}, Colour{0xFFFFFF}, 4.54},
        {Colour{0x777777}, Colour{0xFFFFFF}, 4.48},
        {Colour{0x595959}, Colour{0xFFFFFF}, 7.00},
        {Colour{0x0000FF}, Colour{0xFFFFFF}, 8.59},
    };
    for (const Pair &pair : pairs) {
        // The tolerance is half a unit of the second decimal, as the expected ratios are rounded
        // to two places.
        EXPECT_NEAR(pollen::contrastRatio(pair.a, pair.b), pair.ratio, 0.005) << std::hex << pair.a.rgb;
        EXPECT_NEAR(pollen::contrastRatio(pair.b, pair.a), pair.ratio, 0.005) << std::hex << pair.a.rgb;
    }
    EXPECT_GE(pollen::contrastRatio(Colour{0x767676}, Colour{0xFFFFFF}), pollen::textContrast);
    EXPECT_LT(pollen::contrastRatio(Colour{0x777777}, Colour{0xFFFFFF}), pollen::textContrast);
}

TEST(ColourLegend, SetsTheThreeSwatchesInOrderAndLeavesTheHeading)
{
    RecordingView view;
    pollen::colourLegend(view);
    const std::vector<RecordingView::Call> expected = {
        {Target::Swatch, 0, weak}, {Target::Swatch, 1, moderate}, {Target::Swatch, 2, strong}};
    // The whole call list is compared, so an extra call, such as one that coloured the heading,
    // fails as surely as a wrong order.
    EXPECT_EQ(view.calls(), expected);
    EXPECT_EQ(pollen::legend[0].caption, "Слабо");
    EXPECT_EQ(pollen::legend[1].caption, "Умерено");
    EXPECT_EQ(pollen::legend[2].caption, "Силно");
    EXPECT_EQ(pollen::legendHeadingCaption, "Легенда:");
}

TEST(PaintPeriods, OakFromEndToEnd)
{
    RecordingView view(2);
    pollen::paintPeriods(view);
    // Two periods make a month: 6 and 7 are the halves of April, 8 and 9 of May, and 10 is the
    // first half of June.
    EXPECT_EQ(finalColours(view), stripesWith({{6, moderate}, {7, strong}, {8, strong}, {9, weak}, {10, moderate}}));
}

// Every plant's strip as the calendar is written down, painted twice over: a plant chosen
// again shows the same.
TEST(PaintPeriods, EveryPlantAsWritten)
{
    // Indexed by level. Entry 0 only fills the place, since level 0 is skipped below and leaves
    // the stripe showing.
    const Colour byLevel[] = {Colour{}, weak, moderate, strong};
    for (int row = 0; row < pollen::plantCount; ++row) {
        Strip expected = stripes();
        for (int i = 0; i < pollen::periodCount; ++i)
            if (const int level = pollen::testing::writtenLevel(row, i); level != 0)
                expected[static_cast<std::size_t>(i)] = byLevel[level];
        RecordingView view(row);
        // The same view is used for both rounds, so the second starts from cells that are already
        // painted.
        for (int time = 0; time < 2; ++time) {
            pollen::paintPeriods(view);
            EXPECT_EQ(finalColours(view), expected) << pollen::plantName(row) << ", painting " << time + 1;
        }
    }
}

TEST(PaintPeriods, AshShowsOnlyItsThreeHalfMonths)
{
    RecordingView view(9);
    pollen::paintPeriods(view);
    EXPECT_EQ(finalColours(view), stripesWith({{5, weak}, {6, strong}, {7, moderate}}));
}

TEST(PaintPeriods, RagweedAfterBirchClearsWhatBirchPainted)
{
    RecordingView view(1);
    pollen::paintPeriods(view);
    // Fatal on purpose: unless birch has really painted this cell, finding the stripe there later
    // would prove nothing about clearing.
    ASSERT_EQ(view.cells()[7], strong); // birch, second half of April
    view.select(0);
    pollen::paintPeriods(view);
    EXPECT_EQ(view.cells()[7], odd);
    Strip expected = stripes();
    const Colour byLevel[] = {Colour{}, weak, moderate, strong};
    for (int i = 0; i < pollen::periodCount; ++i)
        if (const int level = pollen::testing::writtenLevel(0, i); level != 0)
            expected[static_cast<std::size_t>(i)] = byLevel[level];
    EXPECT_EQ(finalColours(view), expected);
}

TEST(PaintPeriods, WinterCellsKeepTheirStripesForEveryPlant)
{
    for (int row = 0; row < pollen::plantCount; ++row) {
        RecordingView view(row);
        pollen::paintPeriods(view);
        const Strip strip = finalColours(view);
        for (const std::size_t period : {0U, 1U, 2U, 22U, 23U})
            EXPECT_EQ(strip[period], stripes()[period]) << pollen::plantName(row) << ", period " << period;
    }
}

// The list reports -1 when nothing is selected; no row outside the table may be read.
TEST(PaintPeriods, NoSelectionLeavesStripesAndReadsNothing)
{
    // Covers the row just after ash, row 9, and both ends of int. The lowest int is written as a
    // subtraction because 2147483648 doesn't fit an int, and the list's elements must share one
    // type.
    for (const int row : {-1, 10, -2147483647 - 1, 2147483647}) {
        RecordingView view(row);
        pollen::paintPeriods(view);
        EXPECT_EQ(finalColours(view), stripes()) << "row " << row;
        EXPECT_TRUE(view.levelReads().empty()) << "row " << row;
        // Exactly one call for each period: the stripes are set once and nothing is painted over
        // them.
        EXPECT_EQ(view.calls().size(), static_cast<std::size_t>(pollen::periodCount));
    }
}

struct OddText {
    std::string text;
    Colour colour; // what the cell at an even period ends in
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in OddText's namespace. The
// quotes make blanks and the empty text visible in a failure message.
void PrintTo(const OddText &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class PaintPeriodsLevelText : public ::testing::TestWithParam<OddText> {};

TEST_P(PaintPeriodsLevelText, ConvertsByTheLeadingNumber)
{
    RecordingView view(0);
    // Period 4 is even, so a text that yields no level must leave the even stripe there.
    view.replaceLevelText(4, GetParam().text);
    pollen::paintPeriods(view);
    EXPECT_EQ(view.cells()[4], GetParam().colour);
}

// Leading blanks and trailing letters are passed over, and decimals and exponents count: "2.0" is
// level 2 and "1e0" level 1. The value must then be exactly 1, 2 or 3, so "2.5" isn't cut down to
// 2, and "4", "-1", the empty text and "x3", which has no leading number, keep the stripe.
INSTANTIATE_TEST_SUITE_P(PaintPeriods, PaintPeriodsLevelText,
                         ::testing::Values(OddText{" 1", weak}, OddText{"  3", strong}, OddText{"", even},
                                           OddText{"2.0", moderate}, OddText{"2.5", even}, OddText{"4", even},
                                           OddText{"-1", even}, OddText{"x3", even}, OddText{"3x", strong},
                                           OddText{"1e0", weak}, OddText{"\t2", moderate}));

} // namespace
