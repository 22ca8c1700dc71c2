// The program's one window: the strip of 24 half-month cells under their headers, the plant
// list, the legend and the information text, wired to the period painting.
#pragma once

#include "calendar/calendar_view.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"

#include "calendar/window_layout.hpp"

#include <QDate>
#include <QFont>
#include <QWidget>

#include <array>

class QLabel;
class QListWidget;
class QTextEdit;

namespace pollen {

class Clock;
class PeriodCell;
class PlantList;
class TodayMarker;

class CalendarWindow final : public QWidget, public CalendarView {
    Q_OBJECT

public:
    // Today is read from `clock`, by default the machine's; it must outlive the window, and
    // it wakes the window to read again.
    explicit CalendarWindow(Clock *clock = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] int selectedRow() const override;
    [[nodiscard]] std::string_view levelText(int period, int row) const override;
    void setCellColour(int period, Colour colour) override;
    void setSwatchColour(int swatch, Colour colour) override;

    // Times New Roman, 12 points: the program's one font, which every control inherits. Where
    // Times New Roman is missing, fontconfig puts its metric twin Liberation Serif in its place.
    // Here, for the print module, which draws in it too.
    [[nodiscard]] static QFont calendarFont()
    {
        QFont font(QStringLiteral("Times New Roman"), fontPointSize, QFont::Normal);
        font.setStyleHint(QFont::Serif);
        return font;
    }

    [[nodiscard]] QListWidget *plantList() const;
    [[nodiscard]] QTextEdit *informationText() const { return m_informationText; }
    [[nodiscard]] PeriodCell *cell(int period) const;
    [[nodiscard]] QLabel *swatch(int level) const;
    [[nodiscard]] QWidget *todayMarker() const;
    [[nodiscard]] QLabel *periodHeader(int period) const;
    // The half-month of the date the window shows as today.
    [[nodiscard]] int todayPeriod() const;

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static constexpr int fontPointSize = 12;

    [[nodiscard]] QRect toQRect(const layout::TwipRect &twips) const;
    void createLabels();
    // Asks where to save `row`'s iCalendar file, in the desktop's own dialog, and writes it there.
    void saveCalendarFile(int row);
    void describeLabel(QLabel *label, const layout::LabelRow &row);
    void createCells();
    void createPlantList();
    void createInformationText();
    void createShortcuts();
    void placeOnScreen();
    void createTodayMarker();
    void describeCells(int row);
    void describePlants();
    // Reads the date, and asks the clock to wake the window to read it again: just after the
    // next day begins, and within a minute at the latest.
    void readTodayAndRearm();
    void inkLabels();
    void onSelectionChanged();

    int m_dpi = layout::referenceDpi;
    std::array<QLabel *, layout::labelCount> m_labels{};
    std::array<PeriodCell *, periodCount> m_cells{};
    std::array<QLabel *, levelCount> m_swatches{};
    std::array<QLabel *, periodCount> m_periodHeaders{};
    Clock *m_clock = nullptr;
    QDate m_today;
    TodayMarker *m_todayMarker = nullptr;
    PlantList *m_plantList = nullptr;
    QTextEdit *m_informationText = nullptr;
};

} // namespace pollen
