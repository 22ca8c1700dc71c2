// Ten thousand random things a person might do to the window, in-process: clicks anywhere,
// keys, selections and clearing them. After each, the strip must show the selected plant's row
// of the table, or the stripes when none is selected. The seed is printed; set
// POLLEN_SOAK_SEED to replay a run.
#include "application.hpp"
#include "calendar_window.hpp"
#include "period_cell.hpp"

#include "calendar/palette.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"

#include <QListWidget>
#include <QTextEdit>
#include <QTest>

#include <random>

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void randomUse();
};

namespace {

constexpr int actionCount = 10000;
constexpr int pixelCheckEvery = 97; // also read the pixels now and then, not just the cells' state

pollen::Colour expectedColour(int period, int row)
{
    if (pollen::isPlantRow(row))
        if (const pollen::LegendEntry *entry = pollen::legendEntryFor(pollen::levelText(period, row)[0] - '0'))
            return entry->colour;
    return pollen::stripeColour(period);
}

} // namespace

void SoakTest::randomUse()
{
    const unsigned seed = qEnvironmentVariableIsSet("POLLEN_SOAK_SEED")
                              ? qEnvironmentVariable("POLLEN_SOAK_SEED").toUInt()
                              : 20261218U;
    qInfo("soak seed: %u", seed);
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    pollen::setUpApplication();
    pollen::CalendarWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QListWidget *list = window.plantList();

    const Qt::Key keys[] = {Qt::Key_Up,   Qt::Key_Down,     Qt::Key_Home,     Qt::Key_End, Qt::Key_PageUp,
                            Qt::Key_PageDown, Qt::Key_Tab,  Qt::Key_Backtab,  Qt::Key_Space, Qt::Key_Return,
                            Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_A,   Qt::Key_Left,
                            Qt::Key_Right};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
    const QString text = window.informationText()->toPlainText();

    int withPlant = 0; // actions after which a plant was selected; the rest had none
    for (int action = 0; action < actionCount; ++action) {
        QString what;
        switch (pick(6)) {
        case 0: { // a click anywhere in the window, on whatever is there
            const QPoint at(pick(window.width()), pick(window.height()));
            QWidget *target = window.childAt(at);
            if (target == nullptr)
                target = &window;
            QTest::mouseClick(target, Qt::LeftButton, modifiers[pick(4)], target->mapFrom(&window, at));
            what = QStringLiteral("click at %1,%2").arg(at.x()).arg(at.y());
            break;
        }
        case 1:
        case 2: { // a key to whatever has the focus
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            const Qt::Key key = keys[pick(static_cast<int>(std::size(keys)))];
            QTest::keyClick(target, key, modifiers[pick(4)]);
            what = QStringLiteral("key %1").arg(key);
            break;
        }
        case 3: { // a plant clicked in the list
            const int row = pick(pollen::plantCount);
            list->scrollToItem(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, pick(5) == 0 ? Qt::ControlModifier : Qt::NoModifier,
                              list->visualItemRect(list->item(row)).center());
            what = QStringLiteral("plant %1").arg(row);
            break;
        }
        case 4:
            list->setCurrentRow(pick(pollen::plantCount));
            what = QStringLiteral("current row");
            break;
        default:
            list->clearSelection();
            what = QStringLiteral("cleared");
            break;
        }

        const int row = window.selectedRow();
        withPlant += pollen::isPlantRow(row) ? 1 : 0;
        for (int period = 0; period < pollen::periodCount; ++period)
            if (window.cell(period)->colour() != expectedColour(period, row))
                QFAIL(qPrintable(QStringLiteral("action %1 (%2): cell %3 wrong for row %4").arg(action).arg(what).arg(period).arg(row)));
        if (action % pixelCheckEvery == 0) {
            const QImage image = window.grab().toImage();
            for (int period = 0; period < pollen::periodCount; ++period) {
                const QPoint centre = window.cell(period)->geometry().center();
                const QColor shown = image.pixelColor((QPointF(centre) * image.devicePixelRatio()).toPoint());
                if (shown.rgb() != (0xFF000000U | expectedColour(period, row).rgb))
                    QFAIL(qPrintable(QStringLiteral("action %1: cell %2 shows %3").arg(action).arg(period).arg(shown.name())));
            }
        }
        QCOMPARE(window.informationText()->toPlainText(), text);
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), QSize(461, 345));
    }
    qInfo("%d actions ended with a plant selected, %d with none", withPlant, actionCount - withPlant);
    // Both states must have been soaked, or the run proved little.
    QVERIFY(withPlant > actionCount / 10 && actionCount - withPlant > actionCount / 10);
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
