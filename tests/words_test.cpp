// The phrases the calendar composes, written and spoken, case by case.
#include "calendar/dates.hpp"
#include "calendar/part_words.hpp"
#include "calendar/words.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using pollen::Span;

struct Dated {
    // Months and days count from 1 here, so April is {2026, 4, 15}, while the functions that take
    // a month by index, such as monthName, count from 0.
    pollen::Date date;
    // The half-month's index, 0 to 23, two to a month: the 1st to the 15th is even, the 16th to
    // the month's end is odd. 16 April gives (4 - 1) * 2 + 1 = 7. A date that does not exist has
    // -1.
    int period;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of its type; without it a failure would show the struct as raw bytes. The same
// holds for the other PrintTo functions below.
void PrintTo(const Dated &d, std::ostream *os) { *os << d.date.year << '-' << d.date.month << '-' << d.date.day; }

class PeriodOfDate : public ::testing::TestWithParam<Dated> {};

// The body runs once for each value of the suite instantiated below it, each as a test of its own.
// Those tests are named by position (Dates/PeriodOfDate.HalfMonthOfTheDay/0 and on), so a case put
// in the middle renumbers the ones after it, which matters to a filter that picks one by number.
TEST_P(PeriodOfDate, HalfMonthOfTheDay)
{
    EXPECT_EQ(pollen::periodOfDate(GetParam().date), GetParam().period);
}

// The dates stand on both sides of each boundary: the 15th and 16th, and the last day of months of
// 31, 30, 29 and 28 days. 29 February is tried under each leap-year rule: 2028 divides by 4, 2000
// by 400, and 1900 by 100 but not by 400, so that day exists in the first two and not in the
// third.
INSTANTIATE_TEST_SUITE_P(
    Dates, PeriodOfDate,
    ::testing::Values(Dated{{2026, 1, 1}, 0}, Dated{{2026, 1, 15}, 0}, Dated{{2026, 1, 16}, 1}, Dated{{2026, 1, 31}, 1},
                      Dated{{2026, 4, 15}, 6}, Dated{{2026, 4, 16}, 7}, Dated{{2026, 4, 30}, 7},
                      Dated{{2026, 2, 28}, 3}, Dated{{2028, 2, 29}, 3}, Dated{{2000, 2, 29}, 3},
                      Dated{{2026, 12, 31}, 23},
                      // days that do not exist
                      Dated{{2026, 2, 29}, -1}, Dated{{1900, 2, 29}, -1}, Dated{{2026, 4, 31}, -1},
                      Dated{{2026, 1, 0}, -1}, Dated{{2026, 13, 1}, -1}, Dated{{2026, 0, 10}, -1}));

// A span as the eye reads it and as a voice says it.
struct SpanCase {
    // Both ends are half-month indexes and both belong to the span: {6, 6} is the first half of
    // April alone, {6, 7} the whole of April.
    Span span;
    std::string written;
    std::string spoken;
};

void PrintTo(const SpanCase &c, std::ostream *os) { *os << "span " << c.span.first << ".." << c.span.last; }

class SpanWords : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanWords, WrittenAndSpoken)
{
    // EXPECT, not ASSERT: when the written form is wrong the spoken one is still checked, and one
    // run shows both.
    EXPECT_EQ(pollen::spanWords(GetParam().span, pollen::written), GetParam().written);
    EXPECT_EQ(pollen::spanWords(GetParam().span, pollen::spoken), GetParam().spoken);
}

