#pragma once

// The symptom diary: a day's answers, their scores as EAACI's combined symptom and medication
// score (CSMS), each half-month's summary, how the days match each plant's season, the diary
// as a CSV file, and every word of it. The page only asks, keeps and draws what is scored,
// laid out and worded here; a file written here is always read back here.

#include "dates.hpp"
#include "overview.hpp"
#include "pollen_table.hpp"
#include "words.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pollen::diary {

// Every answer is a grade from 0 to 3.
inline constexpr int leastGrade = 0;
inline constexpr int mostGrade = 3;
inline constexpr int gradeCount = mostGrade - leastGrade + 1;
[[nodiscard]] constexpr bool isGrade(int grade) noexcept
{
    return grade >= leastGrade && grade <= mostGrade;
}

// The questions of a day, in the order the page asks them and the file holds them: the six
// symptoms of the score, the chest (kept beside the score, not in it), the medication step.
inline constexpr int symptomCount = 6;
inline constexpr int chestQuestion = symptomCount;
inline constexpr int medicationQuestion = chestQuestion + 1;
inline constexpr int questionCount = medicationQuestion + 1;

struct Choice {
    std::string_view words;  // "Леко"
    std::string_view detail; // what it takes in, for the medication step; empty elsewhere
};
struct Question {
    std::string_view key;       // its name in the page's store and its elements' ids: plain ASCII
    std::string_view name;      // "Кихане"
    std::string_view shortName; // a column's head on paper
    std::array<Choice, gradeCount> choices;
};

inline constexpr std::array<Choice, gradeCount> severities{{
    {"Няма", ""}, {"Леко", ""}, {"Умерено", ""}, {"Силно", ""},
}};
// EAACI's medication step: each takes in those below it.
inline constexpr std::array<Choice, gradeCount> medicationSteps{{
    {"Без лекарства", ""},
    {"Антихистамин", "таблетка, капки за очи или спрей за нос"},
    {"Кортикостероиден спрей за нос", "със или без антихистамин"},
    {"Кортикостероид през устата", "със или без другите"},
}};

inline constexpr std::array<Question, questionCount> questions{{
    {"sneezing", "Кихане", "Кихане", severities},
    {"runny-nose", "Течащ нос", "Течащ нос", severities},
    {"blocked-nose", "Запушен нос", "Запушен нос", severities},
    {"itchy-nose", "Сърбеж в носа", "Сърбеж в носа", severities},
    {"itchy-eyes", "Сърбящи или зачервени очи", "Сърбящи очи", severities},
    {"watery-eyes", "Сълзящи очи", "Сълзящи очи", severities},
    {"chest", "Кашлица, хрипове или задух", "Кашлица, задух", severities},
    {"medication", "Лекарства", "Лекарства", medicationSteps},
}};

namespace detail {
constexpr bool isPlainKey(std::string_view key) noexcept
{
    if (key.empty())
        return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || c == '-'))
            return false;
    return true;
}
constexpr bool questionsWellFormed() noexcept
{
    for (std::size_t a = 0; a < questions.size(); ++a) {
        if (!isPlainKey(questions[a].key) || questions[a].name.empty() || questions[a].shortName.empty())
            return false;
        for (const Choice &choice : questions[a].choices)
            if (choice.words.empty())
                return false;
        for (std::size_t b = 0; b < a; ++b)
            if (questions[a].key == questions[b].key || questions[a].name == questions[b].name)
                return false;
    }
    return true;
}
} // namespace detail
static_assert(detail::questionsWellFormed(), "each question needs a key and a name of its own, and words for each grade");

// One day of the diary. Its answers in the order of `questions`.
struct Entry {
    Date date;
    std::array<int, questionCount> answers{};
    bool operator==(const Entry &) const = default;
};
[[nodiscard]] bool isEntry(const Entry &entry) noexcept;

