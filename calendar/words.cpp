/*
 * Composes the calendar's phrases from small pieces: day and month words build a span, spans build
 * the dates of cells, headers and seasons, and levels and plant names are added around them. The
 * Form passed down supplies separators and switches, so the same path yields both the written note
 * and the spoken sentence. Text is UTF-8 throughout. An index outside the year gives an empty
 * string, which the callers here test before adding anything to it.
 */
#include "words.hpp"

#include "period_painter.hpp"

namespace pollen {

namespace {

constexpr std::string_view noActivity = "няма активност";
// A level as the subject of a sentence, agreeing with "активност", not with any plant.
struct Activity {
    int level;
    std::string_view words;
};
constexpr std::array<Activity, levelCount> activities{{
    {weakActivity, "слаба активност"},
    {moderateActivity, "умерена активност"},
    {strongActivity, "силна активност"},
}};
// Keeps both tables on the same levels. A coloured level absent from `activities` would fall
// through to levelWord and put "силно" where a sentence needs "силна активност".
static_assert(activities[0].level == legend[0].level && activities[1].level == legend[1].level &&
              activities[2].level == legend[2].level);
constexpr std::string_view ordinalAnd = " и ";
constexpr std::string_view todayIs = "Днес е ";
constexpr std::string_view ofThisMonth = " половина на месеца.";
constexpr std::string_view noPlants = "няма активни растения";
constexpr std::string_view noSeason = "без активност през годината";
constexpr std::string_view seasonWord = "сезон ";
constexpr std::string_view peakWord = ", пик ";
constexpr std::string_view endOf = "края на ";
constexpr std::string_view endOfThisMonth = "края на месеца";
constexpr std::string_view wholeMonth = "през целия ";
// Indexed by period % periodsPerMonth, so an even period is a first half.
constexpr std::array<std::string_view, periodsPerMonth> halves{"първа", "втора"};
constexpr std::string_view halfOf = " половина на ";
// Joined to a half without a space: "втора" + "та" makes "втората".
constexpr std::string_view definiteArticle = "та";

// The first letter of a Cyrillic (or Latin) word in the other case. The words here are
// UTF-8; А to Я are U+0410 to U+042F, а to я U+0430 to U+044F.
std::string withInitial(std::string_view word, bool capital)
{
    std::string text(word);
    if (text.empty())
        return text;
    // Plain char may be signed, and then bytes from 0x80 up would compare as negative numbers.
    auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto set = [&text](std::size_t i, unsigned value) { text[i] = static_cast<char>(value); };
    if (byte(0) < 0x80) {
        if (capital && byte(0) >= 'a' && byte(0) <= 'z')
            set(0, byte(0) - 0x20U);
        else if (!capital && byte(0) >= 'A' && byte(0) <= 'Z')
            set(0, byte(0) + 0x20U);
        return text;
    }
    // A lone lead byte has no second byte to read.
    if (text.size() < 2)
        return text;
    const unsigned lead = byte(0);
    const unsigned next = byte(1);
    // The small letters straddle two lead bytes: а to п are D0 B0 to D0 BF, р to я are D1 80 to D1
    // 8F, while all capitals А to Я sit under D0. So "с", D1 81, becomes "С", D0 A1: the lead
    // changes and the second byte goes up by 0x20. Any other character, such as an opening quote,
    // is left as it is.
    if (capital && lead == 0xD0 && next >= 0xB0 && next <= 0xBF) {
        set(1, next - 0x20U);
    } else if (capital && lead == 0xD1 && next >= 0x80 && next <= 0x8F) {
        set(0, 0xD0);
        set(1, next + 0x20U);
    } else if (!capital && lead == 0xD0 && next >= 0x90 && next <= 0x9F) {
        set(1, next + 0x20U);
    } else if (!capital && lead == 0xD0 && next >= 0xA0 && next <= 0xAF) {
        set(0, 0xD1);
        set(1, next - 0x20U);
    }
    return text;
}

// A phrase as the form has it: as it stands, or as a sentence.
std::string phrase(std::string_view text, const Form &form)
{
    return form.sentences ? withInitial(text, true) + '.' : std::string(text);
}

// A level as a header or a season says it: "силно", or "силна активност".
std::string levelPhrase(int level, const Form &form)
{
    // Level 0 has no entry here and falls through to "няма активност", which already fits a
    // sentence.
    if (form.levelsAsActivity)
        for (const Activity &activity : activities)
            if (activity.level == level)
                return std::string(activity.words);
    return levelWord(level);
}

template <typename Item, typename Say>
std::string listed(const std::vector<Item> &items, const Form &form, Say say)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The last separator goes before the final item only, and a single item gets none: spoken,
        // three names read "a, b и c" and two read "a и b".
        if (i > 0)
            text += i + 1 == items.size() ? form.lastNameSeparator : form.nameSeparator;
        text += say(items[i]);
    }
    return text;
}