// Two half-months make a whole month only when the first index is even: {6, 7} is said as all of
// April, while {7, 8} runs from 16 April to 15 May and names both months. Inside one month the
// name comes once. A span ending with index 3 has no fixed last day, hence 28/29 for the eye and
// "the end of the month" or "the end of February" for the voice. An index below 0 or above 23, or
// a first after the last, gives an empty string in both forms.
INSTANTIATE_TEST_SUITE_P(
    Spans, SpanWords,
    ::testing::Values(
        // one half-month
        SpanCase{{0, 0}, "1–15\u00A0януари", "от първи до петнадесети януари"},
        SpanCase{{1, 1}, "16–31\u00A0януари", "от шестнадесети до тридесет и първи януари"},
        SpanCase{{6, 6}, "1–15\u00A0април", "от първи до петнадесети април"},
        SpanCase{{9, 9}, "16–31\u00A0май", "от шестнадесети до тридесет и първи май"},
        SpanCase{{11, 11}, "16–30\u00A0юни", "от шестнадесети до тридесети юни"},
        SpanCase{{17, 17}, "16–30\u00A0септември", "от шестнадесети до тридесети септември"},
        SpanCase{{23, 23}, "16–31\u00A0декември", "от шестнадесети до тридесет и първи декември"},
        // February's end, whatever the year
        SpanCase{{3, 3}, "16–28/29\u00A0февруари", "от шестнадесети февруари до края на месеца"},
        SpanCase{{0, 3}, "1\u00A0януари\u00A0– 28/29\u00A0февруари", "от първи януари до края на февруари"},
        SpanCase{{2, 3}, "1–28/29\u00A0февруари", "през целия февруари"},
        // a whole month, and runs across months
        SpanCase{{6, 7}, "1–30\u00A0април", "през целия април"}, SpanCase{{22, 23}, "1–31\u00A0декември", "през целия декември"},
        SpanCase{{9, 13}, "16\u00A0май\u00A0– 31\u00A0юли", "от шестнадесети май до тридесет и първи юли"},
        SpanCase{{7, 8}, "16\u00A0април\u00A0– 15\u00A0май", "от шестнадесети април до петнадесети май"},
        SpanCase{{2, 7}, "1\u00A0февруари\u00A0– 30\u00A0април", "от първи февруари до тридесети април"},
        SpanCase{{0, 23}, "1\u00A0януари\u00A0– 31\u00A0декември", "от първи януари до тридесет и първи декември"},
        // outside the year, or backwards
        SpanCase{{-1, 3}, "", ""}, SpanCase{{3, 24}, "", ""}, SpanCase{{5, 4}, "", ""}));

// A day as the eye reads it and as a Bulgarian says it in a date: an ordinal, its ten said
// as a number before the unit's ordinal.
struct DayCase {
    // The day comes without its month, so 31 is the upper limit whatever month it will be said
    // with.
    int day;
    std::string written;
    std::string spoken;
};

void PrintTo(const DayCase &c, std::ostream *os) { *os << "day " << c.day; }

class DayWords : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayWords, WrittenAndSpoken)
{
    EXPECT_EQ(pollen::dayWords(GetParam().day, pollen::written), GetParam().written);
    EXPECT_EQ(pollen::dayWords(GetParam().day, pollen::spoken), GetParam().spoken);
}

// From 21 on the unit alone takes the ordinal form, but the round tens 20 and 30 are ordinals
// themselves; that makes 20, 21, 30 and 31 the cases to keep. Numbers outside 1 to 31 give an
// empty string, not a number, in both forms.
INSTANTIATE_TEST_SUITE_P(
    Days, DayWords,
    ::testing::Values(DayCase{1, "1", "първи"}, DayCase{2, "2", "втори"}, DayCase{3, "3", "трети"},
                      DayCase{4, "4", "четвърти"}, DayCase{5, "5", "пети"}, DayCase{6, "6", "шести"},
                      DayCase{7, "7", "седми"}, DayCase{8, "8", "осми"}, DayCase{9, "9", "девети"},
                      DayCase{10, "10", "десети"}, DayCase{11, "11", "единадесети"}, DayCase{12, "12", "дванадесети"},
                      DayCase{13, "13", "тринадесети"}, DayCase{14, "14", "четиринадесети"},
                      DayCase{15, "15", "петнадесети"}, DayCase{16, "16", "шестнадесети"},
                      DayCase{17, "17", "седемнадесети"}, DayCase{18, "18", "осемнадесети"},
                      DayCase{19, "19", "деветнадесети"}, DayCase{20, "20", "двадесети"},
                      DayCase{21, "21", "двадесет и първи"}, DayCase{22, "22", "двадесет и втори"},
                      DayCase{23, "23", "двадесет и трети"}, DayCase{28, "28", "двадесет и осми"},
                      DayCase{29, "29", "двадесет и девети"}, DayCase{30, "30", "тридесети"},
                      DayCase{31, "31", "тридесет и първи"},
                      // no day of any month
                      DayCase{0, "", ""}, DayCase{32, "", ""}, DayCase{-1, "", ""}));