// The scores of a day as EAACI defines them: the symptom score is the mean of the six symptoms
// (0 to 3), the medication score the step (0 to 3), the combined score their sum (0 to 6).
// A score is kept exact, in sixths: the mean of six grades is a whole number of them.
inline constexpr int scoreDivisor = symptomCount;
struct Score {
    int sixths = 0;
    [[nodiscard]] constexpr double value() const noexcept { return static_cast<double>(sixths) / scoreDivisor; }
    bool operator==(const Score &) const = default;
};
[[nodiscard]] Score symptomScore(const Entry &entry) noexcept;
[[nodiscard]] Score medicationScore(const Entry &entry) noexcept;
[[nodiscard]] Score combinedScore(const Entry &entry) noexcept;
inline constexpr double mostCombinedScore = 2 * mostGrade;

// The days recorded in one half-month (of any year), and their mean scores.
struct HalfMonthSummary {
    int days = 0;
    double symptoms = 0; // the mean symptom score; 0 with no days
    double medication = 0;
    bool operator==(const HalfMonthSummary &) const = default;
};
[[nodiscard]] std::array<HalfMonthSummary, periodCount> halfMonthSummaries(std::span<const Entry> entries);

// How the days match a plant's season by the table: the mean symptom score on the days the
// plant is active, against the mean on the days it is not.
inline constexpr int leastDaysToMatch = 15;
struct PlantMatch {
    int row = -1;
    int inSeasonDays = 0;
    double inSeason = 0;
    int outOfSeasonDays = 0;
    double outOfSeason = 0;
    [[nodiscard]] double difference() const noexcept { return inSeason - outOfSeason; }
    bool operator==(const PlantMatch &) const = default;
};
// The plants of `plants` (every plant for none) that have recorded days both in and out of
// season, the best match first; none at all before `leastDaysToMatch` days are recorded.
[[nodiscard]] std::vector<PlantMatch> plantMatches(std::span<const Entry> entries, PlantSet plants);

// The entries by date, one a day: where two share a day, the later in `entries` holds.
[[nodiscard]] std::vector<Entry> byDate(std::span<const Entry> entries);
// `taken` merged into `kept` by date: a day of `taken` replaces the same day of `kept`.
[[nodiscard]] std::vector<Entry> merged(std::span<const Entry> kept, std::span<const Entry> taken);

// A date as the file and the page's store write it, YYYY-MM-DD, and read back: none for any other
// text or a day that does not exist.
[[nodiscard]] std::string isoDate(const Date &date);
[[nodiscard]] std::optional<Date> dateFromIso(std::string_view text);

// The diary as a file: UTF-8 with a byte order mark (so that spreadsheets read its Cyrillic),
// RFC 4180 with CR LF, a header in Bulgarian, then one row a day in order of date: the date as
// YYYY-MM-DD, the answers in the order of `questions`, then the computed scores.
inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view csvLineEnd = "\r\n";
inline constexpr std::string_view dateColumn = "Дата";
inline constexpr std::array<std::string_view, 2> scoreColumns{"Симптоми (среден бал)", "Общ бал (симптоми и лекарства)"};
inline constexpr int columnCount = 1 + questionCount + static_cast<int>(scoreColumns.size());
inline constexpr std::string_view csvFileName = "dnevnik-na-simptomite.csv";
[[nodiscard]] std::string csv(std::span<const Entry> entries);

// Why a file was refused, and where: lines and columns from 1; column 0 for the whole line.
enum class Refusal {
    notUtf8,
    noByteOrderMark,
    empty,
    lineEnd,
    quote,
    header,
    columns,
    date,
    grade,
    repeatedDay,
    order,
    score,
};
struct CsvError {
    Refusal refusal = Refusal::empty;
    int line = 0;
    int column = 0;
    std::string found; // what stood there, as far as it helps to say
    bool operator==(const CsvError &) const = default;
};
struct CsvRead {
    std::vector<Entry> entries;
    std::optional<CsvError> error; // with an error, no entries
};
// Strict: only a file in the form `csv` writes is taken, whole; anything else is refused.
[[nodiscard]] CsvRead readCsv(std::string_view text);

