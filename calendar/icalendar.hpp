#pragma once

// A plant's year as an iCalendar file (RFC 5545), for the user's own calendar to remind them
// before the season starts: one all-day event a year for each run of the season and of the
// peak, an alarm a week before each run of the season. Both front ends hand out these files
// as they stand; the file names are plain Latin letters, so that no host, archive or file
// system has to agree on how Cyrillic is encoded.

#include "dates.hpp"
#include "pollen_table.hpp"
#include "words.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pollen {

// What the page's link and the desktop's menu say: the action named as a noun, as Bulgarian
// menus do. The desktop's item opens a save dialog first, hence its dots.
inline constexpr std::string_view addToCalendarLink = "Добавяне в календара";
inline constexpr std::string_view addToCalendarAction = "Добавяне в календара…";

// A moment in UTC, to the second.
struct Moment {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Bulgarian in Latin letters by the official transliteration (the Streamlined System, in law
// since 2009): "Щир, лобода" → "shtir-loboda". Anything else than a letter or digit becomes one
// hyphen.
struct Transliteration {
    std::string_view cyrillic; // lower-case letters, UTF-8
    std::string_view latin;
};
inline constexpr std::array<Transliteration, 30> bulgarianLatin{{
    {"а", "a"}, {"б", "b"}, {"в", "v"},  {"г", "g"},   {"д", "d"},  {"е", "e"},  {"ж", "zh"}, {"з", "z"},
    {"и", "i"}, {"й", "y"}, {"к", "k"},  {"л", "l"},   {"м", "m"},  {"н", "n"},  {"о", "o"},  {"п", "p"},
    {"р", "r"}, {"с", "s"}, {"т", "t"},  {"у", "u"},   {"ф", "f"},  {"х", "h"},  {"ц", "ts"}, {"ч", "ch"},
    {"ш", "sh"}, {"щ", "sht"}, {"ъ", "a"}, {"ь", "y"}, {"ю", "yu"}, {"я", "ya"},
}};
// The law's one exception: at the end of a word, "ия" is "ia" (София → Sofia).
inline constexpr std::array<Transliteration, 1> bulgarianLatinWordEnds{{{"ия", "ia"}}};

namespace detail {
// The lower-case code point of the two-byte Cyrillic letter at `at`, or 0 where none starts.
[[nodiscard]] constexpr unsigned cyrillicAt(std::string_view text, std::size_t at) noexcept
{
    if (at + 1 >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if ((lead != 0xD0 && lead != 0xD1) || (next & 0xC0U) != 0x80U)
        return 0;
    const unsigned point = ((lead & 0x1FU) << 6U) | (next & 0x3FU);
    return point >= 0x410U && point <= 0x42FU ? point + 0x20U : point;
}
[[nodiscard]] constexpr bool asciiLetterOrDigit(unsigned char byte) noexcept
{
    return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z');
}
// Whether a word goes on at `at`: a letter or digit stands there (any byte outside ASCII is
// taken for a letter, which the transliteration then takes or refuses).
[[nodiscard]] constexpr bool wordGoesOn(std::string_view text, std::size_t at) noexcept
{
    if (at >= text.size())
        return false;
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte >= 0x80 || asciiLetterOrDigit(byte);
}
// The octets of `text` from `at` that spell `letters`, letter by letter and in either case, and
// end a word there; 0 where they do not.
[[nodiscard]] constexpr std::size_t wordEndAt(std::string_view text, std::size_t at, std::string_view letters) noexcept
{
    std::size_t end = at;
    for (std::size_t k = 0; k < letters.size(); k += 2, end += 2)
        if (cyrillicAt(text, end) == 0 || cyrillicAt(text, end) != cyrillicAt(letters, k))
            return 0;
    return wordGoesOn(text, end) ? 0 : end - at;
}
[[nodiscard]] constexpr bool wordEndsAreLetters() noexcept
{
    for (const Transliteration &ending : bulgarianLatinWordEnds) {
        if (ending.cyrillic.empty() || ending.cyrillic.size() % 2 != 0)
            return false;
        for (std::size_t k = 0; k < ending.cyrillic.size(); k += 2) {
            bool known = false;
            for (const Transliteration &letter : bulgarianLatin)
                known = known || cyrillicAt(letter.cyrillic, 0) == cyrillicAt(ending.cyrillic, k);
            if (!known || cyrillicAt(ending.cyrillic, k) == 0)
                return false;
        }
    }
    return true;
}
} // namespace detail
static_assert(detail::wordEndsAreLetters());

// A name in Latin letters, or `ok` false where it holds a letter the tables above lack.
struct Stem {
    std::array<char, 48> text{};
    std::size_t size = 0;
    bool ok = true;
    [[nodiscard]] constexpr std::string_view view() const noexcept { return {text.data(), size}; }
};
[[nodiscard]] constexpr Stem transliterated(std::string_view name) noexcept
{
    Stem stem;
    bool gap = false;
    const auto put = [&stem, &gap](std::string_view latin) {
        if (gap && stem.size > 0 && stem.size < stem.text.size())
            stem.text[stem.size++] = '-';
        gap = false;
        for (const char c : latin) {
            if (stem.size == stem.text.size()) {
                stem.ok = false;
                return;
            }
            stem.text[stem.size++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    };
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (detail::asciiLetterOrDigit(byte)) {
            put(std::string_view(&name[i], 1));
            ++i;
            continue;
        }
        if (byte < 0x80) {
            gap = true;
            ++i;
            continue;
        }
        std::size_t taken = 0;
        for (const Transliteration &ending : bulgarianLatinWordEnds) {
            taken = detail::wordEndAt(name, i, ending.cyrillic);
            if (taken > 0) {
                put(ending.latin);
                break;
            }
        }
        // Else a two-byte letter of the Cyrillic block, upper case folded to lower.
        const unsigned point = detail::cyrillicAt(name, i);
        for (std::size_t k = 0; taken == 0 && point != 0 && k < bulgarianLatin.size(); ++k) {
            if (detail::cyrillicAt(bulgarianLatin[k].cyrillic, 0) == point) {
                put(bulgarianLatin[k].latin);
                taken = 2;
            }
        }
        if (taken == 0) {
            stem.ok = false;
            return stem;
        }
        i += taken;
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
              transliterated("Ясен").view() == "yasen" && !transliterated("Ǆ").ok && !transliterated("\xD0" "A").ok);
// "ия" ends a word before anything but a letter or digit, and only there; in either case.
static_assert(transliterated("Амброзия").view() == "ambrozia" && transliterated("София").view() == "sofia" &&
              transliterated("СОФИЯ").view() == "sofia" && transliterated("Ия, Дъб").view() == "ia-dab" &&
              transliterated("Биян").view() == "biyan" && transliterated("ия2").view() == "iya2" &&
              transliterated("Мая").view() == "maya" && transliterated("и я").view() == "i-ya");

// The page's link to a plant's file, with the plant it is for: "Добавяне на сезона на Дъб в
// календара", as a screen reader says it, or for the eye („Щир, лобода“ quoted).
[[nodiscard]] std::string addToCalendarName(int row, const Form &form = spoken);

// "dab" for "Дъб".
[[nodiscard]] std::string plantFileStem(int row);
// "dab.ics"; empty for a row that is no plant.
[[nodiscard]] std::string plantCalendarFileName(int row);

// The whole file, CRLF line ends, lines folded at 75 octets; empty for a row that is no plant.
// `stamp` is when the file was made (its DTSTAMP), and its year the first the events recur in.
[[nodiscard]] std::string plantCalendar(int row, const Moment &stamp);

// One file for a set of plants, the user's own: each plant's events exactly as its own file
// has them, UIDs and all, so that a calendar that imports both holds each event once. Its
// name is the same whatever the set holds (the set is in the file), the title's in Latin.
inline constexpr std::string_view myPlantsTitle = "Моите растения";
inline constexpr std::string_view plantsCalendarFileName = "moite-rastenia.ics";
static_assert(plantsCalendarFileName.ends_with(".ics") &&
              plantsCalendarFileName.substr(0, plantsCalendarFileName.size() - 4) == transliterated(myPlantsTitle).view());
[[nodiscard]] constexpr bool plantsCalendarIsNoPlantsFile() noexcept
{
    for (int row = 0; row < plantCount; ++row)
        if (transliterated(plantName(row)).view() == transliterated(myPlantsTitle).view())
            return false;
    return true;
}
static_assert(plantsCalendarIsNoPlantsFile());
// `rows` ascending, none twice; empty for an empty set, or one that is not so or holds a row
// that is no plant.
[[nodiscard]] std::string plantsCalendar(const std::vector<int> &rows, const Moment &stamp);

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
// a UTF-8 character; std::invalid_argument for a line that is not UTF-8.
[[nodiscard]] std::string foldedLine(std::string_view line);
inline constexpr std::size_t maxLineOctets = 75;

} // namespace pollen
