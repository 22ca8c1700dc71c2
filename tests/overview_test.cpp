// The overview of every plant, my plants and their strongest levels, the address that keeps
// them and the printed page's layout.
#include "calendar/overview.hpp"
#include "calendar/palette.hpp"

#include "written_calendar.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using pollen::PlantSet;
using pollen::plantBit;

// Rows of the plant list, counted from 0. They serve both as arguments of plantBit and as indexes
// into names and levels, so a change in the list's order would break the expected texts below.
constexpr int ragweed = 0;
constexpr int birch = 1;
constexpr int oak = 2;
constexpr int grasses = 4;
constexpr int amaranth = 8;
constexpr int ash = 9;

// Joins one bit for each row with OR, so the order of the rows and a row given twice make no
// difference. The result of | is cast because the operator may widen it to int.
PlantSet setOf(std::initializer_list<int> rows)
{
    PlantSet set = pollen::noPlants;
    for (const int row : rows)
        set = static_cast<PlantSet>(set | plantBit(row));
    return set;
}

// The calendar's colours and signs, as its users were told them.
const std::array<std::string, 2> stripes{"#FFE0C0", "#FFC080"};
const std::array<std::string, 3> monthColours{"#80FF80", "#80FFFF", "#FF80FF"};
const std::array<std::string, 4> levelColours{"", "#80FF80", "#FF00FF", "#FF0000"};
const std::array<std::string, 4> levelSigns{"", "+", "++", "+++"};

std::string hexOf(const std::optional<pollen::Colour> &colour)
{
    if (!colour)
        return "none";
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour->rgb));
    return text;
}

TEST(PlantSets, RowsInTheListsOrder)
{
    // Given as 9, 1, 2, the rows come back as 1, 2, 9: a set remembers which plants are in it, not
    // when they were chosen.
    EXPECT_EQ(pollen::plantRows(setOf({ash, birch, oak})), (std::vector<int>{birch, oak, ash}));
    EXPECT_TRUE(pollen::plantRows(pollen::noPlants).empty());
    EXPECT_EQ(pollen::plantRows(pollen::allPlants).size(), static_cast<std::size_t>(pollen::plantCount));
    // A row just before or just after the list has no bit, so joining it to a set leaves the set
    // as it was.
    EXPECT_EQ(plantBit(-1), 0);
    EXPECT_EQ(plantBit(pollen::plantCount), 0);
}

// A choice of plants and the year it should give. The digit at index p is the highest level any of
// the rows has in period p, so index 6 is the first half of April.
struct StrongestCase {
    std::vector<int> rows;
    std::string levels; // 24 digits, January's first half first
};

class Strongest : public ::testing::TestWithParam<StrongestCase> {};

TEST_P(Strongest, HighestLevelOfTheSetInEachHalfMonth)
{
    // The set is built here from a vector, since setOf takes only an initializer list.
    PlantSet set = pollen::noPlants;
    for (const int row : GetParam().rows)
        set = static_cast<PlantSet>(set | plantBit(row));
    // The levels are joined into one string, so that a failure shows the whole year at once and
    // the wrong half-month can be counted off. This works because each level is a single digit.
    std::string got;
    for (const int level : pollen::strongestLevels(set))
        got += static_cast<char>('0' + level);
    EXPECT_EQ(got, GetParam().levels);
}

// No plants give a year of zeros, not an empty answer. With oak and ash, period 5 has ash's 1
// alone, periods 6 and 7 take the higher of 2 and 3 and of 3 and 2, and periods 8 to 10 keep oak's
// own 3, 1, 2. The last case takes every row of the list.
INSTANTIATE_TEST_SUITE_P(
    Sets, Strongest,
    ::testing::Values(StrongestCase{{}, "000000000000000000000000"},
                      StrongestCase{{oak}, "000000233120000000000000"},
                      // oak's 2 in early April gives way to ash's 3; ash's 2 to oak's 3 in late
                      // April
                      StrongestCase{{oak, ash}, "000001333120000000000000"},
                      StrongestCase{{birch, grasses, 7}, "000122333333213322222200"},
                      StrongestCase{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "000122333333223332222200"}));

TEST(OverviewRows, AllPlantsThenMine)
{
    const auto digits = [](const pollen::Levels &levels) {
        std::string text;
        for (const int level : levels)
            text += static_cast<char>('0' + level);
        return text;
    };
    const auto all = pollen::overviewRows(pollen::noPlants, false);
    ASSERT_EQ(all.size(), pollen::testing::writtenCalendar().size());
    for (std::size_t row = 0; row < all.size(); ++row) {
        const auto &written = pollen::testing::writtenCalendar()[row];
        EXPECT_EQ(all[row].row, static_cast<int>(row));
        EXPECT_EQ(all[row].name, written.name);
        EXPECT_EQ(digits(all[row].levels), written.levels);
    }

    const PlantSet mine = setOf({ash, birch});
    const auto withMine = pollen::overviewRows(mine, false);
    ASSERT_EQ(withMine.size(), static_cast<std::size_t>(pollen::plantCount) + 1);
    EXPECT_EQ(withMine.back().row, -1);
    EXPECT_EQ(withMine.back().name, "Моите растения");
    // Birch's "000122332111" and ash's "000001320000" in the year's first half, the stronger of
    // the two in each half-month.
    EXPECT_EQ(digits(withMine.back().levels), "000122332111000000000000");

    const auto onlyMine = pollen::overviewRows(mine, true);
    ASSERT_EQ(onlyMine.size(), 3U);
    EXPECT_EQ(onlyMine[0].row, birch);
    EXPECT_EQ(onlyMine[1].row, ash);
    EXPECT_EQ(onlyMine[2].row, -1);
}

