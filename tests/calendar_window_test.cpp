// The window in-process, on the offscreen platform: what stands where, in which colour, and
// what mouse and keyboard do to the strip.
#include "application.hpp"
#include "calendar_window.hpp"
#include "period_cell.hpp"

#include "calendar/palette.hpp"
#include "calendar/pollen_table.hpp"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Positions as written in twips, turned into pixels edge by edge.
QRect fromTwips(int left, int top, int width, int height)
{
    const auto px = [](int twips) { return static_cast<int>(std::floor(twips / 15.0 + 0.5)); };
    return QRect(QPoint(px(left), px(top)), QPoint(px(left + width) - 1, px(top + height) - 1));
}

QColor rgb(unsigned value)
{
    return QColor::fromRgb(value);
}

// The strip a plant shows, one level digit per half-month: the calendar as written down.
const char *const writtenLevels[pollen::plantCount] = {
    "000000000000021331222200", "000122332111000000000000", "000000233120000000000000",
    "000000002113112222200000", "000000023333111222222200", "000000000233112222000000",
    "000000000231220000000000", "000000000002213311222200", "000000000222213331200000",
    "000001320000000000000000",
};

QColor expectedCell(int period, int row)
{
    const QColor stripe = rgb(period % 2 == 0 ? 0xFFE0C0 : 0xFFC080);
    if (row < 0)
        return stripe;
    switch (writtenLevels[row][period]) {
    case '1': return rgb(0x80FF80);
    case '2': return rgb(0xFF00FF);
    case '3': return rgb(0xFF0000);
    default: return stripe;
    }
}

} // namespace

class CalendarWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CalendarWindow> m_window;
    QImage m_shot;

    QImage shot() { return m_window->grab().toImage(); }
    // `point` in the window's logical pixels; the image may be scaled for a high-DPI screen.
    static QColor colourAt(const QImage &image, QPoint point)
    {
        return image.pixelColor((QPointF(point) * image.devicePixelRatio()).toPoint());
    }
    QColor colourAt(const QImage &image, const QWidget *widget)
    {
        return colourAt(image, widget->mapTo(m_window.get(), widget->rect().center()));
    }
    QList<QLabel *> labelsWithText(const QString &text) const
    {
        QList<QLabel *> found;
        for (QLabel *label : m_window->findChildren<QLabel *>())
            if (label->text() == text)
                found << label;
        return found;
    }
    void checkStrip(int row, const char *when)
    {
        const QImage image = shot();
        for (int period = 0; period < pollen::periodCount; ++period) {
            const QColor actual = colourAt(image, m_window->cell(period));
            if (actual != expectedCell(period, row))
                QFAIL(qPrintable(QStringLiteral("%1: cell %2 is %3, expected %4")
                                     .arg(QLatin1String(when))
                                     .arg(period)
                                     .arg(actual.name(), expectedCell(period, row).name())));
        }
    }
    void clickPlant(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidget *list = m_window->plantList();
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }

