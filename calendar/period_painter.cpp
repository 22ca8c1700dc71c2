#include "period_painter.hpp"

#include "pollen_table.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace pollen {

namespace {

constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result for a number too large or too small for a double: infinity when its first
// significant digit stands left of the decimal point (or is moved there by the exponent),
// zero otherwise. `number` is digits with at most one point, then perhaps an exponent.
double outOfRange(std::string_view number, bool negative) noexcept
{
    std::int64_t magnitude = 0; // where the first significant digit stands, in powers of ten
    bool seenPoint = false;
    bool seenSignificant = false;
    std::size_t i = 0;
    for (; i < number.size() && (isDigit(number[i]) || number[i] == '.'); ++i) {
        const char c = number[i];
        if (c == '.')
            seenPoint = true;
        else if (c != '0')
            seenSignificant = true;
        if (c == '.' || seenPoint == seenSignificant)
            continue;
        magnitude += seenPoint ? -1 : 1; // a zero after the point, or a digit before it
    }
    if (i < number.size()) {
        ++i; // the exponent's letter
        bool negativeExponent = false;
        if (number[i] == '+' || number[i] == '-')
            negativeExponent = number[i++] == '-';
        constexpr std::int64_t cap = std::int64_t{1} << 40; // far past any double's range
        std::int64_t exponent = 0;
        for (; i < number.size(); ++i)
            if (exponent < cap)
                exponent = exponent * 10 + (number[i] - '0');
        magnitude += negativeExponent ? -exponent : exponent;
    }
    const double result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -result : result;
}

} // namespace

double leadingNumber(std::string_view text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    const std::size_t start = i;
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

    const std::string_view number = text.substr(start, i - start);
    // The table's texts are single digits: whole numbers this short are exact in a double and
    // need no general conversion.
    constexpr std::size_t exactDigits = 15;
    if (number.size() == digits && digits <= exactDigits) {
        std::int64_t whole = 0;
        for (const char c : number)
            whole = whole * 10 + (c - '0');
        const auto value = static_cast<double>(whole);
        return negative ? -value : value;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        return outOfRange(number, negative);
    if (error != std::errc{} || end != number.data() + number.size())
        return 0.0; // cannot happen for the text scanned above; never guess
    return negative ? -value : value;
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
        const double level = leadingNumber(hasPlant ? view.levelText(period, row) : std::string_view{});
        if (const LegendEntry *entry = legendEntryFor(level))
            view.setCellColour(period, entry->colour);
    }
}

} // namespace pollen
