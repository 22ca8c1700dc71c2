#pragma once

// Words for what the strip shows, for those who cannot see its colours: tooltips and the
// names a screen reader announces.

#include "pollen_table.hpp"

#include <array>
#include <string>
#include <string_view>

namespace pollen {

inline constexpr std::array<std::string_view, monthCount> monthNames{
    "януари", "февруари", "март", "април", "май", "юни",
    "юли", "август", "септември", "октомври", "ноември", "декември"};

// "април" for month 3; empty outside the year.
[[nodiscard]] std::string monthName(int month);

// "1–15 април", "16–30 април"; February's second half "16–28/29 февруари".
[[nodiscard]] std::string periodDates(int period);

// "първа половина на април".
[[nodiscard]] std::string periodHalfName(int period);

// The legend's word for a level text: "Слабо", "Умерено", "Силно", or "няма активност".
[[nodiscard]] std::string_view activityWord(std::string_view levelText) noexcept;

// The month of a half-month: "април" for periods 6 and 7.
[[nodiscard]] std::string monthOf(int period);

// The last day of a half-month as written: "15", "30", and "28/29" for February's second half.
[[nodiscard]] std::string lastDayText(int period);

// The legend's word for a level: "Слабо", "Умерено", "Силно", or "няма активност".
[[nodiscard]] std::string_view levelWord(int level) noexcept;

// What a cell says: its dates, and with a plant selected the plant and its level:
// "1–15 април" or "1–15 април: Дъб – Умерено".
[[nodiscard]] std::string cellName(int period, int row);

// The same as a voice reads it well, with words for the dash, the colon and the slash, which
// screen readers would name aloud: "от 1 до 15 април", "от 16 февруари до края на месеца".
[[nodiscard]] std::string periodDatesSpoken(int period);

// A level in words for a voice: "слабо", "умерено", "силно", or "няма активност".
[[nodiscard]] std::string_view spokenLevel(int level) noexcept;

// What a cell says to a screen reader: "от 1 до 15 април", or with a plant
// "от 1 до 15 април, Дъб, умерено".
[[nodiscard]] std::string cellSpokenName(int period, int row);

} // namespace pollen
