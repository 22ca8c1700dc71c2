#include "period_painter.hpp"

#include "pollen_table.hpp"

#include <cstdlib>
#include <locale.h>
#include <string>

namespace pollen {

namespace {

constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The number's own conversion must not follow the user's locale: under bg_BG the C library
// would want a decimal comma.
locale_t cLocale() noexcept
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

double leadingNumber(std::string_view text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;

    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;

    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }

    // strtod needs its text to end where the number ends. Past a double's range it gives
    // plus or minus infinity, or zero. (Only running out of memory for the copy could
    // throw, and then the program is lost anyway.)
    const std::string number(text.substr(start, i - start));
    return strtod_l(number.c_str(), nullptr, cLocale());
}

int activityLevel(std::string_view levelText) noexcept
{
    const LegendEntry *entry = legendEntryFor(leadingNumber(levelText));
    return entry != nullptr ? entry->level : 0;
}

void colourLegend(CalendarView &view)
{
    for (int swatch = 0; swatch < levelCount; ++swatch)
        view.setSwatchColour(swatch, legend[static_cast<std::size_t>(swatch)].colour);
}

void paintPeriods(CalendarView &view)
{
    const int row = view.selectedRow();
    const bool hasPlant = isPlantRow(row);
    for (int period = 0; period < periodCount; ++period) {
        view.setCellColour(period, stripeColour(period));
        // A row outside the table (no selection) has no entries: its texts read as empty.
        const int level = activityLevel(hasPlant ? view.levelText(period, row) : std::string_view{});
        if (const LegendEntry *entry = legendEntryFor(level))
            view.setCellColour(period, entry->colour);
    }
}

} // namespace pollen
