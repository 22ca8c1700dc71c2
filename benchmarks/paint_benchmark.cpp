// The cost of one selection: the painting alone through a view that does nothing, and the
// real window on the offscreen platform from the selection until every cell has been painted.
#include "calendar_window.hpp"

#include "calendar/calendar_view.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QListWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

class NullView final : public pollen::CalendarView {
public:
    int selectedRow() const override { return m_row; }
    std::string_view levelText(int period, int row) const override { return pollen::levelText(period, row); }
    void setCellColour(int, pollen::Colour colour) override { benchmark::DoNotOptimize(colour); }
    void setSwatchColour(int, pollen::Colour colour) override { benchmark::DoNotOptimize(colour); }
    int m_row = 0;
};

void paintPeriodsCore(benchmark::State &state)
{
    NullView view;
    for (auto _ : state) {
        view.m_row = (view.m_row + 1) % pollen::plantCount;
        pollen::paintPeriods(view);
    }
}
BENCHMARK(paintPeriodsCore);

// Counts paint events by the kind of widget that receives them.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints[paintedAs(watched)];
        return false;
    }
    static std::string paintedAs(QObject *object)
    {
        if (object->objectName() == QLatin1String("qt_scrollarea_viewport") && object->parent() != nullptr)
            return std::string(object->parent()->metaObject()->className()) + "_viewport";
        return object->metaObject()->className();
    }
    std::map<std::string, long> m_paints;
};

// Ragweed and birch share no active half-month, so a switch between them changes 18 cells;
// both stand in the list's first lines, so it does not scroll.
constexpr int alternatingRows[] = {0, 1};

// One selection: the list changes, the painting runs, and the events it posts are processed,
// which paints the changed cells and the list and flushes them to the (offscreen) screen.
long selectRepeatedly(benchmark::State &state, pollen::CalendarWindow &window)
{
    long selections = 0;
    for (auto _ : state) {
        window.plantList()->setCurrentRow(alternatingRows[selections++ % 2]);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return selections;
}

// Shown and painted once, so that what follows measures selections alone.
void showAndSettle(pollen::CalendarWindow &window)
{
    window.show();
    for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void selectionInWindow(benchmark::State &state)
{
    pollen::CalendarWindow window;
    showAndSettle(window);
    selectRepeatedly(state, window);
}
BENCHMARK(selectionInWindow)->Unit(benchmark::kMicrosecond);

// The same, counting the paint events each kind of widget receives per selection.
void paintsPerSelection(benchmark::State &state)
{
    pollen::CalendarWindow window;
    showAndSettle(window);
    PaintCounter counter;
    for (QWidget *widget : window.findChildren<QWidget *>())
        widget->installEventFilter(&counter);
    window.installEventFilter(&counter);
    const long selections = selectRepeatedly(state, window);
    for (const auto &[kind, count] : counter.m_paints)
        state.counters[kind] = benchmark::Counter(static_cast<double>(count) / static_cast<double>(selections));
}
BENCHMARK(paintsPerSelection)->Unit(benchmark::kMicrosecond);

} // namespace
