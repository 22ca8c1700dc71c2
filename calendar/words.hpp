#pragma once

// Every phrase the calendar composes, for those who cannot see its colours: written for the
// eye (tooltips) and spoken for a voice (the names and descriptions a screen reader reads).
// One builder makes both; a `Form` gives it each form's separators and words. A spoken form
// holds only letters, digits, spaces, commas and full stops, because a Bulgarian voice reads
// every other mark aloud ("тире", "двоеточие", …). A written form keeps a day on the line of
// its month, and a spaced dash on the line of what it follows, by a no-break space.

#include "dates.hpp"
#include "pollen_table.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pollen {

struct Form {
    // A day of the month: "15"; or as a voice says a date, "петнадесети".
    bool daysAsOrdinals = false;
    // A span of days: "16–30 юни", "16 май – 31 юли"; or "от шестнадесети до тридесети юни",
    // "от шестнадесети май до тридесет и първи юли".
    std::string_view from;
    std::string_view toInMonth;
    std::string_view toOtherMonth;
    // Between a day and its month: "16 май".
    std::string_view daySpace;
    // February's last day, which depends on the year ("16–28/29 февруари"); empty to say its
    // end in words instead ("от шестнадесети февруари до края на месеца").
    std::string_view februaryLastDay;
    // A span of both halves of one month said as the month: "през целия април".
    bool saysWholeMonth = false;
    // Between the items of a list, and before its last.
    std::string_view nameSeparator;
    std::string_view lastNameSeparator;
    // A name that holds the list's own separator ("Щир, лобода") stays one item: quoted for
    // the eye („Щир, лобода“), or said with a space for the comma, since a voice pauses at a
    // comma and a listener counts the pauses.
    std::string_view nameOpen;
    std::string_view nameClose;
    std::string_view separatorInName;
    // A cell: "16–30 април, днес: Дъб – силно";
    // "от шестнадесети до тридесети април, днес, Дъб, силно".
    std::string_view cellToday;
    std::string_view cellPlant;
    std::string_view plantLevel;
    // A plant with its level in a list of them: "Житни – силно, Пелин – слабо"; a voice
    // says each pair without a pause inside it, "Житни силно, Пелин слабо", so that a listener
    // hears which level goes with which plant.
    std::string_view pairLevel;
    // A half-month header: its dates, then the plants of each level.
    std::string_view headerDates;
    std::string_view levelPlants;
    std::string_view levelSeparator;
    // The level of a header or of today in a season: "силно" as it stands in a short note, or
    // "силна активност", which a sentence needs for its subject.
    bool levelsAsActivity = false;
    // A season: named with its plant ("Липа: сезон …"), or told after the plant's name.
    bool namesPlant = false;
    std::string_view plantSeason;
    std::string_view today;
    // Between today's date and its half of the month: "18 декември – втората половина", or
    // "осемнадесети декември, втората половина".
    std::string_view todayHalf;
    // Phrases stand as sentences: a capital first, a full stop last.
    bool sentences = false;
};

inline constexpr std::string_view noBreakSpace = "\u00A0";
// A spaced dash in written text: the line may break after it, never before.
inline constexpr std::string_view spacedDash = "\u00A0– ";

inline constexpr Form written{
    .daysAsOrdinals = false,
    .from = "",
    .toInMonth = "–",
    .toOtherMonth = spacedDash,
    .daySpace = noBreakSpace,
    .februaryLastDay = "28/29",
    .saysWholeMonth = false,
    .nameSeparator = ", ",
    .lastNameSeparator = ", ",
    .nameOpen = "„",
    .nameClose = "“",
    .separatorInName = ", ",
    .cellToday = ", днес",
    .cellPlant = ": ",
    .plantLevel = spacedDash,
    .pairLevel = spacedDash,
    .headerDates = ": ",
    .levelPlants = spacedDash,
    .levelSeparator = "; ",
    .levelsAsActivity = false,
    .namesPlant = true,
    .plantSeason = ": ",
    .today = "; днес: ",
    .todayHalf = spacedDash,
    .sentences = false,
};