std::string monthOf(int period)
{
    return monthName(monthOfPeriod(period));
}

} // namespace

std::string monthName(int month)
{
    if (month < 0 || month >= monthCount)
        return {};
    return std::string(monthNames[static_cast<std::size_t>(month)]);
}

std::string asLine(std::string_view words)
{
    return withInitial(words, true);
}

std::string periodHalfName(int period)
{
    if (!isPeriod(period))
        return {};
    return std::string(halves[static_cast<std::size_t>(period % periodsPerMonth)]) + std::string(halfOf) +
           monthOf(period);
}

std::string levelWord(int level)
{
    // Takes the word from the legend's caption, so a phrase and the legend name a level alike.
    for (const LegendEntry &entry : legend)
        if (entry.level == level)
            return withInitial(entry.caption, false);
    return std::string(noActivity);
}

std::string dayWords(int day, const Form &form)
{
    if (day < 1 || day > longestMonth)
        return {};
    if (!form.daysAsOrdinals)
        return std::to_string(day);
    if (day <= static_cast<int>(ordinalDays.size()))
        return std::string(ordinalDays[static_cast<std::size_t>(day - 1)]);
    constexpr int tenDays = 10;
    // Days reaching this point start at 20, so 20 to 29 pick entry 0 and later days entry 1. For
    // 31 the ten is 30 and the unit's index is 31 - 30 - 1 = 0, giving "тридесет и първи".
    const Ten &ten = ordinalTens[static_cast<std::size_t>((day - ordinalTens.front().value) / tenDays)];
    if (day == ten.value)
        return std::string(ten.ordinal);
    return std::string(ten.number) + std::string(ordinalAnd) +
           std::string(ordinalDays[static_cast<std::size_t>(day - ten.value - 1)]);
}

std::string listItem(std::string_view name, const Form &form)
{
    if (name.find(form.nameSeparator) == std::string_view::npos)
        return std::string(name);
    std::string item(form.nameOpen);
    // Swaps each separator inside the name for the form's own: "Щир, лобода" is spoken "Щир
    // лобода". After the last separator `next` is npos, and substr cuts the oversized count to the
    // end of the name. The form's nameSeparator must not be empty, or `at` would never advance.
    for (std::size_t at = 0;;) {
        const std::size_t next = name.find(form.nameSeparator, at);
        item += name.substr(at, next - at);
        if (next == std::string_view::npos)
            break;
        item += form.separatorInName;
        at = next + form.nameSeparator.size();
    }
    return item + std::string(form.nameClose);
}

std::string namesList(const std::vector<std::string_view> &names, const Form &form)
{
    return listed(names, form, [&form](std::string_view name) { return listItem(name, form); });
}