// A plant's name as one item of a list: a name that holds the list's comma is quoted for the
// eye, and said without the comma, at which a voice would pause as between two items.
TEST(ListItem, ANameWithACommaStaysOneItem)
{
    EXPECT_EQ(pollen::listItem("Дъб", pollen::written), "Дъб");
    EXPECT_EQ(pollen::listItem("Дъб", pollen::spoken), "Дъб");
    // Only the comma brings the quotation marks: the oak's name above, without one, comes back
    // unchanged in both forms.
    EXPECT_EQ(pollen::listItem("Щир, лобода", pollen::written), "„Щир, лобода“");
    EXPECT_EQ(pollen::listItem("Щир, лобода", pollen::spoken), "Щир лобода");
    // Each comma goes, not just the first, and the space after it stays, so the words do not run
    // together.
    EXPECT_EQ(pollen::listItem("а, б, в", pollen::spoken), "а б в");
}

TEST(HalfName, SaysWhichHalfOfWhichMonth)
{
    // An even index is a first half, an odd one a second, and the index divided by two is the
    // month from 0: 7 gives month 3, April, second half.
    EXPECT_EQ(pollen::periodHalfName(0), "първа половина на януари");
    EXPECT_EQ(pollen::periodHalfName(7), "втора половина на април");
    EXPECT_EQ(pollen::periodHalfName(23), "втора половина на декември");
    // 24 is the first index past the year, as 12 is for monthName below; both answer with an empty
    // string.
    EXPECT_EQ(pollen::periodHalfName(24), "");
    EXPECT_EQ(pollen::monthName(3), "април");
    EXPECT_EQ(pollen::monthName(12), "");
}

// A month's name is lower case inside a phrase and as a header's spoken name; written as a
// line of its own, as a tapped header's words stand under the page's window, it starts with a
// capital.
TEST(MonthHeader, LowerCaseSpokenCapitalAsALine)
{
    struct Month {
        int month;
        const char *spoken;
        const char *line;
    };
    // The months are indexes from 0, as for monthName, so April is 3. The loop is one test, and a
    // failure in it is told apart only by the strings it prints.
    for (const Month &m : {Month{0, "януари", "Януари"}, Month{3, "април", "Април"}, Month{4, "май", "Май"},
                           Month{11, "декември", "Декември"}}) {
        const pollen::PartWords words = pollen::monthHeaderWords(m.month);
        EXPECT_EQ(words.name, m.spoken);
        EXPECT_EQ(words.description, "");
        EXPECT_EQ(words.tooltip, m.line);
    }
    // In UTF-8 a Cyrillic letter takes two bytes, so the capital cannot be made by changing a
    // single char. For "ю" and "я" the first byte changes too (D1 8E becomes D0 AE), while for "а"
    // or "м" only the second does; these words cover the harder kind. A line that already starts
    // with a capital, and an empty one, stay as they are.
    EXPECT_EQ(pollen::asLine("юли"), "Юли");
    EXPECT_EQ(pollen::asLine("Дъб"), "Дъб");
    EXPECT_EQ(pollen::asLine("ягода"), "Ягода");
    EXPECT_EQ(pollen::asLine(""), "");
}

