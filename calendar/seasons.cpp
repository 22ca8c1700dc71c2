/*
 * Answers questions about the pollen table as data first and words last: levels are read through
 * the painter's own reader, scanned into runs of half-months or sorted into active plants, and
 * only then handed to the phrase builders. No state is kept between calls, so they may come in any
 * order.
 */
#include "seasons.hpp"

#include "short_sort.hpp"

#include "period_painter.hpp"

#include <algorithm>
#include <optional>

namespace pollen {

namespace {

// The runs of consecutive half-months whose level satisfies `keep`.
template <typename Keep>
std::vector<Span> runs(const Levels &levels, Keep keep)
{
    std::vector<Span> found;
    for (int period = 0; period < periodCount; ++period) {
        if (!keep(levels[static_cast<std::size_t>(period)]))
            continue;
        // A run grows only if it ended in the half-month just before; levels 0 1 2 0 3 from period
        // 0 give {1, 2} and {4, 4}. Nothing joins December to January.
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
    // Equal levels must keep table order: for period 6, rows 1, 2 and 9 at levels 3, 2 and 3
    // become 1, 9, 2.
    sortShortList(active, [](const ActivePlant &a, const ActivePlant &b) { return a.level > b.level; });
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
    // Without this return, a row of zeros would match its own highest level and peak all year.
    if (highest == 0)
        return {};
    return runs(levels, [highest](int level) { return level == highest; });
}

std::string periodPlantsText(int period, const Form &form)
{
    std::vector<LevelPlants> levels;
    for (const ActivePlant &plant : activePlants(period)) {
        // Comparing with the last group alone suffices because the plants arrive sorted by level.
        if (levels.empty() || levels.back().level != plant.level)
            levels.push_back({plant.level, {}});
        levels.back().plants.push_back(plantName(plant.row));
    }
    return periodPlantsWords(period, levels, form);
}

std::string seasonText(std::string_view name, const Levels &levels, int todayPeriod, const Form &form)
{
    // Outside the year there is no level at all, which differs from a level of 0.
    const std::optional<int> today =
        isPeriod(todayPeriod) ? std::optional<int>(levels[static_cast<std::size_t>(todayPeriod)]) : std::nullopt;
    return seasonWords(name, seasonSpans(levels), strongestSpans(levels), today, form);
}

std::string plantSeasonText(int row, int todayPeriod, const Form &form)
{
    if (!isPlantRow(row))
        return {};
    return seasonText(plantName(row), plantLevels(row), todayPeriod, form);
}

} // namespace pollen