// One cell of the overview with its words in both forms. The summary row's cases do not carry a
// set of their own: the test gives them all birch and grasses.
struct WordsCase {
    int period;
    int row; // -1: my plants
    bool today;
    std::string written;
    std::string spoken;
};

class OverviewWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(OverviewWords, WrittenAndSpoken)
{
    const WordsCase &c = GetParam();
    const PlantSet mine = setOf({birch, grasses});
    // A plant's cell and the summary's cell are worded by different functions: the first needs a
    // row, the second the whole set. Each case goes through one of them, in both forms.
    if (c.row >= 0) {
        EXPECT_EQ(pollen::overviewCellWords(c.period, c.row, c.today, pollen::written), c.written);
        EXPECT_EQ(pollen::overviewCellWords(c.period, c.row, c.today, pollen::spoken), c.spoken);
    } else {
        EXPECT_EQ(pollen::myPlantsCellWords(c.period, mine, c.today, pollen::written), c.written);
        EXPECT_EQ(pollen::myPlantsCellWords(c.period, mine, c.today, pollen::spoken), c.spoken);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, OverviewWords,
    ::testing::Values(
        WordsCase{6, birch, false, "1–15\u00A0април: Брезови\u00A0– силно", "Брезови, силно, от първи до петнадесети април"},
        WordsCase{7, oak, true, "16–30\u00A0април, днес: Дъб\u00A0– силно",
                  "Дъб, днес, силно, от шестнадесети до тридесети април"},
        WordsCase{0, ragweed, false, "1–15\u00A0януари: Амброзия\u00A0– няма активност",
                  "Амброзия, няма активност, от първи до петнадесети януари"},
        WordsCase{14, amaranth, false, "1–15\u00A0август: „Щир, лобода“\u00A0– силно",
                  "Щир лобода, силно, от първи до петнадесети август"},
        WordsCase{3, birch, false, "16–28/29\u00A0февруари: Брезови\u00A0– слабо",
                  "Брезови, слабо, от шестнадесети февруари до края на месеца"},
        // my plants: birch and grasses, the strongest first
        WordsCase{7, -1, false, "16–30\u00A0април: Брезови\u00A0– силно, Житни\u00A0– умерено",
                  "Моите растения, Брезови силно, Житни умерено, от шестнадесети до тридесети април"},
        WordsCase{8, -1, true, "1–15\u00A0май, днес: Житни\u00A0– силно, Брезови\u00A0– умерено",
                  "Моите растения, днес, Житни силно, Брезови умерено, от първи до петнадесети май"},
        WordsCase{22, -1, false, "1–15\u00A0декември: няма активни растения",
                  "Моите растения, няма активни растения, от първи до петнадесети декември"}));

// A spoken phrase holds only letters, spaces, commas and full stops: no digit, no dash.
TEST(OverviewWords, SpokenFormsHoldNoMarkAVoiceReadsAloud)
{
    // With every plant chosen, the rows are the ten plants and the summary, and the summary's
    // cells have the longest lists to word.
    const PlantSet mine = pollen::allPlants;
    for (const auto &row : pollen::overviewRows(mine, false))
        for (int period = 0; period < pollen::periodCount; ++period) {
            const std::string name = pollen::overviewCellPartWords(row, period, mine, period).name;
            ASSERT_FALSE(name.empty());
            for (const char c : name) {
                // Where char is signed, the bytes of Cyrillic letters are negative and would fail
                // the comparison with 0x80, hence the cast.
                const auto byte = static_cast<unsigned char>(c);
                // The check goes byte by byte. Every byte of a Cyrillic letter in UTF-8 is 0x80 or
                // more; among ASCII characters just the small letters, the space, the comma and
                // the full stop pass, so a digit, a colon or a slash fails.
                EXPECT_TRUE(byte >= 0x80 || c == ' ' || c == ',' || c == '.' || (c >= 'a' && c <= 'z'))
                    << "'" << c << "' in " << name;
            }
        }
}

TEST(OverviewWords, RowHeaders)
{
    const PlantSet mine = setOf({birch, amaranth, ash});
    const pollen::OverviewRow oakRow{oak, pollen::plantName(oak), pollen::plantLevels(oak)};
    const pollen::PartWords oakWords = pollen::overviewRowWords(oakRow, mine, 7);
    EXPECT_EQ(oakWords.name, "Дъб");
    // Oak's "233120" from April: in season from April to the first half of June, strongest in
    // the second half of April (today) and the first half of May.
    EXPECT_EQ(oakWords.tooltip, "Дъб: сезон 1\u00A0април\u00A0– 15\u00A0юни, пик 16\u00A0април\u00A0– 15\u00A0май; днес: силно");
    EXPECT_EQ(oakWords.description, "Сезон от първи април до петнадесети юни, пик от шестнадесети април до петнадесети "
                                    "май, днес силна активност.");

    const pollen::OverviewRow mineRow{-1, pollen::myPlantsName, pollen::strongestLevels(mine)};
    const pollen::PartWords mineWords = pollen::overviewRowWords(mineRow, mine, 7);
    EXPECT_EQ(mineWords.name, "Моите растения");
    // With what of them is in the air today: on 16–30 April birch ("3") and ash ("2"); on
    // 1–15 August amaranth alone ("3"), whose name holds a comma that a voice says as a space.
    EXPECT_EQ(mineWords.tooltip, "Брезови, „Щир, лобода“, Ясен; днес: Брезови\u00A0– силно, Ясен\u00A0– умерено");
    EXPECT_EQ(mineWords.description, "Брезови, Щир лобода и Ясен, днес Брезови силно, Ясен умерено.");
    const pollen::PartWords august = pollen::overviewRowWords(mineRow, mine, 14);
    EXPECT_EQ(august.tooltip, "Брезови, „Щир, лобода“, Ясен; днес: „Щир, лобода“\u00A0– силно");
    EXPECT_EQ(august.description, "Брезови, Щир лобода и Ясен, днес Щир лобода силно.");
    // No today: the names alone.
    const pollen::PartWords none = pollen::overviewRowWords(mineRow, mine, -1);
    EXPECT_EQ(none.tooltip, "Брезови, „Щир, лобода“, Ясен");
    EXPECT_EQ(none.description, "Брезови, Щир лобода и Ясен.");
}

// An address as text and as read. When valid is false the address is not looked at, so those cases
// leave it empty.
struct FragmentCase {
    std::string fragment;
    bool valid;
    pollen::OverviewAddress address;
};

class Fragments : public ::testing::TestWithParam<FragmentCase> {};

// Goes both ways: the text is read, and what was read must be written as the very same text. A
// valid case must therefore name its plants in the list's order, the one order the writer uses.
TEST_P(Fragments, ReadBackAndWrittenAgain)
{
    const FragmentCase &c = GetParam();
    const auto read = pollen::parseOverviewFragment(c.fragment);
    // Stops the test when the reading and the expectation disagree; going on would take the value
    // of an empty optional.
    ASSERT_EQ(read.has_value(), c.valid) << c.fragment;
    if (!c.valid)
        return;
    EXPECT_EQ(*read, c.address);
    EXPECT_EQ(pollen::overviewFragment(*read), c.fragment);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, Fragments,
    ::testing::Values(FragmentCase{"overview", true, {pollen::noPlants, false}},
                      FragmentCase{"overview=dab", true, {plantBit(oak), false}},
                      FragmentCase{"overview=brezovi,dab,yasen;only", true,
                                   {static_cast<PlantSet>(plantBit(birch) | plantBit(oak) | plantBit(ash)), true}},
                      FragmentCase{"overview=shtir-loboda", true, {plantBit(amaranth), false}},
                      // out of place: each is refused, not half read
                      FragmentCase{"overview;only", false, {}}, FragmentCase{"overview=", false, {}},
                      FragmentCase{"overview=dab,", false, {}}, FragmentCase{"overview=dab,dab", false, {}},
                      FragmentCase{"overview=oak", false, {}}, FragmentCase{"overviewdab", false, {}},
                      FragmentCase{"overview=Dab", false, {}}, FragmentCase{"Дъб", false, {}},
                      FragmentCase{"", false, {}}, FragmentCase{"overview=dab;only;only", false, {}},
                      // a plant's name after "overview" with anything but "=" between them
                      FragmentCase{"overviewXdab", false, {}}, FragmentCase{"overview,dab;only", false, {}}));

TEST(Fragments, WrittenInTheListsOrderWhateverTheChoiceOrder)
{
    // Ash is given first and still written last. The reading cases above cannot show this, as they
    // start from text already in order.
    EXPECT_EQ(pollen::overviewFragment({setOf({ash, birch}), false}), "overview=brezovi,yasen");
    // Only mine with none chosen is the whole overview.
    EXPECT_EQ(pollen::overviewFragment({pollen::noPlants, true}), "overview");
}

// What is in the air today, by the written calendar: on 20 August ragweed ("13" in August) and
// wormwood ("33") at 3, grasses ("12") and amaranth ("33") too; the strongest first.
TEST(TodayInTheAir, SaysMyPlantsStrongestFirst)
{
    const PlantSet mine = setOf({ragweed, birch, grasses});
    EXPECT_EQ(pollen::todayInTheAirWords({2027, 8, 20}, mine, pollen::written),
              "Днес, 20\u00A0август: Амброзия\u00A0– силно, Житни\u00A0– умерено");
    EXPECT_EQ(pollen::todayInTheAirWords({2027, 8, 20}, mine, pollen::spoken),
              "Днес, двадесети август, Амброзия силно, Житни умерено.");
    EXPECT_EQ(pollen::todayInTheAirWords({2027, 4, 20}, setOf({ragweed}), pollen::written),
              "Днес, 20\u00A0април: няма активни растения");
    // None chosen: every plant.
    EXPECT_EQ(pollen::todayInTheAirWords({2027, 1, 20}, pollen::noPlants, pollen::written),
              "Днес, 20\u00A0януари: няма активни растения");
    EXPECT_EQ(pollen::todayInTheAirWords({2027, 4, 1}, pollen::noPlants, pollen::written),
              "Днес, 1\u00A0април: Брезови\u00A0– силно, Ясен\u00A0– силно, Дъб\u00A0– умерено");
    EXPECT_EQ(pollen::todayInTheAirWords({2027, 2, 29}, pollen::noPlants, pollen::written), "");
}

// Day, month and year are held together by no-break spaces. 29 February is accepted in 2028, a
// leap year; in 2027 there is no such day, and the answer is an empty text.
TEST(PrintedOn, TheDateInWords)
{
    EXPECT_EQ(pollen::printedOnWords({2026, 12, 19}), "Отпечатано на 19\u00A0декември 2026\u00A0г.");
    EXPECT_EQ(pollen::printedOnWords({2028, 2, 29}), "Отпечатано на 29\u00A0февруари 2028\u00A0г.");
    EXPECT_EQ(pollen::printedOnWords({2027, 2, 29}), "");
}

// What a box of the page says, found by its part and caption.
std::vector<pollen::print::Box> boxesOf(const std::vector<pollen::print::Box> &boxes, pollen::print::Part part)
{
    // The boxes are copied in the order the page gives them. The tests count on that order when
    // they find a cell by its row and period.
    std::vector<pollen::print::Box> found;
    for (const auto &box : boxes)
        if (box.part == part)
            found.push_back(box);
    return found;
}

// The sign drawn in a box: the text of the sign boxes whose middle lies in it.
std::string signIn(const std::vector<pollen::print::Box> &boxes, const pollen::print::Box &in)
{
    std::string signs;
    for (const auto &box : boxes) {
        const int x = box.left + box.width / 2;
        const int y = box.top + box.height / 2;
        if (box.part == pollen::print::Part::sign && x > in.left && x < in.left + in.width && y > in.top &&
            y < in.top + in.height)
            signs += box.text;
    }
    return signs;
}

TEST(PrintedPage, EveryPlantMonthAndLevelOnOneSheet)
{
    using namespace pollen::print;
    const auto boxes = pageBoxes({pollen::noPlants, false}, {2026, 12, 19});
    for (const auto &box : boxes) {
        EXPECT_GE(box.left, margin);
        EXPECT_GE(box.top, margin);
        EXPECT_LE(box.left + box.width, sheetWidth - margin) << box.text;
        EXPECT_LE(box.top + box.height, sheetHeight - margin) << box.text;
    }
    ASSERT_EQ(boxesOf(boxes, Part::title).size(), 1U);
    EXPECT_EQ(boxesOf(boxes, Part::title)[0].text, "Календар за полени\u00A0– Всички растения");
    EXPECT_EQ(boxesOf(boxes, Part::printedOn)[0].text, "Отпечатано на 19\u00A0декември 2026\u00A0г.");
    EXPECT_EQ(boxesOf(boxes, Part::monthHeader).size(), 12U);
    EXPECT_EQ(boxesOf(boxes, Part::halfHeader).size(), 24U);

    const auto headers = boxesOf(boxes, Part::rowHeader);
    ASSERT_EQ(headers.size(), 10U);
    const auto cells = boxesOf(boxes, Part::cell);
    ASSERT_EQ(cells.size(), 240U);
    // The calendar as it was written down, each cell in its level's colour or its stripe, its
    // sign on a patch of paper that the cell's colour shows round.
    constexpr int leastRoom = 2; // tenths of a millimetre, clear of the cell's line
    for (int row = 0; row < pollen::plantCount; ++row) {
        const auto &written = pollen::testing::writtenCalendar().at(static_cast<std::size_t>(row));
        EXPECT_EQ(headers[static_cast<std::size_t>(row)].text, written.name);
        for (int period = 0; period < pollen::periodCount; ++period) {
            const auto &cell = cells[static_cast<std::size_t>(row * pollen::periodCount + period)];
            const auto level = static_cast<std::size_t>(pollen::testing::writtenLevel(row, period));
            const std::string at = std::to_string(row) + ", " + std::to_string(period);
            EXPECT_EQ(signIn(boxes, cell), levelSigns[level]) << at;
            EXPECT_EQ(hexOf(cell.fill), level > 0 ? levelColours[level] : stripes[static_cast<std::size_t>(period % 2)])
                << at;
            EXPECT_EQ(cell.top, headers[static_cast<std::size_t>(row)].top);
            for (const auto &sign : boxes) {
                if (sign.part != Part::sign || signIn({sign}, cell).empty())
                    continue;
                EXPECT_TRUE(sign.left >= cell.left + leastRoom && sign.top >= cell.top + leastRoom &&
                            sign.left + sign.width <= cell.left + cell.width - leastRoom &&
                            sign.top + sign.height <= cell.top + cell.height - leastRoom)
                    << at << ": its sign's patch reaches past the cell";
            }
        }
    }
    // Oak's strong late April: red with three signs.
    const auto &oakLateApril = cells[static_cast<std::size_t>(oak * pollen::periodCount + 7)];
    EXPECT_EQ(hexOf(oakLateApril.fill), "#FF0000");
    EXPECT_EQ(signIn(boxes, oakLateApril), "+++");

    const auto swatches = boxesOf(boxes, Part::legendSwatch);
    ASSERT_EQ(swatches.size(), 3U);
    EXPECT_EQ(signIn(boxes, swatches[0]), "+");
    EXPECT_EQ(signIn(boxes, swatches[1]), "++");
    EXPECT_EQ(signIn(boxes, swatches[2]), "+++");
    for (std::size_t k = 0; k < swatches.size(); ++k)
        EXPECT_EQ(hexOf(swatches[k].fill), levelColours[k + 1]) << k;
    const auto captions = boxesOf(boxes, Part::legendCaption);
    ASSERT_EQ(captions.size(), 3U);
    EXPECT_EQ(captions[0].text, "Слабо");
    EXPECT_EQ(captions[1].text, "Умерено");
    EXPECT_EQ(captions[2].text, "Силно");
    // On one line, left to right and none over another: each swatch, its caption, the next swatch.
    for (std::size_t k = 0; k < swatches.size(); ++k) {
        EXPECT_EQ(captions[k].top, swatches[k].top) << k;
        EXPECT_LE(swatches[k].left + swatches[k].width, captions[k].left) << k;
        if (k + 1 < swatches.size()) {
            EXPECT_LE(captions[k].left + captions[k].width, swatches[k + 1].left) << k;
        }
    }
    EXPECT_GT(swatches[0].top, cells.back().top);
    // The legend says what the half-months' numerals are; of my plants' row, only where it is shown.
    const auto notes = boxesOf(boxes, Part::note);
    ASSERT_EQ(notes.size(), 1U);
    EXPECT_EQ(notes[0].text, "I\u00A0– от 1 до 15 число; II\u00A0– от 16 число до края на месеца");
}

// The sheet prints the rows as the screen shows them: my plants alone with their row, all ten
// with it under them, or every plant; its title says which, and the legend explains my plants'
// row where it is shown.
TEST(PrintedPage, PrintsTheRowsAsShown)
{
    using namespace pollen::print;
    const PlantSet mine = setOf({birch, grasses});
    const std::vector<std::string> everyPlant{"Амброзия", "Брезови", "Дъб", "Живовляк", "Житни",
                                              "Копривови", "Липа", "Пелин", "Щир, лобода", "Ясен"};
    std::vector<std::string> everyPlantAndMine = everyPlant;
    everyPlantAndMine.emplace_back("Моите растения");
    struct Shown {
        pollen::OverviewAddress address;
        std::string title;
        std::vector<std::string> rows;
        std::size_t notes;
    };
    for (const Shown &c : {Shown{{mine, true}, "Моите растения", {"Брезови", "Житни", "Моите растения"}, 2},
                           Shown{{mine, false}, "Всички растения", everyPlantAndMine, 2},
                           Shown{{pollen::noPlants, false}, "Всички растения", everyPlant, 1}}) {
        const auto boxes = pageBoxes(c.address, {2026, 4, 20});
        EXPECT_EQ(boxesOf(boxes, Part::title)[0].text, "Календар за полени\u00A0– " + c.title);
        std::vector<std::string> rows;
        for (const auto &header : boxesOf(boxes, Part::rowHeader))
            rows.push_back(header.text);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(boxesOf(boxes, Part::note).size(), c.notes);
        for (const auto &box : boxes)
            EXPECT_LE(box.top + box.height, sheetHeight - margin) << box.text;
    }
}

TEST(PrintedPage, MyPlantsAloneWithTheirStrongestRow)
{
    using namespace pollen::print;
    const PlantSet mine = setOf({birch, grasses});
    const auto boxes = pageBoxes({mine, true}, {2026, 4, 20});
    const auto cells = boxesOf(boxes, Part::cell);
    ASSERT_EQ(cells.size(), 72U);
    // Birch and grasses by the written table: the strongest of the two in each half-month.
    const std::string strongest = "000122333333111222222200";
    for (int period = 0; period < pollen::periodCount; ++period)
        EXPECT_EQ(signIn(boxes, cells[static_cast<std::size_t>(2 * pollen::periodCount + period)]),
                  levelSigns[static_cast<std::size_t>(strongest[static_cast<std::size_t>(period)] - '0')])
            << period;
    const auto notes = boxesOf(boxes, Part::note);
    ASSERT_EQ(notes.size(), 2U);
    EXPECT_EQ(notes[1].text, "Моите растения: най-силната степен сред тях във всяка половина на месеца");
}

// The calendar's one plant on a sheet of its own.
TEST(PrintedPage, PrintsThePlantOnTheCalendarsScreen)
{
    using namespace pollen::print;
    // Oak alone, by the written table: "000000233120000000000000".
    const auto oakSheet = plantPageBoxes(oak, {2026, 4, 20});
    EXPECT_EQ(boxesOf(oakSheet, Part::title)[0].text, "Календар за полени\u00A0– Дъб");
    const auto oakHeaders = boxesOf(oakSheet, Part::rowHeader);
    ASSERT_EQ(oakHeaders.size(), 1U);
    EXPECT_EQ(oakHeaders[0].text, "Дъб");
    const auto oakCells = boxesOf(oakSheet, Part::cell);
    ASSERT_EQ(oakCells.size(), 24U);
    const std::string oakLevels = "000000233120000000000000";
    for (int period = 0; period < pollen::periodCount; ++period)
        EXPECT_EQ(signIn(oakSheet, oakCells[static_cast<std::size_t>(period)]),
                  pollen::levelSign(oakLevels[static_cast<std::size_t>(period)] - '0'))
            << period;
    ASSERT_EQ(boxesOf(oakSheet, Part::note).size(), 1U);
    // "Only mine" with none chosen: every plant, as on screen.
    EXPECT_EQ(boxesOf(pageBoxes({pollen::noPlants, true}, {2026, 4, 20}), Part::rowHeader).size(), 10U);
    EXPECT_TRUE(plantPageBoxes(-1, {2026, 4, 20}).empty());
    EXPECT_TRUE(plantPageBoxes(pollen::plantCount, {2026, 4, 20}).empty());
}

TEST(PrintedPage, HeadingsAndPrintNamesSayWhatIsShown)
{
    using pollen::OverviewAddress;
    const PlantSet mine = setOf({birch, grasses});
    struct Shown {
        OverviewAddress address;
        const char *heading;
        const char *title;
        const char *print;
    };
    for (const Shown &c : {Shown{{pollen::noPlants, false}, "Всички растения", "Календар за полени\u00A0– Всички растения", "Печат на всички растения"},
                           Shown{{mine, false}, "Всички растения", "Календар за полени\u00A0– Всички растения", "Печат на всички растения"},
                           Shown{{mine, true}, "Моите растения", "Календар за полени\u00A0– Моите растения", "Печат на моите растения"},
                           // "only mine" with none chosen shows every plant
                           Shown{{pollen::noPlants, true}, "Всички растения", "Календар за полени\u00A0– Всички растения", "Печат на всички растения"}}) {
        EXPECT_EQ(pollen::overviewHeading(c.address), c.heading);
        EXPECT_EQ(pollen::print::pageTitle(c.address), c.title);
        EXPECT_EQ(pollen::print::printName(c.address), c.print);
    }
    EXPECT_EQ(pollen::print::plantPageTitle(oak), "Календар за полени\u00A0– Дъб");
    EXPECT_EQ(pollen::print::plantPrintName(oak), "Печат на сезона на Дъб");
    EXPECT_EQ(pollen::print::plantPrintName(amaranth), "Печат на сезона на Щир лобода");
    EXPECT_EQ(pollen::print::plantPrintName(-1), "");
}

// The sheet's headers in the strip's colours, as the calendar's users were told them: the
// months by turns, each half-month in its stripe, under its own month.
TEST(PrintedPage, HeadersInTheStripsColours)
{
    using namespace pollen::print;
    for (const PlantSet mine : {pollen::noPlants, setOf({birch, grasses})}) {
        const auto boxes = pageBoxes({mine, true}, {2026, 4, 20});
        const auto months = boxesOf(boxes, Part::monthHeader);
        const auto halves = boxesOf(boxes, Part::halfHeader);
        ASSERT_EQ(months.size(), 12U);
        ASSERT_EQ(halves.size(), 24U);
        for (std::size_t m = 0; m < months.size(); ++m)
            EXPECT_EQ(hexOf(months[m].fill), monthColours[m % 3]) << "month " << m;
        for (std::size_t p = 0; p < halves.size(); ++p) {
            EXPECT_EQ(hexOf(halves[p].fill), stripes[p % 2]) << "half-month " << p;
            EXPECT_EQ(halves[p].left, months[p / 2].left + static_cast<int>(p % 2) * halves[p].width) << p;
        }
    }
}

// What the sheet sets in bold: its title, the months, the signs, the legend's heading and the
// row of my plants; the plants' names and every other line in the text's type.
struct WeightCase {
    pollen::print::Part part;
    std::string text; // empty: every box of the part
    bool bold;
};

void PrintTo(const WeightCase &c, std::ostream *os) { *os << "part " << static_cast<int>(c.part) << " " << c.text; }

class PrintedWeights : public ::testing::TestWithParam<WeightCase> {};

TEST_P(PrintedWeights, BoldWhereTheSheetStandsOut)
{
    const WeightCase &c = GetParam();
    int seen = 0;
    for (const auto &box : pollen::print::pageBoxes({setOf({birch, grasses}), true}, {2026, 4, 20})) {
        if (box.part != c.part || box.text.empty() || (!c.text.empty() && box.text != c.text))
            continue;
        ++seen;
        EXPECT_EQ(box.bold, c.bold) << box.text;
    }
    EXPECT_GT(seen, 0) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PrintedWeights,
    ::testing::Values(WeightCase{pollen::print::Part::title, "", true},
                      WeightCase{pollen::print::Part::printedOn, "", false},
                      WeightCase{pollen::print::Part::monthHeader, "", true},
                      WeightCase{pollen::print::Part::halfHeader, "", false},
                      WeightCase{pollen::print::Part::rowHeader, "Брезови", false},
                      WeightCase{pollen::print::Part::rowHeader, "Житни", false},
                      WeightCase{pollen::print::Part::rowHeader, "Моите растения", true},
                      WeightCase{pollen::print::Part::sign, "", true},
                      WeightCase{pollen::print::Part::legendHeading, "", true},
                      WeightCase{pollen::print::Part::legendCaption, "", false},
                      WeightCase{pollen::print::Part::note, "", false}));

// Every word of the page reads on its ground, in colour and in grey; the chart's boxes are drawn
// round, so that neighbours of alike shades stay apart on a grey print; the page fills its sheet,
// the legend at its foot.
TEST(PrintedPage, EveryWordReadsInColourAndInGreyAndTheSheetIsFilled)
{
    using namespace pollen::print;
    for (const PlantSet mine : {pollen::noPlants, setOf({birch}), setOf({birch, grasses}), pollen::allPlants}) {
        const auto boxes = pageBoxes({mine, true}, {2026, 4, 20});
        int legendBottom = 0;
        for (const auto &box : boxes) {
            if (box.text.empty())
                continue;
            const pollen::Colour ground = box.fill.value_or(paper);
            EXPECT_GE(pollen::contrastRatio(box.ink(), ground), pollen::textContrast) << box.text;
            EXPECT_GE(pollen::contrastRatio(pollen::greyOf(box.ink()), pollen::greyOf(ground)), pollen::textContrast)
                << box.text;
        }
        for (const auto &box : boxes) {
            const bool chart = box.part == Part::monthHeader || box.part == Part::halfHeader ||
                               box.part == Part::rowHeader || box.part == Part::cell || box.part == Part::legendSwatch;
            EXPECT_EQ(box.outlined, chart) << box.text;
            if (box.part == Part::note)
                legendBottom = std::max(legendBottom, box.top + box.height);
        }
        EXPECT_EQ(pageBottom(boxes), legendBottom);
        EXPECT_LE(pageBottom(boxes), sheetHeight - margin);
        EXPECT_GE(pageBottom(boxes), 0.7 * sheetHeight);
    }
    EXPECT_EQ(pageBottom({}), 0);
}

// The papers the desktop prints on, in tenths of a millimetre: ISO 216's A4 and A5, ANSI's
// Letter (8.5 by 11 inches), each portrait and landscape; and whether every plant's row fits at
// full size (A5 is narrower than the chart, and turned it is too low for ten rows).
struct PaperCase {
    const char *name;
    pollen::print::Paper paper;
    bool fullSize;
};
constexpr PaperCase papers[] = {
    {"A4", {2100, 2970}, true},     {"A4 landscape", {2970, 2100}, true},     {"A5", {1480, 2100}, false},
    {"A5 landscape", {2100, 1480}, false}, {"Letter", {2159, 2794}, true}, {"Letter landscape", {2794, 2159}, true},
};

// On every paper the sheet is one page with everything on it: laid out on a sheet that covers
// the paper, every box within the sheet's margins, the rows above the legend, the chart whole
// and the legend at the foot; shrunk only where the paper is too small for it.
TEST(PrintedPage, OneWholeSheetOnEveryPaper)
{
    using namespace pollen::print;
    for (const PaperCase &c : papers) {
        // Every plant; birch alone; all ten as my plants alone, and beside their row (11 rows).
        for (const pollen::OverviewAddress shown : {pollen::OverviewAddress{pollen::noPlants, false},
                                                    pollen::OverviewAddress{setOf({birch}), true},
                                                    pollen::OverviewAddress{pollen::allPlants, true},
                                                    pollen::OverviewAddress{pollen::allPlants, false}}) {
            const PlantSet mine = shown.mine;
            const std::string what = std::string(c.name) + ", set " + std::to_string(mine) + (shown.onlyMine ? " only" : "");
            const Sheet sheet = sheetFor(c.paper, shown);
            EXPECT_LE(sheet.scale, 1.0) << what;
            EXPECT_LE(sheet.width * sheet.scale, c.paper.width + 0.01) << what;
            EXPECT_LE(sheet.height * sheet.scale, c.paper.height + 0.01) << what;
            EXPECT_GE(sheet.width * sheet.scale, c.paper.width - 2) << what;
            EXPECT_GE(sheet.height * sheet.scale, c.paper.height - 2) << what;
            if (mine != setOf({birch})) {
                EXPECT_EQ(sheet.scale == 1.0, c.fullSize) << what;
            }

            const auto boxes = pageBoxes(shown, {2026, 4, 20}, c.paper);
            for (const auto &box : boxes) {
                EXPECT_GE(box.left, margin) << what << ": " << box.text;
                EXPECT_GE(box.top, margin) << what << ": " << box.text;
                EXPECT_LE(box.left + box.width, sheet.width - margin) << what << ": " << box.text;
                EXPECT_LE(box.top + box.height, sheet.height - margin) << what << ": " << box.text;
            }
            const std::size_t rows = pollen::overviewRows(mine, shown.onlyMine).size();
            EXPECT_EQ(boxesOf(boxes, Part::monthHeader).size(), 12U) << what;
            EXPECT_EQ(boxesOf(boxes, Part::halfHeader).size(), 24U) << what;
            EXPECT_EQ(boxesOf(boxes, Part::rowHeader).size(), rows) << what;
            const auto cells = boxesOf(boxes, Part::cell);
            ASSERT_EQ(cells.size(), 24 * rows) << what;
            // The names' column, then the 24 columns side by side, none over another.
            const auto headers = boxesOf(boxes, Part::rowHeader);
            for (std::size_t k = 0; k < cells.size(); ++k) {
                const auto &cell = cells[k];
                const auto &before = k % 24 == 0 ? headers[k / 24] : cells[k - 1];
                EXPECT_EQ(cell.left, before.left + before.width) << what << ", cell " << k;
            }
            const auto legendHeading = boxesOf(boxes, Part::legendHeading);
            ASSERT_EQ(legendHeading.size(), 1U) << what;
            EXPECT_LE(cells.back().top + cells.back().height, legendHeading[0].top) << what;
            EXPECT_GE(pageBottom(boxes), 0.7 * sheet.height) << what;
        }
    }
    // A paper of no size is taken for A4.
    EXPECT_EQ(pageBoxes({}, {2026, 4, 20}, {}).size(), pageBoxes({}, {2026, 4, 20}).size());
    EXPECT_EQ(sheetFor({}, {}).width, 2100);
}

// A length of the sheet as a style sheet and an SVG take it, from its tenths of a millimetre.
TEST(PrintedPage, LengthsInMillimetres)
{
    const std::vector<std::pair<int, std::string>> cases{
        {2100, "210.0mm"}, {2970, "297.0mm"}, {1234, "123.4mm"}, {5, "0.5mm"}, {0, "0.0mm"}};
    for (const auto &[tenths, written] : cases)
        EXPECT_EQ(pollen::print::millimetres(tenths), written) << tenths;
}

// In grey, as poppler and a greyscale printer weigh red, green and blue (0.30, 0.59, 0.11):
// black on the strong level's red reads at about 2.5:1, which is why a sign stands on paper.
TEST(PrintedPage, GreyIsTheWeightedSumOfTheChannels)
{
    EXPECT_EQ(pollen::greyOf(pollen::Colour{0xFF0000}), pollen::Colour{0x4D4D4D});
    EXPECT_EQ(pollen::greyOf(pollen::Colour{0xFF00FF}), pollen::Colour{0x696969});
    EXPECT_EQ(pollen::greyOf(pollen::Colour{0xFFFFFF}), pollen::Colour{0xFFFFFF});
    const double onRed = pollen::contrastRatio(pollen::greyOf(pollen::Colour{0xFF0000}), pollen::Colour{0x000000});
    EXPECT_GT(onRed, 2.4);
    EXPECT_LT(onRed, 2.6);
}

TEST(LevelColours, AsThePaintingGivesThem)
{
    EXPECT_EQ(hexOf(pollen::levelColour(0, 0)), stripes[0]);
    EXPECT_EQ(hexOf(pollen::levelColour(1, 0)), stripes[1]);
    EXPECT_EQ(hexOf(pollen::levelColour(4, 1)), levelColours[1]);
    EXPECT_EQ(hexOf(pollen::levelColour(5, 2)), levelColours[2]);
    EXPECT_EQ(hexOf(pollen::levelColour(6, 3)), levelColours[3]);
    EXPECT_EQ(hexOf(pollen::levelColour(7, 4)), stripes[1]);
}

} // namespace