TEST(LevelWord, LowerCaseInsideAPhrase)
{
    EXPECT_EQ(pollen::levelWord(1), "слабо");
    EXPECT_EQ(pollen::levelWord(2), "умерено");
    EXPECT_EQ(pollen::levelWord(3), "силно");
    // A level outside 1 to 3 is worded as no activity, 4 as much as 0; unlike a month or period
    // out of range, it does not give an empty string.
    EXPECT_EQ(pollen::levelWord(0), "няма активност");
    EXPECT_EQ(pollen::levelWord(4), "няма активност");
}

// A cell of a plant's row, or of none; today's word stands after the dates.
struct CellCase {
    int period;
    // The plant's index in the list. -1 stands for no plant, and 10 gives the same words: the
    // dates alone, without a name or level.
    int row;
    // Told by the caller, so the expected words do not depend on the day the test runs.
    bool today;
    std::string written;
    std::string spoken;
};

void PrintTo(const CellCase &c, std::ostream *os) { *os << "period " << c.period << ", row " << c.row; }

class CellWords : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellWords, WrittenAndSpoken)
{
    const CellCase &c = GetParam();
    EXPECT_EQ(pollen::cellWords(c.period, c.row, c.today, pollen::written), c.written);
    EXPECT_EQ(pollen::cellWords(c.period, c.row, c.today, pollen::spoken), c.spoken);
}

// Neither the plant's name nor its level is passed in, so these cases rest on the program's own
// plant table: row 2 is the oak, with level 2 in period 6, 3 in period 7, 1 in period 9 and 0 in
// period 0. A change to that table has to be followed here. The eye gets a colon before the plant
// and a dash before its level, the voice commas throughout. A period outside 0 to 23 gives an
// empty string even with a valid row and today set.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellWords,
    ::testing::Values(
        CellCase{6, -1, false, "1–15\u00A0април", "от първи до петнадесети април"},
        CellCase{6, 10, false, "1–15\u00A0април", "от първи до петнадесети април"},
        CellCase{7, -1, true, "16–30\u00A0април, днес", "от шестнадесети до тридесети април, днес"},
        CellCase{3, -1, false, "16–28/29\u00A0февруари", "от шестнадесети февруари до края на месеца"},
        CellCase{6, 2, false, "1–15\u00A0април: Дъб\u00A0– умерено", "от първи до петнадесети април, Дъб, умерено"},
        CellCase{7, 2, true, "16–30\u00A0април, днес: Дъб\u00A0– силно", "от шестнадесети до тридесети април, днес, Дъб, силно"},
        CellCase{9, 2, false, "16–31\u00A0май: Дъб\u00A0– слабо", "от шестнадесети до тридесет и първи май, Дъб, слабо"},
        CellCase{0, 2, true, "1–15\u00A0януари, днес: Дъб\u00A0– няма активност",
                 "от първи до петнадесети януари, днес, Дъб, няма активност"},
        CellCase{3, 1, false, "16–28/29\u00A0февруари: Брезови\u00A0– слабо",
                 "от шестнадесети февруари до края на месеца, Брезови, слабо"},
        // one plant to a cell: its name as the list shows it
        CellCase{13, 8, false, "16–31\u00A0юли: Щир, лобода\u00A0– слабо", "от шестнадесети до тридесет и първи юли, Щир, лобода, слабо"},
        CellCase{16, 0, false, "1–15\u00A0септември: Амброзия\u00A0– силно", "от първи до петнадесети септември, Амброзия, силно"},
        CellCase{24, 2, false, "", ""}, CellCase{-1, 2, true, "", ""}));

