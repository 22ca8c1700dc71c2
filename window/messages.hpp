#pragma once

// What the program says in a terminal: --help, a usage error, and why it could not start. In
// Bulgarian under a Bulgarian locale, in English otherwise; each language is one table of the
// same texts, with %1, %2, … where the command line's own words go, and one piece of code
// composes either.

#include <array>
#include <string_view>

namespace pollen {

struct Messages {
    std::string_view usage;       // %1 the program
    std::string_view description; // %1 the path of Qt's Bulgarian translation
    std::string_view optionsHeading;
    std::string_view helpOption;
    std::string_view versionOption;
    // A usage error: %1 the program, %2 what is wrong.
    std::string_view usageError;
    // Each with the command line's words as the user typed them, dashes and all.
    std::string_view unknownOption;      // %1 the argument
    std::string_view unexpectedArgument; // %1 the argument
    std::string_view missingValue;       // %1 the option
    std::string_view unexpectedValue;    // %1 the option, written before its "="
    // %1 the option's name, %2 its value, %3 the argument as written.
    std::string_view valueAfterEquals;
    // Starting with no window system: %1 and %2 DISPLAY and WAYLAND_DISPLAY, each as notSet
    // or as setTo gives it.
    std::string_view noDisplay;
    std::string_view notSet;
    std::string_view setTo; // %1 the variable's value
    std::string_view noWindowSystem; // %1 Qt's own words
};

inline constexpr Messages englishMessages{
    .usage = "Usage: %1 [options]",
    .description =
        "A pollen calendar for people with hay fever, in Bulgarian. Pick one of ten plants in\n"
        "the window, and a strip of 24 half-month cells shows when its pollen is in the air\n"
        "and how strongly; the plant list's context menu saves a plant's seasons as an\n"
        "iCalendar file. Its content is built in. Of its own it reads one file, Qt's\n"
        "Bulgarian translation, where installed:\n"
        "  %1\n"
        "(Qt reads its own and the desktop's settings as in any Qt program). The program\n"
        "writes the calendar files the user saves, and the PDF file of a print to a file:\n"
        "Ctrl+P, or \"Печат на всички растения…\" in the plant list's context menu, opens\n"
        "a print preview of every plant, from which Qt's print dialog prints on a printer\n"
        "or into a PDF file.\n"
        "Qt's save dialog notes the folders it was in and its layout in QtProject.conf in\n"
        "~/.config, as in any Qt program. The program takes no file or other argument: only\n"
        "the options below, and Qt's standard options as in any Qt program (-style NAME,\n"
        "-platform NAME, -reverse, ...), whose value follows as the next argument;\n"
        "-style=NAME and -stylesheet=FILE work too.",
    .optionsHeading = "Options:",
    .helpOption = "Show this help and exit.",
    .versionOption = "Show the version and exit.",
    .usageError = "%1: %2; see '%1 --help'",
    .unknownOption = "unknown option '%1'",
    .unexpectedArgument = "unexpected argument '%1'",
    .missingValue = "missing value after '%1'",
    .unexpectedValue = "option '%1' takes no value",
    .valueAfterEquals = "Qt takes the value of -%1 as the next argument: '-%1 %2', not '%3'",
    .noDisplay = "cannot open a display (DISPLAY %1, WAYLAND_DISPLAY %2); run it from a graphical desktop session",
    .notSet = "not set",
    .setTo = "%1",
    .noWindowSystem = "cannot reach the window system: %1",
};

inline constexpr Messages bulgarianMessages{
    .usage = "Употреба: %1 [опции]",
    .description =
        "Поленов календар за хора със сенна хрема, на български. Изберете едно от десетте\n"
        "растения в прозореца и лентата от 24 клетки, по две за всеки месец, ще покаже кога\n"
        "полените му са във въздуха и в каква степен; контекстното меню на списъка записва\n"
        "сезоните на растението като файл iCalendar. Съдържанието е вградено. Самата програма\n"
        "чете само един файл, българския превод на Qt, ако е инсталиран:\n"
        "  %1\n"
        "(Qt чете своите настройки и тези на работната среда, както във всяка програма на Qt).\n"
        "Програмата записва файловете с календар, които потребителят запази, и файла PDF\n"
        "при печат във файл: Ctrl+P или „Печат на всички растения…“ в контекстното меню на\n"
        "списъка отваря преглед преди печат на всички растения, откъдето диалогът за печат\n"
        "на Qt печата на принтер или във файл PDF. Диалогът за запис на Qt отбелязва\n"
        "папките, в които е бил, и подредбата си в QtProject.conf в ~/.config, както във\n"
        "всяка програма на Qt.\n"
        "Програмата не приема файлове или други аргументи: само опциите по-долу и\n"
        "стандартните опции на Qt, както във всяка програма на Qt (-style ИМЕ, -platform ИМЕ,\n"
        "-reverse, ...), чиято стойност се дава като следващ аргумент; -style=ИМЕ и\n"
        "-stylesheet=ФАЙЛ също се приемат.",
    .optionsHeading = "Опции:",
    .helpOption = "Извежда тази помощ и приключва.",
    .versionOption = "Извежда версията и приключва.",
    .usageError = "%1: %2; вижте „%1 --help“",
    .unknownOption = "непозната опция „%1“",
    .unexpectedArgument = "неочакван аргумент „%1“",
    .missingValue = "липсва стойност след „%1“",
    .unexpectedValue = "опцията „%1“ не приема стойност",
    .valueAfterEquals = "Qt чете стойността на -%1 като следващ аргумент: „-%1 %2“, а не „%3“",
    .noDisplay = "не може да се отвори дисплей (променливата DISPLAY %1, променливата WAYLAND_DISPLAY %2); "
                 "стартирайте програмата от графична работна среда",
    .notSet = "не е зададена",
    .setTo = "е „%1“",
    .noWindowSystem = "няма връзка с графичната система: %1",
};

// Every text of a table, so that the two languages can be held against each other.
inline constexpr std::array messageFields{
    &Messages::usage,           &Messages::description,      &Messages::optionsHeading, &Messages::helpOption,
    &Messages::versionOption,   &Messages::usageError,       &Messages::unknownOption,  &Messages::unexpectedArgument,
    &Messages::missingValue,    &Messages::unexpectedValue,  &Messages::valueAfterEquals, &Messages::noDisplay,
    &Messages::notSet,          &Messages::setTo,            &Messages::noWindowSystem,
};
static_assert(sizeof(Messages) == messageFields.size() * sizeof(std::string_view), "a text missing from the list");

namespace detail {
constexpr int timesIn(std::string_view text, std::string_view part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
// Both languages give each text the same words of the command line, as often.
constexpr bool samePlaceholders(const Messages &a, const Messages &b)
{
    for (const auto field : messageFields)
        for (const std::string_view mark : {"%1", "%2", "%3"})
            if (a.*field == std::string_view() || b.*field == std::string_view() ||
                timesIn(a.*field, mark) != timesIn(b.*field, mark))
                return false;
    return true;
}
} // namespace detail
static_assert(detail::samePlaceholders(englishMessages, bulgarianMessages));

// The language of messages as POSIX decides it: the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty; Bulgarian when it starts with "bg", English otherwise. Null for unset.
[[nodiscard]] const Messages &messagesFor(const char *lcAll, const char *lcMessages, const char *lang) noexcept;
// The same, read from the environment.
[[nodiscard]] const Messages &messages() noexcept;

} // namespace pollen
