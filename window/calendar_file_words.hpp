#pragma once

// What the window says while it saves a plant's calendar file: the save dialog's title, the
// files it offers and the suffix a name typed without one is given, and the warning when the
// file could not be written.

#include <string_view>

namespace pollen {

// %1 the plant's name.
inline constexpr std::string_view saveCalendarTitle = "Запис на календара за „%1“";
inline constexpr std::string_view calendarFileFilter = "Файлове iCalendar (*.ics)";
inline constexpr std::string_view calendarFileSuffix = "ics";
// %1 the file as the user chose it, %2 why it could not be written, in the system's words.
inline constexpr std::string_view calendarNotSaved = "Календарът не можа да бъде записан в „%1“: %2";

static_assert(calendarFileFilter.ends_with("(*.ics)") && calendarFileFilter.find(calendarFileSuffix) != std::string_view::npos,
              "the dialog offers the files the suffix names");

} // namespace pollen