inline constexpr Form spoken{
    .daysAsOrdinals = true,
    .from = "от ",
    .toInMonth = " до ",
    .toOtherMonth = " до ",
    .daySpace = " ",
    .februaryLastDay = "",
    .saysWholeMonth = true,
    .nameSeparator = ", ",
    .lastNameSeparator = " и ",
    .nameOpen = "",
    .nameClose = "",
    .separatorInName = " ",
    .cellToday = ", днес",
    .cellPlant = ", ",
    .plantLevel = ", ",
    .pairLevel = " ",
    .headerDates = " ",
    .levelPlants = " при ",
    .levelSeparator = " ",
    .levelsAsActivity = true,
    .namesPlant = false,
    .plantSeason = "",
    .today = ", днес ",
    .todayHalf = ", ",
    .sentences = true,
};

namespace detail {
constexpr std::array<std::string_view, 20> separatorsOf(const Form &form) noexcept
{
    return {form.from, form.toInMonth, form.toOtherMonth, form.daySpace, form.februaryLastDay,
            form.nameSeparator, form.lastNameSeparator, form.nameOpen, form.nameClose,
            form.separatorInName, form.cellToday, form.cellPlant, form.plantLevel, form.pairLevel, form.headerDates,
            form.levelPlants, form.levelSeparator, form.plantSeason, form.today, form.todayHalf};
}
constexpr bool anyHolds(const Form &form, std::string_view part) noexcept
{
    for (const std::string_view separator : separatorsOf(form))
        if (separator.find(part) != std::string_view::npos)
            return true;
    return false;
}
} // namespace detail
// No written dash stands after a space a line may break at; a voice's form holds no such
// mark, which a voice does not need and which its rule of plain marks would not let pass.
static_assert(!detail::anyHolds(written, " –") && detail::anyHolds(written, noBreakSpace) &&
              !detail::anyHolds(spoken, noBreakSpace));

inline constexpr std::array<std::string_view, monthCount> monthNames{
    "януари", "февруари", "март", "април", "май", "юни",
    "юли", "август", "септември", "октомври", "ноември", "декември"};

// A day of the month as an ordinal, the way a date is said: "първи април", "петнадесети май".
// The masculine form, agreeing with "ден". Days 1 to 19 have words of their own; from 20 on
// a day is its ten, said as a number, and then its unit as an ordinal: "двадесет и първи".
inline constexpr std::array<std::string_view, 19> ordinalDays{
    "първи",        "втори",          "трети",         "четвърти",     "пети",
    "шести",        "седми",          "осми",          "девети",       "десети",
    "единадесети",  "дванадесети",    "тринадесети",   "четиринадесети", "петнадесети",
    "шестнадесети", "седемнадесети",  "осемнадесети",  "деветнадесети"};
struct Ten {
    int value;
    std::string_view number;  // "двадесет", before "и" and the unit's ordinal
    std::string_view ordinal; // "двадесети", the ten alone
};
inline constexpr std::array<Ten, 2> ordinalTens{{{20, "двадесет", "двадесети"}, {30, "тридесет", "тридесети"}}};
// The words reach every day of the longest month, and each ten follows the one before.
static_assert(static_cast<int>(ordinalDays.size()) + 1 == ordinalTens.front().value &&
              ordinalTens.back().value == ordinalTens.front().value + 10 &&
              ordinalTens.back().value + static_cast<int>(ordinalDays.size()) >= longestMonth);

// What the window calls its plant list and its text box.
inline constexpr std::string_view plantListName = "Растения";
inline constexpr std::string_view informationTextName = "Сенна хрема и проектът";

// What the web edition says of itself to a search engine, which shows about 155 characters of
// a description, and to a phone's home screen, where a launcher shows about twelve characters
// under the icon before it cuts a name short.
inline constexpr std::string_view pageDescription =
    "Поленов календар за хора със сенна хрема: кога и колко силно са активни полените на десет "
    "растения, по половини на месеца. Работи и без връзка с интернет.";
