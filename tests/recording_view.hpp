/*
 * Stands in for the calendar's view in tests: level reads and colour writes are logged as they
 * come, and the accessors hand the logs back for comparison. Nothing clears the logs, so a second
 * painting on the same object adds to the first.
 */
#pragma once

#include "calendar/calendar_view.hpp"
#include "calendar/pollen_table.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pollen::testing {

// A view that answers from the pollen table (or from texts a test puts in its place) and
// keeps every call the painting makes, in order.
class RecordingView final : public CalendarView {
public:
    enum class Target { Cell, Swatch };
    struct Call {
        Target target;
        int index;
        Colour colour;
        bool operator==(const Call &) const = default;
    };

    explicit RecordingView(int selectedRow = -1) : m_selectedRow(selectedRow) {}

    void select(int row) { m_selectedRow = row; }
    // The text stands for the whole period, whatever the row. A negative period casts to a huge
    // index, so at() throws.
    void replaceLevelText(int period, std::string text) { m_replaced.at(static_cast<std::size_t>(period)) = std::move(text); }

    [[nodiscard]] int selectedRow() const override { return m_selectedRow; }
    [[nodiscard]] std::string_view levelText(int period, int row) const override
    {
        m_levelReads.push_back({period, row});
        const auto &replaced = m_replaced.at(static_cast<std::size_t>(period));
        // The view points into m_replaced, so replacing that period's text again leaves it
        // dangling.
        return replaced ? std::string_view{*replaced} : pollen::levelText(period, row);
    }
    void setCellColour(int period, Colour colour) override
    {
        m_calls.push_back({Target::Cell, period, colour});
        // Keeps only the last colour: painting period 3 twice leaves two calls but one cell.
        m_cells.at(static_cast<std::size_t>(period)) = colour;
    }
    void setSwatchColour(int swatch, Colour colour) override { m_calls.push_back({Target::Swatch, swatch, colour}); }

    [[nodiscard]] const std::vector<Call> &calls() const { return m_calls; }
    [[nodiscard]] const std::array<std::optional<Colour>, periodCount> &cells() const { return m_cells; }
    [[nodiscard]] const std::vector<std::pair<int, int>> &levelReads() const { return m_levelReads; }

private:
    int m_selectedRow = -1;
    std::array<std::optional<std::string>, periodCount> m_replaced{};
    std::vector<Call> m_calls;
    // Empty where no colour was ever set, which tells an unpainted cell from a painted one.
    std::array<std::optional<Colour>, periodCount> m_cells{};
    // Mutable because levelText() is const yet logs each read.
    mutable std::vector<std::pair<int, int>> m_levelReads;
};

} // namespace pollen::testing
