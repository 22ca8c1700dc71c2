#include "seasons.hpp"

#include "period_names.hpp"
#include "period_painter.hpp"

#include <algorithm>

namespace pollen {

namespace {

constexpr std::string_view listSeparator = ", ";
constexpr std::string_view noneActive = "няма активни растения";

std::string firstDay(int period)
{
    return std::to_string(firstDayOf(period)) + ' ' + monthOf(period);
}

std::string lastDay(int period)
{
    return lastDayText(period) + ' ' + monthOf(period);
}

// The runs of consecutive half-months whose level satisfies `keep`.
template <typename Keep>
std::vector<Span> runs(const Levels &levels, Keep keep)
{
    std::vector<Span> found;
    for (int period = 0; period < periodCount; ++period) {
        if (!keep(levels[static_cast<std::size_t>(period)]))
            continue;
        if (!found.empty() && found.back().last == period - 1)
            found.back().last = period;
        else
            found.push_back({period, period});
    }
    return found;
}

bool isActive(int level)
{
    return legendEntryFor(level) != nullptr;
}

// "от 1 април до 15 юни"; a span ending with February ends "до края на февруари".
std::string spanSpoken(const Span &span)
{
    const std::string first = "от " + firstDay(span.first) + " до ";
    return first + (endsFebruary(span.last) ? "края на " + monthOf(span.last) : lastDay(span.last));
}

// The spans, each in `form`, one after another with `separator` between them.
template <typename Form>
std::string joined(const std::vector<Span> &spans, std::string_view separator, Form form)
{
    std::string text;
    for (const Span &span : spans)
        text += (text.empty() ? std::string() : std::string(separator)) + form(span);
    return text;
}

std::string spansText(const std::vector<Span> &spans)
{
    return joined(spans, listSeparator, spanText);
}

std::string spansSpoken(const std::vector<Span> &spans)
{
    return joined(spans, " и ", spanSpoken);
}

} // namespace

Levels plantLevels(int row)
{
    Levels levels{};
    for (int period = 0; period < periodCount; ++period)
        levels[static_cast<std::size_t>(period)] = activityLevel(levelText(period, row));
    return levels;
}

std::vector<ActivePlant> activePlants(int period)
{
    std::vector<ActivePlant> active;
    if (!isPeriod(period))
        return active;
    for (int row = 0; row < plantCount; ++row)
        if (const int level = activityLevel(levelText(period, row)); isActive(level))
            active.push_back({row, level});
    std::stable_sort(active.begin(), active.end(),
                     [](const ActivePlant &a, const ActivePlant &b) { return a.level > b.level; });
    return active;
}

std::vector<Span> seasonSpans(const Levels &levels)
{
    return runs(levels, isActive);
}

std::vector<Span> strongestSpans(const Levels &levels)
{
    int highest = 0;
    for (const int level : levels)
        if (isActive(level))
            highest = std::max(highest, level);
    if (highest == 0)
        return {};
    return runs(levels, [highest](int level) { return level == highest; });
}

std::string spanText(const Span &span)
{
    if (!isPeriod(span.first) || !isPeriod(span.last))
        return {};
    return firstDay(span.first) + " – " + lastDay(span.last);
}

std::string periodPlantsText(int period)
{
    if (!isPeriod(period))
        return {};
    std::string text = periodDates(period) + ": ";
    const std::vector<ActivePlant> active = activePlants(period);
    if (active.empty())
        return text + std::string(noneActive);
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (i > 0)
            text += listSeparator;
        text += plantName(active[i].row);
        text += " – ";
        text += levelWord(active[i].level);
    }
    return text;
}

std::string seasonText(std::string_view name, const Levels &levels, int todayPeriod)
{
    std::string text = std::string(name) + ": ";
    const std::vector<Span> season = seasonSpans(levels);
    if (season.empty())
        text += levelWord(0);
    else
        text += spansText(season) + "; най-силно " + spansText(strongestSpans(levels));
    if (isPeriod(todayPeriod)) {
        text += "; днес: ";
        text += levelWord(levels[static_cast<std::size_t>(todayPeriod)]);
    }
    return text;
}

std::string plantSeasonText(int row, int todayPeriod)
{
    if (!isPlantRow(row))
        return {};
    return seasonText(plantName(row), plantLevels(row), todayPeriod);
}

std::string todayText(const Date &date)
{
    const int period = periodOfDate(date);
    if (!isPeriod(period))
        return {};
    return "Днес, " + std::to_string(date.day) + ' ' + monthOf(period) + " – " + periodHalfName(period);
}

std::string periodPlantsSpoken(int period)
{
    if (!isPeriod(period))
        return {};
    std::string text = periodDatesSpoken(period);
    const std::vector<ActivePlant> active = activePlants(period);
    if (active.empty())
        return text + ", " + std::string(noneActive);
    for (const ActivePlant &plant : active) {
        text += ", ";
        text += plantName(plant.row);
        text += ' ';
        text += spokenLevel(plant.level);
    }
    return text;
}

std::string seasonSpoken(const Levels &levels, int todayPeriod)
{
    const std::vector<Span> season = seasonSpans(levels);
    std::string text = season.empty() ? std::string("без активност през годината")
                                      : "активен " + spansSpoken(season) + ", най-силно " +
                                            spansSpoken(strongestSpans(levels));
    if (isPeriod(todayPeriod)) {
        text += ", днес ";
        text += spokenLevel(levels[static_cast<std::size_t>(todayPeriod)]);
    }
    return text;
}

std::string plantSeasonSpoken(int row, int todayPeriod)
{
    return isPlantRow(row) ? seasonSpoken(plantLevels(row), todayPeriod) : std::string{};
}

std::string todaySpoken(const Date &date)
{
    const int period = periodOfDate(date);
    if (!isPeriod(period))
        return {};
    return "Днес, " + std::to_string(date.day) + ' ' + monthOf(period) + ", " + periodHalfName(period);
}

} // namespace pollen
