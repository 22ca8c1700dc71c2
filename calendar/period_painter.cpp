#include "period_painter.hpp"

#include "pollen_table.hpp"

#include <array>
#include <cstddef>

namespace pollen {

namespace {

constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The decimal number at the start of a text, as its parts stand there.
struct DecimalText {
    bool negative = false;
    std::string_view whole;    // the digits before the point
    std::string_view fraction; // the digits after it
    bool negativeExponent = false;
    std::string_view exponent; // the exponent's digits; empty for none

    [[nodiscard]] std::size_t digitCount() const noexcept { return whole.size() + fraction.size(); }
    // Digit `i` of the significand, whole digits first; '0' past its end.
    [[nodiscard]] char digit(std::size_t i) const noexcept
    {
        if (i < whole.size())
            return whole[i];
        i -= whole.size();
        return i < fraction.size() ? fraction[i] : '0';
    }
};

// False when the text has no number at its start.
bool readDecimal(std::string_view text, DecimalText &number) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';

    const auto digitsFrom = [&](std::size_t start) {
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };
    number.whole = digitsFrom(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        number.fraction = digitsFrom(i);
    }
    if (number.digitCount() == 0)
        return false;

    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        const bool negative = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            i = j;
            number.negativeExponent = negative;
            number.exponent = digitsFrom(j);
        }
    }
    return true;
}

// The decimal digits of a fraction below 1 that has at most `maxDigits` of them, exactly.
inline constexpr std::size_t maxDigits = 54;
struct ExactFraction {
    std::array<char, maxDigits> digits{};
    std::size_t size = 0;
};

// 2^-n is 5^n / 10^n: the n digits of 5^n, zero-filled on the left.
constexpr ExactFraction powerOfHalf(std::size_t n) noexcept
{
    ExactFraction f{.size = n};
    for (std::size_t i = 0; i < n; ++i)
        f.digits[i] = '0';
    f.digits[n - 1] = '1';
    for (std::size_t k = 0; k < n; ++k) {
        int carry = 0;
        for (std::size_t i = n; i-- > 0;) {
            const int v = (f.digits[i] - '0') * 5 + carry;
            f.digits[i] = static_cast<char>('0' + v % 10);
            carry = v / 10;
        }
    }
    return f;
}

// 1 - f, for a fraction f above 0.
constexpr ExactFraction oneLess(ExactFraction f) noexcept
{
    // 10^n - F, digit by digit from the right; the borrow out of the last digit is the 1.
    int borrow = 0;
    for (std::size_t i = f.size; i-- > 0;) {
        int v = -(f.digits[i] - '0') - borrow;
        borrow = v < 0 ? 1 : 0;
        f.digits[i] = static_cast<char>('0' + v + 10 * borrow);
    }
    return f;
}

constexpr bool sameDigits(const ExactFraction &f, std::string_view digits) noexcept
{
    return std::string_view(f.digits.data(), f.size) == digits;
}
static_assert(sameDigits(powerOfHalf(53), "00000000000000011102230246251565404236316680908203125"));
static_assert(sameDigits(oneLess(powerOfHalf(52)), "9999999999999997779553950749686919152736663818359375"));

// A double holds 1, 2 and 3 exactly, and a decimal number converts to one of them when it lies
// no further from it than half the gap to the neighbouring doubles; a number exactly halfway
// goes to the even neighbour, which is always the level itself. Below 1 the gap is 2^-53,
// from 1 to 2 it is 2^-52, from 2 to 4 it is 2^-51. Each level's bounds, as fractions: the
// least fraction of (level - 1) that still converts up to it, and the greatest fraction of
// the level itself that converts down.
struct LevelBounds {
    ExactFraction fromBelow;
    ExactFraction fromAbove;
};
inline constexpr std::array<LevelBounds, levelCount> levelBounds{{
    {oneLess(powerOfHalf(54)), powerOfHalf(53)},
    {oneLess(powerOfHalf(53)), powerOfHalf(52)},
    {oneLess(powerOfHalf(52)), powerOfHalf(52)},
}};

// Compares the fraction whose digits are the number's significand from digit `first` on with
// `bound`: below 0, 0 or above 0.
int compareFraction(const DecimalText &number, std::size_t first, const ExactFraction &bound) noexcept
{
    const std::size_t end = number.digitCount();
    for (std::size_t i = 0; first + i < end || i < bound.size; ++i) {
        const char a = number.digit(first + i);
        const char b = i < bound.size ? bound.digits[i] : '0';
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

// Past this an exponent only says "far too large" or "far too small"; no text is so long that
// its digits could make up for it.
inline constexpr long long exponentCap = 1'000'000'000'000'000LL;

} // namespace

int activityLevel(std::string_view levelText) noexcept
{
    DecimalText number;
    if (!readDecimal(levelText, number))
        return 0;

    std::size_t first = 0; // the first significant digit
    while (first < number.digitCount() && number.digit(first) == '0')
        ++first;
    // Zero, of either sign, and every negative number have no colour.
    if (first == number.digitCount() || number.negative)
        return 0;

    long long exponent = 0;
    for (const char c : number.exponent)
        if (exponent < exponentCap)
            exponent = exponent * 10 + (c - '0');
    // Where the decimal point stands among the significand's digits, once the exponent has
    // moved it, and so how many digits the whole part has from the first significant one.
    const long long point = static_cast<long long>(number.whole.size()) + (number.negativeExponent ? -exponent : exponent);
    const long long wholeDigits = point - static_cast<long long>(first);
    if (wholeDigits == 0) // from 0.1 to just below 1
        return compareFraction(number, first, levelBounds[0].fromBelow) >= 0 ? weakActivity : 0;
    if (wholeDigits != 1) // below 0.1, or 10 and above
        return 0;

    const int whole = number.digit(first) - '0';
    const auto after = static_cast<std::size_t>(point);
    if (whole >= weakActivity && whole <= strongActivity
        && compareFraction(number, after, levelBounds[static_cast<std::size_t>(whole - 1)].fromAbove) <= 0)
        return whole;
    if (whole >= weakActivity && whole < strongActivity
        && compareFraction(number, after, levelBounds[static_cast<std::size_t>(whole)].fromBelow) >= 0)
        return whole + 1;
    return 0;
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