// The words of a header, given its plants by level: a sentence for the dates, and one for
// each level, whose subject is the activity.
TEST(PeriodPlantsWords, GroupedByLevel)
{
    // The levels are given strongest first and expected in that order. One has a single plant and
    // two have three, and a name with a comma stands last in its group, where the spoken form must
    // put "и" before it.
    const std::vector<pollen::LevelPlants> may{
        {3, {"Житни"}}, {2, {"Копривови", "Липа", "Щир, лобода"}}, {1, {"Брезови", "Дъб", "Живовляк"}}};
    // Levels are parted by semicolons because commas already part the plants, and the plant whose
    // own name has a comma is therefore quoted.
    EXPECT_EQ(pollen::periodPlantsWords(9, may, pollen::written),
              "16–31\u00A0май: силно\u00A0– Житни; умерено\u00A0– Копривови, Липа, „Щир, лобода“; слабо\u00A0– Брезови, Дъб, Живовляк");
    // The adjective agrees with "активност", so level 3 is "Силна" here and not the "силно" of
    // levelWord.
    EXPECT_EQ(pollen::periodPlantsWords(9, may, pollen::spoken),
              "От шестнадесети до тридесет и първи май. Силна активност при Житни. Умерена активност при Копривови, "
              "Липа и Щир лобода. Слаба активност при Брезови, Дъб и Живовляк.");
    const std::vector<pollen::LevelPlants> two{{1, {"Брезови", "Ясен"}}};
    EXPECT_EQ(pollen::periodPlantsWords(4, two, pollen::spoken),
              "От първи до петнадесети март. Слаба активност при Брезови и Ясен.");
    // The name with a comma now comes first, so that its closing quotation mark meets the comma
    // that parts two plants.
    const std::vector<pollen::LevelPlants> first{{1, {"Щир, лобода", "Пелин"}}};
    EXPECT_EQ(pollen::periodPlantsWords(16, first, pollen::written), "1–15\u00A0септември: слабо\u00A0– „Щир, лобода“, Пелин");
    EXPECT_EQ(pollen::periodPlantsWords(16, first, pollen::spoken),
              "От първи до петнадесети септември. Слаба активност при Щир лобода и Пелин.");
    // No plants at a valid period is still an answer, with the dates and a phrase of its own; only
    // a period outside the year gives nothing, as the two checks with 24 show although they are
    // given plants.
    EXPECT_EQ(pollen::periodPlantsWords(0, {}, pollen::written), "1–15\u00A0януари: няма активни растения");
    EXPECT_EQ(pollen::periodPlantsWords(0, {}, pollen::spoken), "От първи до петнадесети януари. Няма активни растения.");
    EXPECT_EQ(pollen::periodPlantsWords(24, two, pollen::written), "");
    EXPECT_EQ(pollen::periodPlantsWords(24, two, pollen::spoken), "");
}

// A season, its peak and today, by nouns, whatever the plant.
struct SeasonCase {
    // Separate runs, each with both ends included, in the order of the year. A season that goes
    // over the new year comes as two runs, {0, 1} and {22, 23}, and is worded as two.
    std::vector<Span> season;
    std::vector<Span> peak;
    // No value leaves out the words about today altogether; 0 keeps them and says there is no
    // activity today.
    std::optional<int> todayLevel;
    std::string written;
    std::string spoken;
};

void PrintTo(const SeasonCase &c, std::ostream *os) { *os << c.written; }

class SeasonWords : public ::testing::TestWithParam<SeasonCase> {};

TEST_P(SeasonWords, WrittenAndSpoken)
{
    const SeasonCase &c = GetParam();
    // The same name goes with every case, and the season, peak and level are passed in, so the
    // data here need not be that plant's own. The written form opens with the name; the spoken one
    // leaves it out.
    EXPECT_EQ(pollen::seasonWords("Липа", c.season, c.peak, c.todayLevel, pollen::written), c.written);
    EXPECT_EQ(pollen::seasonWords("Липа", c.season, c.peak, c.todayLevel, pollen::spoken), c.spoken);
}

