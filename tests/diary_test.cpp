// The symptom diary: its scores on worked examples of EAACI's definition, the half-month
// summaries and the plants' match on diaries made by hand, and its file written and read.

#include "calendar/diary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pollen::diary {
namespace {

// A day's answers: the six symptoms, the chest, the medication step.
Entry day(Date date, std::array<int, questionCount> answers)
{
    return {date, answers};
}

// EAACI's definition: the daily symptom score is the sum of the six symptoms, each 0 to 3,
// divided by six; the medication score is the step (1 antihistamine, 2 a corticosteroid nose
// spray, 3 a corticosteroid by mouth); the combined score is their sum. Worked by hand.
struct ScoreCase {
    const char *what;
    std::array<int, questionCount> answers;
    double symptoms;
    double medication;
    double combined;
};
const ScoreCase scoreCases[] = {
    {"a day with nothing", {0, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0},
    {"sneezing 3, runny 2, blocked 1, itchy eyes 2, watery 1, a nose spray", {3, 2, 1, 0, 2, 1, 0, 2}, 9.0 / 6, 2, 3.5},
    {"everything severe, a corticosteroid by mouth", {3, 3, 3, 3, 3, 3, 3, 3}, 3.0, 3.0, 6.0},
    {"one mild symptom, an antihistamine", {0, 0, 0, 1, 0, 0, 0, 1}, 1.0 / 6, 1.0, 7.0 / 6},
    {"the chest alone is not in the score", {0, 0, 0, 0, 0, 0, 3, 0}, 0.0, 0.0, 0.0},
    {"moderate throughout, no medicine", {2, 2, 2, 2, 2, 2, 2, 0}, 2.0, 0.0, 2.0},
};

TEST(DiaryScores, AreEaacisCombinedSymptomAndMedicationScore)
{
    for (const ScoreCase &c : scoreCases) {
        const Entry entry = day({2027, 5, 4}, c.answers);
        EXPECT_DOUBLE_EQ(symptomScore(entry).value(), c.symptoms) << c.what;
        EXPECT_DOUBLE_EQ(medicationScore(entry).value(), c.medication) << c.what;
        EXPECT_DOUBLE_EQ(combinedScore(entry).value(), c.combined) << c.what;
        EXPECT_LE(combinedScore(entry).value(), mostCombinedScore) << c.what;
    }
}

TEST(DiaryEntries, TakeOnlyGradesAndDaysThatExist)
{
    EXPECT_TRUE(isEntry(day({2028, 2, 29}, {})));
    EXPECT_FALSE(isEntry(day({2027, 2, 29}, {})));
    EXPECT_FALSE(isEntry(day({2027, 4, 31}, {})));
    EXPECT_FALSE(isEntry(day({2027, 4, 1}, {0, 0, 0, 0, 0, 0, 0, 4})));
    EXPECT_FALSE(isEntry(day({2027, 4, 1}, {-1, 0, 0, 0, 0, 0, 0, 0})));
}

TEST(DiarySummaries, GiveEachHalfMonthItsDaysAndMeans)
{
    // First half of April: symptom scores 1.5 and 0.5, steps 2 and 0. Second half of April:
    // one day of 3 with step 3. A day of another year's first half of April counts there too.
    const std::vector<Entry> entries{
        day({2027, 4, 1}, {3, 2, 1, 0, 2, 1, 0, 2}),
        day({2027, 4, 15}, {1, 1, 1, 0, 0, 0, 3, 0}),
        day({2027, 4, 16}, {3, 3, 3, 3, 3, 3, 0, 3}),
        day({2026, 4, 10}, {0, 0, 0, 0, 0, 0, 0, 1}),
    };
    const auto summaries = halfMonthSummaries(entries);
    EXPECT_EQ(summaries[6].days, 3);
    EXPECT_DOUBLE_EQ(summaries[6].symptoms, (1.5 + 0.5 + 0.0) / 3);
    EXPECT_DOUBLE_EQ(summaries[6].medication, (2.0 + 0.0 + 1.0) / 3);
    EXPECT_EQ(summaries[7].days, 1);
    EXPECT_DOUBLE_EQ(summaries[7].symptoms, 3.0);
    EXPECT_DOUBLE_EQ(summaries[7].medication, 3.0);
    for (int period = 0; period < periodCount; ++period)
        if (period != 6 && period != 7) {
            EXPECT_EQ(summaries[static_cast<std::size_t>(period)], HalfMonthSummary{}) << period;
        }
}

// A diary made by hand. By the national calendar: in the first half of April birch ("33" in
// April) and ash ("32") are active and grasses ("02") are not; in the second half of June birch
// ("11") and grasses ("33") are, ash ("00") is not; in the first half of January nothing is.
std::vector<Entry> handMadeDiary(int januaryDays = 5)
{
    std::vector<Entry> entries;
    for (int d = 1; d <= 10; ++d)
        entries.push_back(day({2027, 4, d}, {2, 2, 2, 2, 2, 2, 0, 1})); // symptom score 2
    for (int d = 20; d <= 24; ++d)
        entries.push_back(day({2027, 6, d}, {1, 1, 1, 1, 1, 1, 0, 0})); // 1
    for (int d = 5; d < 5 + januaryDays; ++d)
        entries.push_back(day({2027, 1, d}, {0, 0, 0, 0, 0, 0, 0, 0})); // 0
    return entries;
}

constexpr int ragweed = 0;
constexpr int birch = 1;
constexpr int oak = 2;
constexpr int grasses = 4;
constexpr int ash = 9;

TEST(DiaryMatch, RanksThePlantsByTheirSeasonsDifference)
{
    const PlantSet mine = plantBit(birch) | plantBit(grasses) | plantBit(ash);
    const std::vector<PlantMatch> matches = plantMatches(handMadeDiary(), mine);
    // Birch: in season 10 days of 2 and 5 of 1, out 5 of 0. Ash: in 10 of 2, out 5 of 1 and 5
    // of 0. Grasses: in 5 of 1, out 10 of 2 and 5 of 0.
    const std::vector<PlantMatch> expected{
        {birch, 15, 25.0 / 15, 5, 0.0},
        {ash, 10, 2.0, 10, 0.5},
        {grasses, 5, 1.0, 15, 20.0 / 15},
    };
    ASSERT_EQ(matches.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(matches[n].row, expected[n].row) << n;
        EXPECT_EQ(matches[n].inSeasonDays, expected[n].inSeasonDays) << n;
        EXPECT_EQ(matches[n].outOfSeasonDays, expected[n].outOfSeasonDays) << n;
        EXPECT_DOUBLE_EQ(matches[n].inSeason, expected[n].inSeason) << n;
        EXPECT_DOUBLE_EQ(matches[n].outOfSeason, expected[n].outOfSeason) << n;
    }
}

TEST(DiaryMatch, NeedsFifteenDaysAndDaysBothInAndOutOfSeason)
{
    // 14 days: too few to say anything.
    const std::vector<Entry> whole = handMadeDiary();
    EXPECT_TRUE(plantMatches(std::vector<Entry>(whole.begin(), whole.begin() + leastDaysToMatch - 1), noPlants).empty());
    // 15 days, in the first half of April and the second half of June: enough. Ragweed is active
    // in neither, birch in both; the other eight are active in one of them.
    EXPECT_EQ(plantMatches(handMadeDiary(0), noPlants).size(), 8U) << "15 days are enough";

    // With no plant chosen every plant is weighed; ragweed, active on none of the days, is left out.
    const std::vector<PlantMatch> all = plantMatches(handMadeDiary(), noPlants);
    bool oakSeen = false;
    for (const PlantMatch &match : all) {
        EXPECT_NE(match.row, ragweed);
        EXPECT_GT(match.inSeasonDays, 0);
        EXPECT_GT(match.outOfSeasonDays, 0);
        oakSeen = oakSeen || match.row == oak;
    }
    EXPECT_TRUE(oakSeen) << "oak is active in the first half of April and not in January or late June";

    // Fifteen days all in the first half of April: every plant is active on all or on none.
    std::vector<Entry> april;
    for (int d = 1; d <= 15; ++d)
        april.push_back(day({2027, 4, d}, {1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(plantMatches(april, noPlants).empty());
}

TEST(DiaryMerge, KeepsOneEntryADayTheFilesWinning)
{
    const Entry kept = day({2027, 5, 4}, {1, 1, 1, 1, 1, 1, 1, 1});
    const Entry other = day({2027, 5, 3}, {0, 0, 0, 0, 0, 0, 0, 0});
    const Entry taken = day({2027, 5, 4}, {2, 2, 2, 2, 2, 2, 2, 2});
    const std::vector<Entry> result = merged(std::vector<Entry>{kept, other}, std::vector<Entry>{taken});
    EXPECT_EQ(result, (std::vector<Entry>{other, taken}));
}

// The file of a one-day diary, byte by byte: the byte order mark, the header of the questions'
// names (the chest's holds a comma and so stands in quotes), CR LF after every row.
const std::string oneDayFile =
    "\xEF\xBB\xBF"
    "Дата,Кихане,Течащ нос,Запушен нос,Сърбеж в носа,Сърбящи или зачервени очи,Сълзящи очи,"
    "\"Кашлица, хрипове или задух\",Лекарства,Симптоми (среден бал),Общ бал (симптоми и лекарства)\r\n"
    "2027-04-05,3,2,1,0,2,1,0,2,1.50,3.50\r\n";

TEST(DiaryFile, IsWrittenInItsFormAndReadBack)
{
    const std::vector<Entry> one{day({2027, 4, 5}, {3, 2, 1, 0, 2, 1, 0, 2})};
    EXPECT_EQ(csv(one), oneDayFile);
    const CsvRead read = readCsv(oneDayFile);
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.entries, one);

    // A year of days, out of order and with every grade: read back whole, written again the same.
    std::vector<Entry> year;
    Date date{2027, 1, 1};
    for (int n = 0; n < 365; ++n, date = nextDay(date)) {
        Entry entry{date, {}};
        for (int q = 0; q < questionCount; ++q)
            entry.answers[static_cast<std::size_t>(q)] = (n * 7 + q * 3) % gradeCount;
        year.insert(n % 2 == 0 ? year.end() : year.begin(), entry);
    }
    const std::string file = csv(year);
    const CsvRead back = readCsv(file);
    ASSERT_FALSE(back.error) << refusalWords(*back.error);
    EXPECT_EQ(back.entries, byDate(year));
    EXPECT_EQ(csv(back.entries), file);

    const CsvRead empty = readCsv(csv({}));
    EXPECT_FALSE(empty.error);
    EXPECT_TRUE(empty.entries.empty());
}

// The header and a line as the file has them, for the refused files below.
const std::string header = oneDayFile.substr(0, oneDayFile.find("\r\n") + 2);
const std::string goodRow = "2027-04-05,3,2,1,0,2,1,0,2,1.50,3.50\r\n";

struct RefusedCase {
    const char *what;
    std::string file;
    Refusal refusal;
    int line;
    int column;
};
const RefusedCase refusedCases[] = {
    {"a score of 7", header + "2027-04-05,3,7,1,0,2,1,0,2,1.50,3.50\r\n", Refusal::grade, 2, 3},
    {"a medication step of 4", header + "2027-04-05,3,2,1,0,2,1,0,4,1.50,3.50\r\n", Refusal::grade, 2, 9},
    {"a grade that is not a whole number", header + "2027-04-05,3,2,1,0,2,1,0.5,2,1.50,3.50\r\n", Refusal::grade, 2, 8},
    {"a day that does not exist", header + "2027-02-29,3,2,1,0,2,1,0,2,1.50,3.50\r\n", Refusal::date, 2, 1},
    {"a date written another way", header + "05.04.2027,3,2,1,0,2,1,0,2,1.50,3.50\r\n", Refusal::date, 2, 1},
    {"a missing column", header + "2027-04-05,3,2,1,0,2,1,0,2,1.50\r\n", Refusal::columns, 2, 11},
    {"a column too many", header + "2027-04-05,3,2,1,0,2,1,0,2,1.50,3.50,\r\n", Refusal::columns, 2, 12},
    {"a repeated day", header + goodRow + goodRow, Refusal::repeatedDay, 3, 1},
    {"days out of order", header + goodRow + "2027-04-04,0,0,0,0,0,0,0,0,0.00,0.00\r\n", Refusal::order, 3, 1},
    {"a score changed by hand", header + "2027-04-05,3,2,1,0,2,1,0,2,1.50,4.00\r\n", Refusal::score, 2, 11},
    {"text in Windows-1251", header + "2027-04-05,3,2,1,0,2,1,0,2,1.50,3.50\r\n\xC4\xE5\xED,1\r\n", Refusal::notUtf8, 3, 1},
    {"a header in Windows-1251", "\xEF\xBB\xBF\xC4\xE0\xF2\xE0,x\r\n", Refusal::notUtf8, 1, 1},
    {"no byte order mark", oneDayFile.substr(3), Refusal::noByteOrderMark, 1, 1},
    {"lines ending in LF alone", "\xEF\xBB\xBF" "Дата,Кихане\n", Refusal::lineEnd, 1, 0},
    {"a last line with no CR LF", header + goodRow.substr(0, goodRow.size() - 2), Refusal::lineEnd, 2, 0},
    {"another program's header", "\xEF\xBB\xBF" "date,sneezing\r\n", Refusal::header, 1, 1},
    {"a header with a column renamed", "\xEF\xBB\xBF" "Дата,Кихане,Течащ нос,Запушен нос,X\r\n", Refusal::header, 1, 5},
    {"a quote left open", header + "\"2027-04-05,3\r\n", Refusal::quote, 2, 1},
    {"a quote in the middle of a field", header + "2027-04-05,3\"2,1,0,2,1,0,2,1.50,3.50\r\n", Refusal::quote, 2, 2},
    {"nothing but the mark", "\xEF\xBB\xBF", Refusal::empty, 1, 0},
};

TEST(DiaryFile, RefusesWholeAnyFileNotInItsFormNamingTheLineAndColumn)
{
    for (const RefusedCase &c : refusedCases) {
        const CsvRead read = readCsv(c.file);
        ASSERT_TRUE(read.error) << c.what;
        EXPECT_EQ(read.error->refusal, c.refusal) << c.what;
        EXPECT_EQ(read.error->line, c.line) << c.what;
        EXPECT_EQ(read.error->column, c.column) << c.what;
        EXPECT_TRUE(read.entries.empty()) << c.what << ": a refused file gives no day at all";
        const std::string words = refusalWords(*read.error);
        EXPECT_NE(words.find("Ред " + std::to_string(c.line)), std::string::npos) << c.what << ": " << words;
        if (c.column > 0) {
            EXPECT_NE(words.find("колона " + std::to_string(c.column)), std::string::npos) << c.what << ": " << words;
        }
    }
}

TEST(DiaryWords, SayTheScoresAsPeopleWriteThem)
{
    EXPECT_EQ(scoreWords(1.5), "1,50");
    EXPECT_EQ(scoreWords(1.0 / 6), "0,17");
    EXPECT_EQ(scoreWords(3.0), "3,00");
    EXPECT_EQ(entryWords(day({2027, 4, 5}, {3, 2, 1, 0, 2, 1, 0, 2})),
              "5\u00A0април 2027\u00A0г.: Симптоми 1,50, Лекарства 2, Общ бал 3,50");
    EXPECT_EQ(savedWords({2027, 4, 5}, 0, 1), "Записано за 5\u00A0април 2027\u00A0г.: Кихане, Леко.");
    EXPECT_EQ(savedWords({2027, 4, 5}, 7, 2), "Записано за 5\u00A0април 2027\u00A0г.: Лекарства, Кортикостероиден спрей за нос.");
    // Heard: the day as a voice says a date, no digit, no colon.
    EXPECT_EQ(savedWords({2027, 4, 5}, 0, 1, spoken), "Записано за пети април, Кихане, Леко.");
    EXPECT_EQ(savedWords({2027, 12, 31}, 6, 3, spoken), "Записано за тридесет и първи декември, Кашлица, хрипове или задух, Силно.");
    EXPECT_EQ(deletedDayWords({2027, 4, 21}, spoken), "Изтрит е денят двадесет и първи април.");
    EXPECT_EQ(deletedDayWords({2027, 4, 21}), "Изтрит е денят 21\u00A0април 2027\u00A0г.");
    EXPECT_EQ(matchWords({birch, 15, 25.0 / 15, 5, 0.0}), "Брезови: 1,67 в сезона (15 дни), 0,00 извън него (5 дни)");
    EXPECT_EQ(tooFewDaysWords(1), "Сравнението с растенията идва след 15 записани дни; записани са 1.");
    EXPECT_EQ(deletedAllWords(1), "Изтрит е целият дневник: 1 ден.");
}

} // namespace
} // namespace pollen::diary
