// The allergist's sheet, as the core lays it out: what stands on it, where, and that it reads
// in grey and fills its page, with days and as a blank paper diary.

#include "calendar/diary_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pollen::print {
namespace {

// Lays out sheets with diaryPageBoxes from a set of plants, diary entries and a printing date,
// then checks the flat list of boxes that comes back. Each test first puts its boxes through
// expectAGoodSheet, which holds the layout rules common to filled and blank sheets. partOf and
// textsOf then narrow the list to one kind of box, whose order the tests read as rows, columns or
// lines. The constants are plant rows, which plantBit turns into members of a PlantSet.
constexpr int birch = 1;
constexpr int grasses = 4;
constexpr int ash = 9;

// Keeps the boxes in layout order, so an index into the result has a meaning. An absent part gives
// an empty vector, on which at(0) throws and fails the test.
std::vector<Box> partOf(const std::vector<Box> &boxes, Part part)
{
    std::vector<Box> out;
    std::copy_if(boxes.begin(), boxes.end(), std::back_inserter(out), [part](const Box &b) { return b.part == part; });
    return out;
}

std::vector<std::string> textsOf(const std::vector<Box> &boxes)
{
    std::vector<std::string> out;
    for (const Box &b : boxes)
        out.push_back(b.text);
    return out;
}

// The diary of the core's own tests: ten days of symptom score 2 in early April, five of 1 in
// late June, five of 0 in early January 2027.
std::vector<diary::Entry> handMadeDiary()
{
    std::vector<diary::Entry> entries;
    for (int d = 1; d <= 10; ++d)
        entries.push_back({{2027, 4, d}, {2, 2, 2, 2, 2, 2, 0, 1}});
    for (int d = 20; d <= 24; ++d)
        entries.push_back({{2027, 6, d}, {1, 1, 1, 1, 1, 1, 0, 0}});
    // January is added last though it comes first in the year, so the covered range has to be
    // found by date and not by position.
    for (int d = 5; d <= 9; ++d)
        entries.push_back({{2027, 1, d}, {0, 0, 0, 0, 0, 0, 0, 0}});
    return entries;
}

// What every sheet keeps: within its margins, no text over another, every word reading on its
// ground in colour and in grey, and its last line below 70 % of the page.
void expectAGoodSheet(const std::vector<Box> &boxes, const std::string &what)
{
    for (const Box &b : boxes) {
        EXPECT_GE(b.left, margin) << what << ": " << b.text;
        EXPECT_GE(b.top, margin) << what << ": " << b.text;
        EXPECT_LE(b.left + b.width, sheetWidth - margin) << what << ": " << b.text;
        EXPECT_LE(b.top + b.height, sheetHeight - margin) << what << ": " << b.text;
        // Bars and blank cells carry no text: they need only stay within the margins.
        if (b.text.empty())
            continue;
        // A box with no fill of its own is read against the bare paper.
        const Colour ground = b.fill.value_or(paper);
        EXPECT_GE(contrastRatio(b.ink(), ground), textContrast) << what << ": " << b.text;
        EXPECT_GE(contrastRatio(greyOf(b.ink()), greyOf(ground)), textContrast) << what << ": " << b.text;
    }
    // Starting c below a compares each pair once and no box with itself.
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t c = 0; c < a; ++c) {
            const Box &x = boxes[a];
            const Box &y = boxes[c];
            if (x.text.empty() || y.text.empty())
                continue;
            // Boxes that only share an edge count as apart: one ending at 50 and one starting at
            // 50 pass.
            const bool apart = x.left + x.width <= y.left || y.left + y.width <= x.left || x.top + x.height <= y.top ||
                               y.top + y.height <= x.top;
            EXPECT_TRUE(apart) << what << ": \"" << x.text << "\" over \"" << y.text << "\"";
        }
    EXPECT_GE(pageBottom(boxes), filledShare * sheetHeight) << what;
}