// {9, 13} runs from the second half of month 4 to the second half of month 6, counted from 0: 16
// May to 31 July. Several runs are parted by commas for the eye, while the voice puts "и" before
// the last. With no season the peak is not mentioned either.
INSTANTIATE_TEST_SUITE_P(
    Seasons, SeasonWords,
    ::testing::Values(
        SeasonCase{{{9, 13}}, {{10, 10}}, 0, "Липа: сезон 16\u00A0май\u00A0– 31\u00A0юли, пик 1–15\u00A0юни; днес: няма активност",
                   "Сезон от шестнадесети май до тридесет и първи юли, пик от първи до петнадесети юни, днес няма "
                   "активност."},
        SeasonCase{{{3, 11}}, {{6, 7}}, 3, "Липа: сезон 16\u00A0февруари\u00A0– 30\u00A0юни, пик 1–30\u00A0април; днес: силно",
                   "Сезон от шестнадесети февруари до тридесети юни, пик през целия април, днес силна активност."},
        SeasonCase{{{6, 7}}, {{6, 7}}, 2, "Липа: сезон 1–30\u00A0април, пик 1–30\u00A0април; днес: умерено",
                   "Сезон през целия април, пик през целия април, днес умерена активност."},
        SeasonCase{{{4, 5}, {10, 12}}, {{12, 12}}, std::nullopt,
                   "Липа: сезон 1–31\u00A0март, 1\u00A0юни\u00A0– 15\u00A0юли, пик 1–15\u00A0юли",
                   "Сезон през целия март и от първи юни до петнадесети юли, пик от първи до петнадесети юли."},
        SeasonCase{{{0, 1}, {3, 3}, {22, 23}}, {{0, 1}, {22, 23}}, 1,
                   "Липа: сезон 1–31\u00A0януари, 16–28/29\u00A0февруари, 1–31\u00A0декември, пик 1–31\u00A0януари, 1–31\u00A0декември; "
                   "днес: слабо",
                   "Сезон през целия януари, от шестнадесети февруари до края на месеца и през целия декември, пик "
                   "през целия януари и през целия декември, днес слаба активност."},
        SeasonCase{{}, {}, 0, "Липа: без активност през годината; днес: няма активност",
                   "Без активност през годината, днес няма активност."},
        SeasonCase{{}, {}, std::nullopt, "Липа: без активност през годината", "Без активност през годината."}));

// Today's mark: the date, and which half of the month it is in, named once.
struct TodayCase {
    pollen::Date date;
    std::string written;
    std::string spoken;
};

void PrintTo(const TodayCase &c, std::ostream *os) { *os << c.date.year << '-' << c.date.month << '-' << c.date.day; }

class TodayWords : public ::testing::TestWithParam<TodayCase> {};

TEST_P(TodayWords, WrittenAndSpoken)
{
    EXPECT_EQ(pollen::todayWords(GetParam().date, pollen::written), GetParam().written);
    EXPECT_EQ(pollen::todayWords(GetParam().date, pollen::spoken), GetParam().spoken);
}

// The day here is an actual one, so 29 February 2028 is named exactly, where a span would write
// 28/29. 15 April is the last day of a first half. A date that does not exist gives an empty
// string in both forms, as it gives -1 from periodOfDate.
INSTANTIATE_TEST_SUITE_P(
    Today, TodayWords,
    ::testing::Values(
        TodayCase{{2026, 12, 18}, "Днес е 18\u00A0декември\u00A0– втората половина на месеца.",
                  "Днес е осемнадесети декември, втората половина на месеца."},
        TodayCase{{2026, 4, 20}, "Днес е 20\u00A0април\u00A0– втората половина на месеца.",
                  "Днес е двадесети април, втората половина на месеца."},
        TodayCase{{2026, 4, 15}, "Днес е 15\u00A0април\u00A0– първата половина на месеца.",
                  "Днес е петнадесети април, първата половина на месеца."},
        TodayCase{{2027, 1, 1}, "Днес е 1\u00A0януари\u00A0– първата половина на месеца.",
                  "Днес е първи януари, първата половина на месеца."},
        TodayCase{{2028, 2, 29}, "Днес е 29\u00A0февруари\u00A0– втората половина на месеца.",
                  "Днес е двадесет и девети февруари, втората половина на месеца."},
        TodayCase{{2026, 12, 31}, "Днес е 31\u00A0декември\u00A0– втората половина на месеца.",
                  "Днес е тридесет и първи декември, втората половина на месеца."},
        TodayCase{{2026, 2, 29}, "", ""}));

} // namespace