private slots:
    void init()
    {
        m_window = std::make_unique<CalendarWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void windowProperties()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("www.example.org  Биология - алергии, полени"));
        QCOMPARE(m_window->size(), QSize(461, 345));
        QCOMPARE(m_window->minimumSize(), QSize(461, 345));
        QCOMPARE(m_window->maximumSize(), QSize(461, 345));
        const Qt::WindowFlags flags = m_window->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!m_window->windowIcon().isNull());
        QCOMPARE(m_window->windowIcon().availableSizes().value(0), QSize(32, 32));
        QCOMPARE(colourAt(shot(), QPoint(2, 340)), rgb(0xC0C0FF));
    }

    // Under QT_SCALE_FACTOR the whole window grows, and every test here checks it at that scale.
    void scaledByTheScreen()
    {
        const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        QCOMPARE(m_window->devicePixelRatio(), scale);
        const QImage image = shot();
        QCOMPARE(image.size(), (QSizeF(461, 345) * scale).toSize());
        // Every caption fits its label across, at any scale.
        for (QLabel *label : m_window->findChildren<QLabel *>()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->width(), qPrintable(label->text()));
        }
    }

    void fontIsTimesTwelvePoints()
    {
        const QFont font = m_window->font();
        QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        const QString drawn = QFontInfo(font).family();
        QVERIFY2(drawn == QStringLiteral("Times New Roman") || drawn == QStringLiteral("Liberation Serif"),
                 qPrintable(drawn));
        for (QWidget *child : m_window->findChildren<QWidget *>())
            QVERIFY2(child->font() == font, qPrintable(child->metaObject()->className()));
    }

    void applicationVersion()
    {
        pollen::setUpApplication(*qApp);
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.PollenCalendar"));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("centred");

        QTest::newRow("title") << QStringLiteral("Биология - календар за полени") << 0 << fromTwips(960, 0, 4575, 375)
                               << rgb(0xFFC080) << true;
        const char *const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
        const unsigned monthColours[] = {0x80FF80, 0x80FFFF, 0xFF80FF};
        // "I" and "II" stand both as months and as half-months; months are created first.
        for (int m = 0; m < 12; ++m)
            QTest::addRow("month %d", m + 1) << QString::fromLatin1(numerals[m]) << 0
                                             << fromTwips(300 + 500 * m, 600, 500, 255) << rgb(monthColours[m % 3])
                                             << true;
        for (int i = 0; i < 24; ++i)
            QTest::addRow("half-month %d", i) << QString::fromLatin1(i % 2 == 0 ? "I" : "II") << 1 + i / 2
                                              << fromTwips(300 + 250 * i, 840, 250, 255)
                                              << rgb(i % 2 == 0 ? 0xFFE0C0 : 0xFFC080) << true;
        QTest::newRow("legend heading") << QStringLiteral("Легенда:") << 0 << fromTwips(5640, 1800, 1095, 255)
                                        << rgb(0xFFC080) << false;
        QTest::newRow("weak") << QStringLiteral("Слабо") << 0 << fromTwips(5640, 2040, 1095, 255) << rgb(0x80FF80)
                              << false;
        QTest::newRow("moderate") << QStringLiteral("Умерено") << 0 << fromTwips(5640, 2280, 1095, 255)
                                  << rgb(0xFF00FF) << false;
        QTest::newRow("strong") << QStringLiteral("Силно") << 0 << fromTwips(5640, 2520, 1095, 255) << rgb(0xFF0000)
                                << false;
    }

    void labels()
    {
        QFETCH(QString, text);
        QFETCH(int, occurrence);
        QFETCH(QRect, geometry);
        QFETCH(QColor, background);
        QFETCH(bool, centred);

        const QList<QLabel *> found = labelsWithText(text);
        QVERIFY(occurrence < found.size());
        QLabel *label = found.at(occurrence);
        QCOMPARE(label->geometry(), geometry);
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, centred ? Qt::AlignHCenter : Qt::AlignLeft);
        // Read the background where no glyph is: a corner inside the label, not under the next row.
        const QImage image = shot();
        QCOMPARE(colourAt(image, label->geometry().topLeft() + QPoint(1, 2)), background);
    }

    void cellsTileAndStartInStripes()
    {
        const QImage image = shot();
        const QColor border = m_window->palette().color(QPalette::WindowText);
        for (int i = 0; i < pollen::periodCount; ++i) {
            PeriodCell *cell = m_window->cell(i);
            QCOMPARE(cell->geometry(), fromTwips(300 + 250 * i, 1080, 250, 255));
            // A single-pixel border all round, the colour inside it.
            const QRect r = cell->geometry();
            for (const QPoint edge : {r.topLeft(), r.bottomRight(), QPoint(r.left(), r.center().y()),
                                      QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom())})
                QCOMPARE(colourAt(image, edge), border);
            QCOMPARE(colourAt(image, r.topLeft() + QPoint(1, 1)), expectedCell(i, -1));
            if (i > 0)
                QCOMPARE(cell->geometry().left(), m_window->cell(i - 1)->geometry().right() + 1);
        }
        checkStrip(-1, "at start");
    }

    void plantListAndText()
    {
        QListWidget *list = m_window->plantList();
        QCOMPARE(list->geometry(), fromTwips(240, 1800, 2295, 1200));
        QCOMPARE(list->count(), pollen::plantCount);
        const QStringList names = {QStringLiteral("Амброзия"), QStringLiteral("Брезови"), QStringLiteral("Дъб"),
                                   QStringLiteral("Живовляк"), QStringLiteral("Житни"), QStringLiteral("Копривови"),
                                   QStringLiteral("Липа"), QStringLiteral("Пелин"), QStringLiteral("Щир, лобода"),
                                   QStringLiteral("Ясен")};
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->item(row)->text(), names.at(row));
        QVERIFY(!list->isSortingEnabled());
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(list->verticalScrollBar()->maximum() > 0); // ten names do not fit: it scrolls

        QPlainTextEdit *text = m_window->informationText();
        QCOMPARE(text->geometry(), fromTwips(120, 3120, 6735, 1815));
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(text->verticalScrollBar()->isVisible());
        QCOMPARE(text->wordWrapMode(), QTextOption::WordWrap);
        const QString content = text->toPlainText();
        QCOMPARE(content.count(QLatin1Char('\n')), 6);
        QVERIFY(content.endsWith(QStringLiteral("календар.\n")));
        QVERIFY(content.contains(QStringLiteral("съобразно периода в поленовия календар. \n")));
        QVERIFY(content.startsWith(QStringLiteral("Основна причина за поява")));
    }

    void focusStartsInTheText()
    {
        QCOMPARE(QApplication::focusWidget(), m_window->informationText());
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_window->plantList());
        QVERIFY(m_window->plantList()->selectedItems().isEmpty()); // focus alone selects nothing
        checkStrip(-1, "after tab");
    }

    void textCannotBeEditedButCanBeRead()
    {
        QPlainTextEdit *text = m_window->informationText();
        const QString before = text->toPlainText();
        QTest::keyClicks(text, QStringLiteral("abc"));
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(text->toPlainText(), before);
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        // The text is longer than its box: the keyboard scrolls to its last line.
        QVERIFY(text->verticalScrollBar()->value() > 0);
        QVERIFY(text->viewport()->rect().contains(text->cursorRect()));
        QVERIFY(text->textCursor().atEnd());
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("О"));
    }

    void mouseSelection_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("oak") << QList<int>{2};
        QTest::newRow("ash") << QList<int>{9};
        QTest::newRow("ragweed after birch") << QList<int>{1, 0};
        QTest::newRow("every plant") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("same plant twice") << QList<int>{6, 6};
    }

    void mouseSelection()
    {
        QFETCH(QList<int>, rows);
        for (const int row : rows) {
            clickPlant(row);
            QCOMPARE(m_window->plantList()->currentRow(), row);
            checkStrip(row, pollen::plantName(row).data());
        }
    }

    void keyboardSelection()
    {
        QListWidget *list = m_window->plantList();
        clickPlant(0);
        checkStrip(0, "click");
        for (int row = 1; row < pollen::plantCount; ++row) {
            QTest::keyClick(list, Qt::Key_Down);
            checkStrip(row, "down");
        }
        QTest::keyClick(list, Qt::Key_Up);
        checkStrip(8, "up");
        QTest::keyClick(list, Qt::Key_Home);
        checkStrip(0, "home");
        QTest::keyClick(list, Qt::Key_End);
        checkStrip(9, "end");
    }

    void clearingTheSelectionShowsStripes()
    {
        clickPlant(2);
        checkStrip(2, "oak");
        clickPlant(2, Qt::ControlModifier);
        QVERIFY(m_window->plantList()->selectedItems().isEmpty());
        checkStrip(-1, "cleared");
    }

    void cellsSayInWordsWhatTheyShow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("name");
        QTest::newRow("none selected") << -1 << 6 << QStringLiteral("1–15 април");
        QTest::newRow("oak, moderate") << 2 << 6 << QStringLiteral("1–15 април: Дъб – Умерено");
        QTest::newRow("oak, strong") << 2 << 7 << QStringLiteral("16–30 април: Дъб – Силно");
        QTest::newRow("oak, none") << 2 << 0 << QStringLiteral("1–15 януари: Дъб – няма активност");
        QTest::newRow("ash, weak") << 9 << 5 << QStringLiteral("16–31 март: Ясен – Слабо");
        QTest::newRow("birch, february") << 1 << 3 << QStringLiteral("16–28/29 февруари: Брезови – Слабо");
        QTest::newRow("ragweed") << 0 << 16 << QStringLiteral("1–15 септември: Амброзия – Силно");
    }

    void cellsSayInWordsWhatTheyShow()
    {
        QFETCH(int, row);
        QFETCH(int, period);
        QFETCH(QString, name);
        if (row >= 0)
            clickPlant(row);
        PeriodCell *cell = m_window->cell(period);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(cell);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), QAccessible::Graphic);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(cell->toolTip(), name);
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
    }

    void cellNamesFollowEverySelection()
    {
        const QStringList words = {QStringLiteral("няма активност"), QStringLiteral("Слабо"),
                                   QStringLiteral("Умерено"), QStringLiteral("Силно")};
        for (const int row : {1, 0, 9}) {
            clickPlant(row);
            for (int period = 0; period < pollen::periodCount; ++period) {
                const QString name = QAccessible::queryAccessibleInterface(m_window->cell(period))->text(QAccessible::Name);
                const QString word = words.at(writtenLevels[row][period] - '0');
                QVERIFY2(name.endsWith(QStringLiteral(" – ") + word), qPrintable(name));
            }
        }
        clickPlant(9, Qt::ControlModifier);
        QCOMPARE(m_window->cell(6)->accessibleName(), QStringLiteral("1–15 април"));
    }

    void everythingElseIsAnnouncedByName()
    {
        for (QWidget *widget : m_window->findChildren<QWidget *>()) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            if (!accessible || !widget->isVisible() || widget->parentWidget() != m_window.get())
                continue;
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), widget->metaObject()->className());
        }
        const QList<QLabel *> april = labelsWithText(QStringLiteral("IV"));
        QCOMPARE(QAccessible::queryAccessibleInterface(april.value(0))->text(QAccessible::Name), QStringLiteral("април"));
        QCOMPARE(QAccessible::queryAccessibleInterface(m_window->swatch(1))->text(QAccessible::Name),
                 QStringLiteral("Умерено"));
    }

    void hoveringChangesNothing()
    {
        clickPlant(3);
        QTest::mouseMove(m_window->cell(12));
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), m_window->cell(12)->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(m_window->cell(12), &help);
        checkStrip(3, "after hovering");
    }

    void clicksElsewhereChangeNothing()
    {
        clickPlant(4);
        QTest::mouseClick(m_window->cell(7), Qt::LeftButton);
        QTest::mouseClick(m_window->swatch(0), Qt::LeftButton);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(440, 100));
        QTest::mouseClick(m_window->informationText()->viewport(), Qt::LeftButton);
        QTest::keyClick(m_window->informationText(), Qt::Key_Down);
        checkStrip(4, "after clicks elsewhere");
    }
};

QTEST_MAIN(CalendarWindowTest)
#include "calendar_window_test.moc"