TEST(DiarySheet, PutsTheDiaryBesideMyPlantsCalendar)
{
    const PlantSet mine = plantBit(birch) | plantBit(grasses) | plantBit(ash);
    const std::vector<Box> boxes = diaryPageBoxes(mine, handMadeDiary(), {2027, 7, 1});
    expectAGoodSheet(boxes, "my three plants");

    EXPECT_EQ(partOf(boxes, Part::title).at(0).text, "Календар за полени\u00A0– Дневник на симптомите");
    EXPECT_EQ(partOf(boxes, Part::printedOn).at(0).text, "Отпечатано на 1\u00A0юли 2027\u00A0г.");
    // The 20 days are 10 in April, 5 in June and 5 in January.
    EXPECT_EQ(partOf(boxes, Part::covers).at(0).text,
              "Дневникът обхваща дните от 5\u00A0януари 2027\u00A0г. до 24\u00A0юни 2027\u00A0г.: 20 дни.");
    EXPECT_EQ(textsOf(partOf(boxes, Part::rowHeader)),
              (std::vector<std::string>{"Брезови", "Житни", "Ясен", "Моите растения"}));
    EXPECT_EQ(textsOf(partOf(boxes, Part::scoreHeader)), (std::vector<std::string>{"Симптоми", "Лекарства", "Дни"}));

    // The 24 columns of each score row under the plants' cells, in the same places.
    const std::vector<Box> cells = partOf(boxes, Part::cell);
    // The score cells come row by row, so row 2, period 6 is at 2 * periodCount + 6. The first
    // periodCount plant cells are one whole row and give the left edge and width of every column.
    const std::vector<Box> scores = partOf(boxes, Part::scoreCell);
    ASSERT_EQ(scores.size(), 3U * periodCount);
    for (int period = 0; period < periodCount; ++period)
        for (int row = 0; row < 3; ++row) {
            const Box &score = scores[static_cast<std::size_t>(row * periodCount + period)];
            EXPECT_EQ(score.left, cells[static_cast<std::size_t>(period)].left) << period;
            EXPECT_EQ(score.width, cells[static_cast<std::size_t>(period)].width) << period;
            EXPECT_GT(score.top, cells.back().top);
        }
    // By hand: early January 0 with step 0, early April 2 with step 1, late June 1 with step 0.
    const auto scoreAt = [&](int row, int period) { return scores[static_cast<std::size_t>(row * periodCount + period)].text; };
    // A period is twice the months before it, plus one for the second half: early April is 3 * 2 =
    // 6, late June 5 * 2 + 1 = 11. Row 0 is symptoms, row 1 medication, row 2 the count of days.
    EXPECT_EQ(scoreAt(0, 0), "0,00");
    EXPECT_EQ(scoreAt(0, 6), "2,00");
    EXPECT_EQ(scoreAt(0, 11), "1,00");
    EXPECT_EQ(scoreAt(1, 6), "1,00");
    EXPECT_EQ(scoreAt(1, 11), "0,00");
    EXPECT_EQ(scoreAt(2, 6), "10");
    EXPECT_EQ(scoreAt(2, 11), "5");
    EXPECT_EQ(scoreAt(2, 0), "5");
    // Late April has no entries and stays empty, unlike early January, whose recorded zeros read
    // 0,00.
    EXPECT_EQ(scoreAt(0, 7), "") << "no day, no number";
    // The bars: as tall as the score is of 3, in black, under the number.
    const std::vector<Box> bars = partOf(boxes, Part::scoreBar);
    // A score of 0 draws no bar, which leaves out January and late June's medication.
    ASSERT_EQ(bars.size(), 3U) << "early April's two and late June's symptoms";
    EXPECT_EQ(bars[0].left, cells[6].left + 2 * chipInset);
    // A score of 3 would fill what the number and the two insets leave of the row; 2 fills two
    // thirds of it, give or take one unit.
    EXPECT_NEAR(bars[0].height, 2.0 / 3 * (scoreRowHeight - scoreNumberHeight - 2 * chipInset), 1);
    EXPECT_NEAR(bars[1].height, 1.0 / 3 * (scoreRowHeight - scoreNumberHeight - 2 * chipInset), 1);
    EXPECT_GE(contrastRatio(greyOf(bars[0].fill.value()), greyOf(paper)), textContrast);

    const std::vector<std::string> lines = textsOf(partOf(boxes, Part::line));
    ASSERT_EQ(lines.size(), 3U);
    // The order follows the mean in season less the mean out of it. Birch has 25 / 15 - 0 = 1.67,
    // ash 2 - 5 / 10 = 1.5 and grasses 1 - 20 / 15 = -0.33, so ash comes second despite the
    // highest mean in season.
    EXPECT_EQ(lines[0], "1. Брезови: 1,67 в сезона (15 дни), 0,00 извън него (5 дни)");
    EXPECT_EQ(lines[1], "2. Ясен: 2,00 в сезона (10 дни), 0,50 извън него (10 дни)");
    EXPECT_EQ(lines[2], "3. Житни: 1,00 в сезона (5 дни), 1,33 извън него (15 дни)");
    const std::vector<std::string> notes = textsOf(partOf(boxes, Part::note));
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Това сравнява дневника с календара на полените, а не е диагноза."),
              notes.end());

    // The days, the latest first, under the heads of their table.
    const std::vector<Box> days = partOf(boxes, Part::gridCell);
    std::vector<std::string> dayTexts;
    // The grid also holds the answers, so the year in the text picks out the cells that name a
    // day.
    for (const Box &b : days)
        if (!b.text.empty() && b.text.find("2027") != std::string::npos)
            dayTexts.push_back(b.text);
    ASSERT_GE(dayTexts.size(), 12U);
    EXPECT_EQ(dayTexts[0], "24\u00A0юни 2027\u00A0г.");
    EXPECT_EQ(dayTexts[1], "23\u00A0юни 2027\u00A0г.");
}