std::string spanWords(const Span &span, const Form &form)
{
    if (!isSpan(span))
        return {};
    const std::string first = dayWords(firstDayOf(span.first), form);
    const std::string month = monthOf(span.last);
    // Tested before the February branch, so both halves of February are spoken as "през целия
    // февруари" and not as a span up to the month's end.
    if (form.saysWholeMonth && isWholeMonth(span))
        return std::string(wholeMonth) + month;
    std::string text = std::string(form.from) + first;
    const std::string space(form.daySpace);
    // An empty februaryLastDay means the form has no text for a day that varies with the year. The
    // month is already named after the first day, so a span inside February ends with "месеца" and
    // only a longer one names it again.
    if (endsFebruary(span.last) && form.februaryLastDay.empty()) {
        // "от шестнадесети февруари до края на месеца", "от първи януари до края на февруари"
        text += space + monthOf(span.first) + std::string(form.toOtherMonth);
        return text + (withinOneMonth(span) ? std::string(endOfThisMonth) : std::string(endOf) + month);
    }
    const std::string last = endsFebruary(span.last) ? std::string(form.februaryLastDay)
                                                     : dayWords(lastDayOf(span.last), form);
    // Within one month the name is said once, after the last day: {11, 11} is "16–30 юни". Across
    // months each day carries its own: {9, 13} is "16 май – 31 юли".
    if (withinOneMonth(span))
        return text + std::string(form.toInMonth) + last + space + month;
    return text + space + monthOf(span.first) + std::string(form.toOtherMonth) + last + space + month;
}

std::string periodDates(int period, const Form &form)
{
    return spanWords({period, period}, form);
}

std::string cellDates(int period, bool today, const Form &form)
{
    std::string text = periodDates(period, form);
    // The empty test keeps ", днес" from standing without a date.
    if (!text.empty() && today)
        text += form.cellToday;
    return text;
}

std::string cellWords(int period, int row, bool today, const Form &form)
{
    std::string text = cellDates(period, today, form);
    if (text.empty())
        return text;
    // With no plant selected the cell says its dates alone.
    if (isPlantRow(row)) {
        text += form.cellPlant;
        text += plantName(row);
        text += form.plantLevel;
        text += levelWord(activityLevel(levelText(period, row)));
    }
    return text;
}

std::string periodPlantsWords(int period, const std::vector<LevelPlants> &levels, const Form &form)
{
    const std::string dates = periodDates(period, form);
    if (dates.empty())
        return dates;
    // Spoken, the dates close as a sentence of their own before the plants; written, they lead
    // into them after a colon.
    std::string text = phrase(dates, form) + std::string(form.headerDates);
    if (levels.empty())
        return text + phrase(noPlants, form);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i > 0)
            text += form.levelSeparator;
        const std::string names = namesList(levels[i].plants, form);
        // Each level is a phrase of its own, so the spoken form gets one sentence per level and
        // the written one a single line split by semicolons.
        text += phrase(levelPhrase(levels[i].level, form) + std::string(form.levelPlants) + names, form);
    }
    return text;
}

std::string seasonWords(std::string_view plant, const std::vector<Span> &season, const std::vector<Span> &peak,
                        std::optional<int> todayLevel, const Form &form)
{
    const auto spans = [&form](const std::vector<Span> &list) {
        return listed(list, form, [&form](const Span &span) { return spanWords(span, form); });
    };
    // An empty season leaves `peak` unread.
    std::string text = season.empty() ? std::string(noSeason)
                                      : std::string(seasonWord) + spans(season) + std::string(peakWord) + spans(peak);
    // Tests for presence, not for a nonzero level: a level of 0 still says "няма активност" for
    // today.
    if (todayLevel)
        text += std::string(form.today) + levelPhrase(*todayLevel, form);
    // This return bypasses `phrase`, so a form that names the plant gets no capital or full stop
    // even if it sets `sentences`.
    if (form.namesPlant)
        return std::string(plant) + std::string(form.plantSeason) + text;
    return phrase(text, form);
}

std::string todayWords(const Date &date, const Form &form)
{
    const int period = periodOfDate(date);
    // Must come before the period is used as an index into `halves`.
    if (!isPeriod(period))
        return {};
    // The pieces carry their own capital and full stop in both forms, so `phrase` is not applied.
    // 18 December is period 23, and 23 % 2 = 1 picks "втора".
    return std::string(todayIs) + dayWords(date.day, form) + std::string(form.daySpace) + monthOf(period) +
           std::string(form.todayHalf) +
           std::string(halves[static_cast<std::size_t>(period % periodsPerMonth)]) + std::string(definiteArticle) +
           std::string(ofThisMonth);
}

} // namespace pollen
