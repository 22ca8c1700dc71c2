#pragma once

// A plant's year as an iCalendar file (RFC 5545), for the user's own calendar to remind them
// before the season starts: one all-day event a year for each run of the season and of the
// peak, an alarm a week before each run of the season. Both front ends hand out these files
// as they stand; the file names are plain Latin letters, so that no host, archive or file
// system has to agree on how Cyrillic is encoded.

#include "dates.hpp"
#include "pollen_table.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pollen {

// What the page's link and the desktop's menu say. The desktop's item names its action as a
// noun, as Bulgarian menus do, and opens a save dialog first, hence its dots.
inline constexpr std::string_view addToCalendarLink = "Добави в календара";
inline constexpr std::string_view addToCalendarAction = "Добавяне в календара…";

// A moment in UTC, to the second.
struct Moment {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Bulgarian in Latin letters by the official transliteration (the Streamlined System):
// "Щир, лобода" → "shtir-loboda". Anything else than a letter or digit becomes one hyphen.
struct Transliteration {
    std::string_view cyrillic; // one lower-case letter, UTF-8
    std::string_view latin;
};
inline constexpr std::array<Transliteration, 30> bulgarianLatin{{
    {"а", "a"}, {"б", "b"}, {"в", "v"},  {"г", "g"},   {"д", "d"},  {"е", "e"},  {"ж", "zh"}, {"з", "z"},
    {"и", "i"}, {"й", "y"}, {"к", "k"},  {"л", "l"},   {"м", "m"},  {"н", "n"},  {"о", "o"},  {"п", "p"},
    {"р", "r"}, {"с", "s"}, {"т", "t"},  {"у", "u"},   {"ф", "f"},  {"х", "h"},  {"ц", "ts"}, {"ч", "ch"},
    {"ш", "sh"}, {"щ", "sht"}, {"ъ", "a"}, {"ь", "y"}, {"ю", "yu"}, {"я", "ya"},
}};

// A name in Latin letters, or `ok` false where it holds a letter the table above lacks.
struct Stem {
    std::array<char, 48> text{};
    std::size_t size = 0;
    bool ok = true;
    [[nodiscard]] constexpr std::string_view view() const noexcept { return {text.data(), size}; }
};
[[nodiscard]] constexpr Stem transliterated(std::string_view name) noexcept
{
    Stem stem;
    const auto put = [&stem](std::string_view latin) {
        for (const char c : latin) {
            if (stem.size == stem.text.size()) {
                stem.ok = false;
                return;
            }
            stem.text[stem.size++] = c;
        }
    };
    bool gap = false;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')) {
            if (gap && stem.size > 0)
                put("-");
            gap = false;
            put(std::string_view(&name[i], 1));
            if (byte >= 'A' && byte <= 'Z')
                stem.text[stem.size - 1] = static_cast<char>(byte - 'A' + 'a');
            ++i;
            continue;
        }
        if (byte < 0x80) {
            gap = true;
            ++i;
            continue;
        }
        // A two-byte letter of the Cyrillic block, upper case folded to lower.
        if (i + 1 >= name.size() || (byte != 0xD0 && byte != 0xD1)) {
            stem.ok = false;
            return stem;
        }
        unsigned point = ((byte & 0x1FU) << 6U) | (static_cast<unsigned char>(name[i + 1]) & 0x3FU);
        if (point >= 0x410U && point <= 0x42FU)
            point += 0x20U;
        bool found = false;
        for (const Transliteration &letter : bulgarianLatin) {
            const auto lead = static_cast<unsigned char>(letter.cyrillic[0]);
            const unsigned entry = ((lead & 0x1FU) << 6U) | (static_cast<unsigned char>(letter.cyrillic[1]) & 0x3FU);
            if (entry == point) {
                if (gap && stem.size > 0)
                    put("-");
                gap = false;
                put(letter.latin);
                found = true;
                break;
            }
        }
        if (!found) {
            stem.ok = false;
            return stem;
        }
        i += 2;
    }
    stem.ok = stem.ok && stem.size > 0;
    return stem;
}
[[nodiscard]] constexpr bool stemsNameEveryPlantApart() noexcept
{
    for (int a = 0; a < plantCount; ++a) {
        if (!transliterated(plantName(a)).ok)
            return false;
        for (int b = 0; b < a; ++b)
            if (transliterated(plantName(a)).view() == transliterated(plantName(b)).view())
                return false;
    }
    return true;
}
static_assert(stemsNameEveryPlantApart());
static_assert(transliterated("Щир, лобода").view() == "shtir-loboda" && transliterated("Дъб").view() == "dab" &&
              transliterated("Ясен").view() == "yasen" && !transliterated("Ǆ").ok);

// The page's link as a screen reader names it, with the plant it is for:
// "Добави в календара сезона на Дъб".
[[nodiscard]] std::string addToCalendarName(int row);

// "dab" for "Дъб".
[[nodiscard]] std::string plantFileStem(int row);
// "dab.ics"; empty for a row that is no plant.
[[nodiscard]] std::string plantCalendarFileName(int row);

// The whole file, CRLF line ends, lines folded at 75 octets; empty for a row that is no plant.
// `stamp` is when the file was made (its DTSTAMP), and its year the first the events recur in.
[[nodiscard]] std::string plantCalendar(int row, const Moment &stamp);

// One event of a plant's file, before it is written out.
struct CalendarEvent {
    std::string uid;
    std::string summary;
    std::string description;
    Date first;
    Date end; // the day after the last, as an all-day event's DTEND is
    // Every year; February's 29th only in the years that have one.
    bool leapDayOnly = false;
    std::string reminder; // empty: no alarm
    bool operator==(const CalendarEvent &) const = default;
};
// A run of half-months that takes in the end of February lasts a day longer in a leap year,
// while a recurring event lasts as long every year. So such a run is written as up to three
// events: to 28 February, 29 February in leap years only, and from 1 March.
[[nodiscard]] std::vector<CalendarEvent> plantEvents(int row, int firstYear);

// RFC 5545's pieces, on their own for their tests.
[[nodiscard]] std::string escapedText(std::string_view text);
// One content line, CRLF at its end and after every 75 octets at most (a fold), never within
// a UTF-8 character.
[[nodiscard]] std::string foldedLine(std::string_view line);
inline constexpr std::size_t maxLineOctets = 75;

} // namespace pollen