// The words of the diary, written and heard alike: none holds a mark a voice would read aloud
// but the written numbers' decimal comma.
inline constexpr std::string_view diaryCaption = "Дневник";
// The diary's address, after "#".
inline constexpr std::string_view fragmentName = "diary";
inline constexpr std::string_view diaryTitle = "Дневник на симптомите";
inline constexpr std::string_view dayQuestion = "Ден";
inline constexpr std::string_view downloadCaption = "Изтегляне на дневника (CSV)";
inline constexpr std::string_view importCaption = "Добавяне на дни от файл (CSV)";
inline constexpr std::string_view deleteDayCaption = "Изтриване на деня";
inline constexpr std::string_view deleteAllCaption = "Изтриване на целия дневник";
inline constexpr std::string_view undoCaption = pollen::undoCaption;
inline constexpr std::string_view recordedDaysCaption = "Записани дни";
inline constexpr std::string_view noDaysYet = "Още няма записани дни.";
inline constexpr std::string_view privacyNote =
    "Дневникът се пази само на това устройство, в браузъра. Не се изпраща никъде.";
inline constexpr std::string_view persistRefused =
    "Браузърът не обеща да пази дневника: при липса на място или при изчистване на данните "
    "на сайтовете той може да го изтрие. Пазете копие, като изтегляте дневника като файл.";
inline constexpr std::string_view storageFailed =
    "Дневникът не може да се запише на това устройство. Отговорите остават на екрана, докато "
    "страницата е отворена. Изтеглете дневника като файл, за да не ги загубите.";
inline constexpr std::string_view storageFull =
    "Мястото за данни на браузъра е пълно и денят не е записан. Отговорите остават на екрана. "
    "Изтеглете дневника като файл и освободете място.";
inline constexpr std::string_view undoneWords = "Изтритото е върнато.";
inline constexpr std::string_view matchHeading = "Растенията до дните на дневника";
// Two sentences, each a line on paper.
inline constexpr std::string_view matchNotDiagnosis = "Това сравнява дневника с календара на полените, а не е диагноза.";
inline constexpr std::string_view matchAskAllergist = "Кой полен причинява оплакванията, казва алергологът.";
inline constexpr std::string_view symptomScoreCaption = "Симптоми";
inline constexpr std::string_view medicationScoreCaption = "Лекарства";
inline constexpr std::string_view combinedScoreCaption = "Общ бал";
inline constexpr std::string_view daysCaption = "Дни";

// A score as it is written for people: two decimals after a comma, "1,50".
[[nodiscard]] std::string scoreWords(double score);
// What the page says once each answer is kept: written "Записано за 4 май 2027 г.: Кихане,
// Леко.", spoken "Записано за четвърти май, Кихане, Леко." (a voice reads no digit of a date and
// no colon).
[[nodiscard]] std::string savedWords(const Date &date, int question, int grade, const Form &form = written);
// "Изтрит е денят 4 май 2027 г.", spoken "Изтрит е денят четвърти май."
[[nodiscard]] std::string deletedDayWords(const Date &date, const Form &form = written);
[[nodiscard]] std::string deletedAllWords(int days);
// "Добавени са 12 дни от файла." and the words of a refusal, with its line and column.
[[nodiscard]] std::string importedWords(int days);
[[nodiscard]] std::string refusalWords(const CsvError &error);
// One recorded day in a line: "4 май 2027 г.: симптоми 1,50, лекарства 1, общ бал 2,50".
[[nodiscard]] std::string entryWords(const Entry &entry);
// A plant's match: "Брезови: 1,83 в сезона (20 дни), 0,40 извън него (25 дни)".
[[nodiscard]] std::string matchWords(const PlantMatch &match);
// Before enough days: "Сравнението с растенията идва след 15 записани дни; записани са 4."
[[nodiscard]] std::string tooFewDaysWords(int days);

} // namespace pollen::diary