TEST(DiarySheet, SaysTooFewDaysBeforeFifteenAndWeighsEveryPlantForNone)
{
    const std::vector<diary::Entry> few{{{2027, 4, 5}, {3, 2, 1, 0, 2, 1, 0, 2}}};
    const std::vector<Box> boxes = diaryPageBoxes(noPlants, few, {2027, 4, 6});
    expectAGoodSheet(boxes, "one day, every plant");
    // With no plant chosen every plant gets a row, and the combined row that closes the first
    // test's list is absent.
    EXPECT_EQ(partOf(boxes, Part::rowHeader).size(), static_cast<std::size_t>(plantCount)) << "all ten, no row of mine";
    EXPECT_EQ(textsOf(partOf(boxes, Part::line)),
              (std::vector<std::string>{"Сравнението с растенията идва след 15 записани дни; записани са 1."}));
    // A single day is both ends of the range and takes the singular noun.
    EXPECT_EQ(partOf(boxes, Part::covers).at(0).text,
              "Дневникът обхваща дните от 5\u00A0април 2027\u00A0г. до 5\u00A0април 2027\u00A0г.: 1 ден.");
}

TEST(DiarySheet, AYearOfDaysFitsOneSheet)
{
    std::vector<diary::Entry> year;
    Date date{2026, 1, 1};
    // The remainders keep every answer within 0 to 3. The first changes daily and the medication
    // step weekly: day n = 10 gets 10 % 4 = 2 and (10 / 7) % 4 = 1.
    for (int n = 0; n < 365; ++n, date = nextDay(date))
        year.push_back({date, {n % 4, 1, 2, 3, 0, 1, 2, (n / 7) % 4}});
    for (const PlantSet mine : {noPlants, allPlants})
        expectAGoodSheet(diaryPageBoxes(mine, year, {2027, 1, 1}), mine == noPlants ? "a year, every plant" : "a year, all mine");
}

TEST(DiarySheet, WithNoDaysIsABlankPaperDiaryForFourWeeks)
{
    for (const PlantSet mine : {plantBit(birch), noPlants, allPlants}) {
        // An empty diary is what selects the blank form; the date given becomes its first day.
        const std::vector<Box> boxes = diaryPageBoxes(mine, {}, {2027, 12, 20});
        expectAGoodSheet(boxes, "blank");
        EXPECT_TRUE(partOf(boxes, Part::scoreCell).empty());
        const std::vector<Box> heads = partOf(boxes, Part::gridHeader);
        EXPECT_EQ(textsOf(heads), (std::vector<std::string>{"Ден", "Кихане", "Течащ нос", "Запушен нос", "Сърбеж в носа",
                                                            "Сърбящи очи", "Сълзящи очи", "Кашлица, задух", "Лекарства"}));
        std::vector<std::string> days;
        int empty = 0;
        for (const Box &b : partOf(boxes, Part::gridCell)) {
            if (b.text.empty())
                ++empty;
            else
                days.push_back(b.text);
        }
        // Stops here on a wrong count, because the lines below index into the days.
        ASSERT_EQ(days.size(), 28U);
        // Each of the 28 rows leaves 8 cells to fill in, one for each head after the day's.
        EXPECT_EQ(empty, 28 * 8);
        EXPECT_EQ(days.front(), "20\u00A0декември");
        // Index 12 is twelve days after 20 December, which has 31 days: 20 + 12 - 31 = 1. The
        // last, index 27, gives 20 + 27 - 31 = 16.
        EXPECT_EQ(days[12], "1\u00A0януари") << "the weeks go on into the next year";
        EXPECT_EQ(days.back(), "16\u00A0януари");
    }
}

} // namespace
} // namespace pollen::print