inline constexpr std::string_view shortAppName = "Полени";
// What the page says where it cannot keep itself for use offline: browsers run its offline
// worker only on a secure page, which a host other than the visitor's machine gives over HTTPS.
inline constexpr std::string_view onlineOnlyNote =
    "Страницата не е отворена през HTTPS, затова няма да работи без връзка с интернет.";
inline constexpr std::size_t homeScreenCharacters = 12;
inline constexpr std::size_t searchResultCharacters = 160;
[[nodiscard]] constexpr std::size_t characterCount(std::string_view utf8) noexcept
{
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    return count;
}
static_assert(characterCount(shortAppName) <= homeScreenCharacters && characterCount("Дъб") == 3);
static_assert(characterCount(pageDescription) <= searchResultCharacters);

// "април" for month 3; empty outside the year.
[[nodiscard]] std::string monthName(int month);

// Words that stand alone as a line, as every line under the window does, start with a
// capital: "Април".
[[nodiscard]] std::string asLine(std::string_view words);

// "първа половина на април".
[[nodiscard]] std::string periodHalfName(int period);

// A level in lower case, as it stands inside a phrase: "слабо", "умерено", "силно", or
// "няма активност" for a level with no colour.
[[nodiscard]] std::string levelWord(int level);

// A day of a month: "18", or spoken "осемнадесети"; empty outside 1 to 31.
[[nodiscard]] std::string dayWords(int day, const Form &form);

// A plant's name as an item of a list: "Дъб"; "„Щир, лобода“", or spoken "Щир лобода".
[[nodiscard]] std::string listItem(std::string_view name, const Form &form);

// Plants' names as one list: "Брезови, „Щир, лобода“, Ясен"; spoken "Брезови, Щир лобода и Ясен".
[[nodiscard]] std::string namesList(const std::vector<std::string_view> &names, const Form &form);

// A span: "16–30 юни", "16 май – 31 юли", "16–28/29 февруари"; spoken "от шестнадесети до
// тридесети юни", "от шестнадесети май до тридесет и първи юли", "от шестнадесети февруари до
// края на месеца", "през целия април". Empty for a span outside the year.
[[nodiscard]] std::string spanWords(const Span &span, const Form &form);

// The dates of a half-month: "1–15 април"; "от първи до петнадесети април".
[[nodiscard]] std::string periodDates(int period, const Form &form);

// A cell's dates, and ", днес" after them for today's; empty for a half-month outside the year.
[[nodiscard]] std::string cellDates(int period, bool today, const Form &form);

// A cell: its dates, whether it is today's, and with a plant selected the plant and its
// level: "16–30 април, днес: Дъб – силно"; "от шестнадесети до тридесети април, днес, Дъб, силно".
[[nodiscard]] std::string cellWords(int period, int row, bool today, const Form &form);

// The plants of one level in a half-month.
struct LevelPlants {
    int level = 0;
    std::vector<std::string_view> plants;
};

// A half-month header, the levels as given (strongest first):
// "16–31 май: силно – Житни; умерено – Копривови, Липа, „Щир, лобода“" or "От шестнадесети до
// тридесет и първи май. Силна активност при Житни. Умерена активност при Копривови, Липа и
// Щир лобода."; with no level "1–15 януари: няма активни растения".
[[nodiscard]] std::string periodPlantsWords(int period, const std::vector<LevelPlants> &levels, const Form &form);

// A plant's season, its peak and today's level: "Липа: сезон 16 май – 31 юли, пик 1–15 юни;
// днес: силно"; "Сезон от шестнадесети май до тридесет и първи юли, пик от първи до
// петнадесети юни, днес силна активност.". No spans: a plant without a season.
[[nodiscard]] std::string seasonWords(std::string_view plant, const std::vector<Span> &season,
                                      const std::vector<Span> &peak, std::optional<int> todayLevel,
                                      const Form &form);

// Today's mark: "Днес е 18 декември – втората половина на месеца."; spoken "Днес е
// осемнадесети декември, втората половина на месеца.". Empty for a date that does not exist.
[[nodiscard]] std::string todayWords(const Date &date, const Form &form);

} // namespace pollen
