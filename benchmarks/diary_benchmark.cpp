// The diary's core on a long diary: the half-month summaries, the plants' match, the file
// written and read back for ten years of days, and the allergist's sheet laid out for one year.

#include "calendar/diary.hpp"
#include "calendar/diary_sheet.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using pollen::diary::Entry;

// Builds the same diary on every run: years * 365 consecutive days from 1 January 2017, with no
// extra days for leap years. Ten years give 3650 entries ending on 29 December 2026, because the
// leap days of 2020 and 2024 use up two of them.
std::vector<Entry> yearsOfDays(int years)
{
    std::vector<Entry> days;
    pollen::Date date{2017, 1, 1};
    for (int n = 0; n < years * 365; ++n, date = pollen::nextDay(date)) {
        Entry entry{date, {}};
        // The answers follow a formula instead of chance, so timings of different runs can be
        // compared. With four grades, day n = 1 begins 3, 0, 1, 2.
        for (int q = 0; q < pollen::diary::questionCount; ++q)
            entry.answers[static_cast<std::size_t>(q)] = (n * 7 + q * 5) % pollen::diary::gradeCount;
        days.push_back(entry);
    }
    return days;
}

void summariesOfTenYears(benchmark::State &state)
{
    const std::vector<Entry> days = yearsOfDays(10);
    for (auto _ : state)
        benchmark::DoNotOptimize(pollen::diary::halfMonthSummaries(days));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(days.size()));
}
BENCHMARK(summariesOfTenYears);

void matchOfTenYears(benchmark::State &state)
{
    const std::vector<Entry> days = yearsOfDays(10);
    // plantMatches takes noPlants as all plants, so the loop over the days runs once for each of
    // them.
    for (auto _ : state)
        benchmark::DoNotOptimize(pollen::diary::plantMatches(days, pollen::noPlants));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(days.size()));
}
BENCHMARK(matchOfTenYears);

void fileOfTenYearsWrittenAndRead(benchmark::State &state)
{
    const std::vector<Entry> days = yearsOfDays(10);
    for (auto _ : state) {
        // The text is built anew in each iteration, so the time covers both directions.
        const std::string file = pollen::diary::csv(days);
        benchmark::DoNotOptimize(pollen::diary::readCsv(file));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(days.size()));
}
BENCHMARK(fileOfTenYearsWrittenAndRead);

void sheetOfAYear(benchmark::State &state)
{
    const std::vector<Entry> days = yearsOfDays(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(pollen::print::diaryPageBoxes(pollen::allPlants, days, {2018, 1, 1}));
}
BENCHMARK(sheetOfAYear);

} // namespace

BENCHMARK_MAIN();
