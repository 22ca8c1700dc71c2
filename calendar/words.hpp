#pragma once

// Every phrase the calendar composes, for those who cannot see its colours: written for the
// eye (tooltips) and spoken for a voice (the names and descriptions a screen reader reads).
// One builder makes both; a `Form` gives it each form's separators and words. A spoken form
// holds only letters, digits, spaces, commas and full stops, because a Bulgarian voice reads
// every other mark aloud ("тире", "двоеточие", …).

#include "dates.hpp"
#include "pollen_table.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pollen {

struct Form {
    // A span of days: "16–30 юни", "16 май – 31 юли"; or "от 16 до 30 юни", "от 16 май до 31 юли".
    std::string_view from;
    std::string_view toInMonth;
    std::string_view toOtherMonth;
    // February's last day, which depends on the year ("16–28/29 февруари"); empty to say its
    // end in words instead ("от 16 февруари до края на месеца").
    std::string_view februaryLastDay;
    // A span of both halves of one month said as the month: "през целия април".
    bool saysWholeMonth = false;
    // Between the items of a list, and before its last.
    std::string_view nameSeparator;
    std::string_view lastNameSeparator;
    // A cell: "16–30 април, днес: Дъб – силно"; "от 16 до 30 април, днес, Дъб, силно".
    std::string_view cellPlant;
    std::string_view plantLevel;
    // A half-month header: its dates, then the plants of each level.
    std::string_view headerDates;
    std::string_view levelPlants;
    std::string_view levelSeparator;
    // A season: named with its plant ("Липа: сезон …"), or told after the plant's name.
    bool namesPlant = false;
    std::string_view today;
    // Phrases stand as sentences: a capital first, a full stop last.
    bool sentences = false;
};

inline constexpr Form written{
    .from = "",
    .toInMonth = "–",
    .toOtherMonth = " – ",
    .februaryLastDay = "28/29",
    .saysWholeMonth = false,
    .nameSeparator = ", ",
    .lastNameSeparator = ", ",
    .cellPlant = ": ",
    .plantLevel = " – ",
    .headerDates = ": ",
    .levelPlants = " – ",
    .levelSeparator = "; ",
    .namesPlant = true,
    .today = "; днес: ",
    .sentences = false,
};

inline constexpr Form spoken{
    .from = "от ",
    .toInMonth = " до ",
    .toOtherMonth = " до ",
    .februaryLastDay = "",
    .saysWholeMonth = true,
    .nameSeparator = ", ",
    .lastNameSeparator = " и ",
    .cellPlant = ", ",
    .plantLevel = ", ",
    .headerDates = ". ",
    .levelPlants = " при ",
    .levelSeparator = " ",
    .namesPlant = false,
    .today = ", днес ",
    .sentences = true,
};

inline constexpr std::array<std::string_view, monthCount> monthNames{
    "януари", "февруари", "март", "април", "май", "юни",
    "юли", "август", "септември", "октомври", "ноември", "декември"};

// What the window calls its plant list and its text box.
inline constexpr std::string_view plantListName = "Растения";
inline constexpr std::string_view informationTextName = "Сенна хрема и проектът";

// "април" for month 3; empty outside the year.
[[nodiscard]] std::string monthName(int month);

// "първа половина на април".
[[nodiscard]] std::string periodHalfName(int period);

// A level in lower case, as it stands inside a phrase: "слабо", "умерено", "силно", or
// "няма активност" for a level with no colour.
[[nodiscard]] std::string levelWord(int level);

// A span: "16–30 юни", "16 май – 31 юли", "16–28/29 февруари"; spoken "от 16 до 30 юни",
// "от 16 май до 31 юли", "от 16 февруари до края на месеца", "през целия април". Empty for
// a span outside the year.
[[nodiscard]] std::string spanWords(const Span &span, const Form &form);

// The dates of a half-month: "1–15 април"; "от 1 до 15 април".
[[nodiscard]] std::string periodDates(int period, const Form &form);

// A cell: its dates, whether it is today's, and with a plant selected the plant and its
// level: "16–30 април, днес: Дъб – силно"; "от 16 до 30 април, днес, Дъб, силно".
[[nodiscard]] std::string cellWords(int period, int row, bool today, const Form &form);

// The plants of one level in a half-month.
struct LevelPlants {
    int level = 0;
    std::vector<std::string_view> plants;
};

// A half-month header, the levels as given (strongest first):
// "16–31 май: силно – Житни; умерено – Копривови, Липа" or
// "от 16 до 31 май. Силно при Житни. Умерено при Копривови и Липа.";
// with no level "1–15 януари: няма активни растения".
[[nodiscard]] std::string periodPlantsWords(int period, const std::vector<LevelPlants> &levels, const Form &form);

// A plant's season, its peak and today's level: "Липа: сезон 16 май – 31 юли, пик 1–15 юни;
// днес: няма активност"; "Сезон от 16 май до 31 юли, пик от 1 до 15 юни, днес няма
// активност.". No spans: a plant without a season.
[[nodiscard]] std::string seasonWords(std::string_view plant, const std::vector<Span> &season,
                                      const std::vector<Span> &peak, std::optional<int> todayLevel,
                                      const Form &form);

// Today's mark, written and spoken alike: "Днес е 18 декември, втората половина на месеца."
[[nodiscard]] std::string todayWords(const Date &date);

} // namespace pollen
