// The window in-process, on the offscreen platform: what stands where, in which colour, and
// what mouse and keyboard do to the strip.
#include "application.hpp"
#include "calendar_window.hpp"
#include "clock.hpp"
#include "period_cell.hpp"
#include "palette_ink.hpp"

#include "qt_conversions.hpp"
#include "written_calendar.hpp"

#include "calendar/palette.hpp"
#include "calendar/pollen_table.hpp"
#include "calendar/words.hpp"

#include <QAccessible>
#include <QHash>
#include <QStyle>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using pollen::CalendarWindow;
using pollen::Clock;
using pollen::SystemClock;
using pollen::PeriodCell;

namespace {

using pollen::testing::writtenLevel;

// Positions as written in twips, turned into pixels edge by edge at `dpi` dots per inch
// (15 twips to the pixel at 96).
QRect fromTwips(const QRect &twips, int dpi)
{
    // Adding a half and taking the floor rounds to the nearest pixel, halves upwards. At 96 dots
    // per inch 300 twips give 20, 550 give 36.67 and so 37, 800 give 53.33 and so 53.
    const auto px = [dpi](int t) { return static_cast<int>(std::floor(t * dpi / 1440.0 + 0.5)); };
    // Both edges are rounded and the width follows from them; it is not rounded by itself.
    // Neighbours that share an edge in twips therefore share it in pixels, with no gap or overlap:
    // at 96 dpi the first cell (300 to 550) covers pixels 20 to 36 and the second starts at 37,
    // though one is 17 wide and the other 16. The -1 is there because QRect's bottom right corner
    // is the last pixel inside, not the first one outside.
    return QRect(QPoint(px(twips.left()), px(twips.top())),
                 QPoint(px(twips.left() + twips.width()) - 1, px(twips.top() + twips.height()) - 1));
}

// Takes 0xRRGGBB with no alpha byte. fromRgb ignores alpha and gives an opaque colour, so the
// result compares equal to an opaque pixel read from a grab.
QColor rgb(unsigned value)
{
    return QColor::fromRgb(value);
}

// The colour a cell must show. A negative row stands for no plant selected, which leaves the bare
// stripes: 0xFFE0C0 for even periods, 0xFFC080 for odd ones.
QColor expectedCell(int period, int row)
{
    const QColor stripe = rgb(period % 2 == 0 ? 0xFFE0C0 : 0xFFC080);
    if (row < 0)
        return stripe;
    // The level comes from the tests' own namespace and is not asked of the window, so a wrong
    // cell cannot agree with itself. Levels 1 to 3 replace the stripe; at level 0 the stripe
    // stays, so a plant without activity in a period looks there just as if nothing were selected.
    switch (writtenLevel(row, period)) {
    case 1: return rgb(0x80FF80);
    case 2: return rgb(0xFF00FF);
    case 3: return rgb(0xFF0000);
    default: return stripe;
    }
}

// The ratio is the program's own contrastRatio, with the colours converted first, so thresholds
// such as 4.5 here are on the same scale the program uses to pick its inks.
double contrast(const QColor &a, const QColor &b)
{
    return pollen::contrastRatio(pollen::fromQColor(a), pollen::fromQColor(b));
}

// The colour that covers most of `area` of `image`: a label's background, wherever its
// caption's glyphs stand and at any scale.
QColor commonestColour(const QImage &image, const QRect &area)
{
    // One counter for each exact pixel value. Blended pixels at the edges of glyphs spread over
    // many values, so none of them gathers as many as the flat background does.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // These starting values matter only for an empty area: no pixel is counted and the answer is
    // black. With any pixel at all, the first count beats -1. Two colours with equal counts are
    // decided by the hash's order, so an area should have one clear background.
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), commonest = it.key();
    return QColor::fromRgb(commonest);
}

// The pixel of `area` that stands out most from `background`: where a caption's ink is.
QColor strongestInk(const QImage &image, const QRect &area, const QColor &background)
{
    // The search starts from the background itself, so an area with no ink gives the background
    // back. Its contrast with itself is the lowest there is, and a caption that was not drawn
    // fails the caller's threshold and does not slip through.
    QColor ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor c = image.pixelColor(x, y); contrast(c, background) > contrast(ink, background))
                ink = c;
    return ink;
}

// Colour schemes as desktops hand them to Qt: only the roles that differ from Qt's own.
QPalette scheme(QColor window, QColor text, QColor base, QColor highlight)
{
    // Starting from the style's standard palette keeps every role not set below valid. Only the
    // Active and Inactive groups are changed; the Disabled group keeps the style's colours.
    QPalette palette = QApplication::style()->standardPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, base);
        palette.setColor(group, QPalette::Highlight, highlight);
    }
    return palette;
}

// A clock the tests set, on the machine's timers: the window reads today from it and from
// nothing else.
class FakeClock final : public SystemClock {
public:
    // Time stands still between calls to set(): however long a test runs, now() gives the same
    // moment until the test moves it.
    [[nodiscard]] QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }

private:
    // Noon on 20 April lies in period 7, the second half of April: (4 - 1) * 2 + 1. cleanup() puts
    // the same moment back, and the expected texts that contain "днес" for period 7 rest on it.
    // Change the two together, along with those texts.
    QDateTime m_now{QDate(2026, 4, 20), QTime(12, 0)};
};

// The third colour, the base (27, 30, 32), is repeated as a number in followsASchemeChange(), so
// the two have to stay the same.
QPalette breezeDark()
{
    return scheme(QColor(42, 46, 50), QColor(252, 252, 252), QColor(27, 30, 32), QColor(61, 174, 233));
}

} // namespace

// Qt Test runs the private slots in the order they stand, with init() and cleanup() around every
// test and every data row, so each starts from a new window, the default date and the default
// palette. A slot ending in _data fills the table for the test it is named after. Helpers belong
// in the plain private sections: as slots they would be run as tests.
class CalendarWindowTest : public QObject {
    Q_OBJECT

private:
    // The window is given this clock's address, so the clock is declared before m_window: members
    // are destroyed in reverse order, and the clock outlives any window still open.
    FakeClock m_clock;
    std::unique_ptr<CalendarWindow> m_window;
    // Taken once, after the application is set up. The palette belongs to the whole application,
    // so a test that changes it would colour the tests after it if cleanup() did not put this one
    // back.
    QPalette m_defaultPalette;

    // The grab draws the window with all its children into an image of device pixels. On a scaled
    // screen it is larger than the window's logical size, which is why positions go through
    // devicePixels() or colourAt() before a pixel is read.
    QImage shot() { return m_window->grab().toImage(); }
    [[nodiscard]] int dpi() const { return m_window->logicalDpiY(); }
    [[nodiscard]] QRect fromTwips(int left, int top, int width, int height) const
    {
        // The leading colons are needed: inside the class this member hides the free function of
        // the same name. The vertical dots per inch serve for both directions.
        return ::fromTwips(QRect(left, top, width, height), dpi());
    }
    // `rect` in the window's logical pixels, as device pixels of a grab on a high-DPI screen.
    static QRect devicePixels(const QImage &image, const QRect &rect)
    {
        // A rectangle that falls between device pixels is widened outwards to whole ones. At a
        // ratio of 1.5, x 37 with width 16 runs from 55.5 to 79.5 and becomes pixels 55 to 79.
        // Cutting the result to the image keeps the loops over it from reading outside.
        const qreal ratio = image.devicePixelRatio();
        return QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect() &
               image.rect();
    }
    static QColor colourAt(const QImage &image, QPoint point)
    {
        // The scaled point is rounded to the nearest device pixel: at a ratio of 1.5, coordinate 5
        // gives 7.5 and so 8.
        return image.pixelColor((QPointF(point) * image.devicePixelRatio()).toPoint());
    }
    QColor colourAt(const QImage &image, const QWidget *widget)
    {
        // The widget's centre is in its own coordinates, while the image starts at the window's
        // corner, so it is mapped to the window first.
        return colourAt(image, widget->mapTo(m_window.get(), widget->rect().center()));
    }
    // The search goes through the children in their order, which for widgets that are not raised
    // or lowered is the order of creation. The occurrence numbers in labels_data() depend on it.
    QList<QLabel *> allLabels() const { return m_window->findChildren<QLabel *>(); }
    QList<QLabel *> labelsWithText(const QString &text) const
    {
        QList<QLabel *> found;
        for (QLabel *label : allLabels())
            if (label->text() == text)
                found << label;
        return found;
    }
    // A label's own area, less the line the next row of the strip lies over.
    static QRect ownArea(const QImage &image, const QLabel *label)
    {
        return devicePixels(image, label->geometry().adjusted(0, 0, 0, -1));
    }
    // Compares the middle pixel of every cell with the colour expected for the given row, -1
    // meaning plain stripes. QFAIL leaves only this helper: the test is marked as failed, but the
    // calling function goes on with its next line. The text in `when` tells which call it was.
    void checkStrip(int row, const char *when)
    {
        const QImage image = shot();
        for (int period = 0; period < pollen::periodCount; ++period) {
            const QColor actual = colourAt(image, m_window->cell(period));
            if (actual != expectedCell(period, row))
                QFAIL(qPrintable(QStringLiteral("%1: cell %2 is %3, expected %4")
                                     .arg(QString::fromUtf8(when))
                                     .arg(period)
                                     .arg(actual.name(), expectedCell(period, row).name())));
        }
    }
    // Every caption reads at 4.5:1 or better on its background, today's mark stands out at
    // 3:1 or better from the window's colour, and the backgrounds are the calendar's own
    // colours whatever the scheme.
    void checkCaptionsReadable(const char *scheme)
    {
        const QImage image = shot();
        QCOMPARE(colourAt(image, QPoint(2, 340 * m_window->height() / 345)), rgb(0xC0C0FF));
        for (const QLabel *label : allLabels()) {
            const QRect area = ownArea(image, label);
            const QColor background = commonestColour(image, area);
            // The colour painted must be the one the label's palette names. If something else
            // covered the label, or its background were not filled, the contrast below would be
            // measured against a colour nobody sees.
            QCOMPARE(background, label->palette().color(QPalette::Window));
            const QColor ink = strongestInk(image, area, background);
            const double ratio = contrast(ink, background);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: \"%2\" reads at %3:1 (%4 on %5)")
                                                  .arg(QString::fromUtf8(scheme), label->text())
                                                  .arg(ratio, 0, 'f', 2)
                                                  .arg(ink.name(), background.name())));
        }
        const QColor window = rgb(0xC0C0FF);
        // Searched over the mark's whole box, because its slanting edges are blended with the
        // window's colour and only the inside has the full ink.
        const QColor mark = strongestInk(image, devicePixels(image, m_window->todayMarker()->geometry()), window);
        QVERIFY2(contrast(mark, window) >= pollen::markContrast,
                 qPrintable(QStringLiteral("%1: today's mark stands out at %2:1 (%3 on %4)")
                                .arg(QString::fromUtf8(scheme))
                                .arg(contrast(mark, window), 0, 'f', 2)
                                .arg(mark.name(), window.name())));
        for (int period = 0; period < pollen::periodCount; ++period) {
            const QRect r = m_window->cell(period)->geometry();
            const QColor fill = colourAt(image, r.center());
            QCOMPARE(fill, expectedCell(period, m_window->selectedRow()));
            // The border belongs to the cell's own rectangle, so the middle of its top line must
            // be border and the centre must be fill. Both come from the same grab.
            const QColor border = colourAt(image, QPoint(r.center().x(), r.top()));
            QVERIFY2(contrast(border, fill) >= 4.5, qPrintable(QStringLiteral("%1: border of cell %2 is %3 on %4")
                                                                   .arg(QString::fromUtf8(scheme))
                                                                   .arg(period)
                                                                   .arg(border.name(), fill.name())));
        }
    }
    // Clicks a plant as a user would. Ctrl on the selected plant clears the selection, which
    // several tests use to get back to the plain stripes.
    void clickPlant(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidget *list = m_window->plantList();
        // The ten names do not fit the box, so a lower row may be out of sight, and a click at its
        // rectangle would miss the viewport. visualItemRect() measures from the viewport's corner,
        // which is why the click is sent to the viewport and not to the list.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }
    // Shows a new window and waits until it is both exposed and active. The focus tests need it
    // active, since no widget in an inactive window is the application's focus widget. A failed
    // wait leaves only this helper, with the test already marked as failed.
    void openWindow()
    {
        m_window = std::make_unique<CalendarWindow>(&m_clock);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

private slots:
    void initTestCase()
    {
        // The program's name, font and Qt's Bulgarian; the cells and today's mark make
        // themselves accessible, with no set-up of their own.
        pollen::setUpApplication();
        pollen::loadQtTranslation();
        // The text box's cursor stays put instead of blinking, so that two grabs compare.
        QApplication::setCursorFlashTime(0);
        // Read after the set-up above, so that cleanup() restores the palette the program itself
        // starts with.
        m_defaultPalette = QApplication::palette();
        // The tests index the written calendar by list row up to plantCount. If the sizes differ,
        // the failure here stops the whole run before a test can read past the end.
        QVERIFY(pollen::testing::writtenCalendar().size() == pollen::plantCount);
    }
    void init() { openWindow(); }
    void cleanup()
    {
        // The window goes first, so that it does not see the clock jump back or the palette
        // change. The next init() then builds its window under the restored date and colours.
        m_window.reset();
        m_clock.set(QDateTime(QDate(2026, 4, 20), QTime(12, 0)));
        QApplication::setPalette(m_defaultPalette);
    }

    void windowProperties()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral(POLLEN_TEST_PUBLISHER_ADDRESS "  Биология - алергии, полени"));
        // At 96 dpi 6915 by 5175 twips are 461 by 345 pixels. Equal minimum and maximum sizes then
        // make the window one that cannot be resized.
        const QSize size = fromTwips(0, 0, 6915, 5175).size();
        QCOMPARE(m_window->size(), size);
        QCOMPARE(m_window->minimumSize(), size);
        QCOMPARE(m_window->maximumSize(), size);
        const Qt::WindowFlags flags = m_window->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!m_window->windowIcon().isNull());
        // value(0) gives an invalid size if the icon has none, so the comparison fails with a
        // message where at(0) would stop the program.
        QCOMPARE(m_window->windowIcon().availableSizes().value(0), QSize(32, 32));
        QCOMPARE(colourAt(shot(), QPoint(2, size.height() - 5)), rgb(0xC0C0FF));
    }

    // Under QT_SCALE_FACTOR the whole window grows, and every test here checks it at that
    // scale; under other logical dots per inch the layout keeps its inches.
    void scaledByTheScreen()
    {
        // The test does not set a scale itself. It reads the one the run was started with, so the
        // same program covers other scales when it is started again with another value; with none
        // set the ratio has to be 1.
        const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        QCOMPARE(m_window->devicePixelRatio(), scale);
        if (qEnvironmentVariableIsSet("QT_FONT_DPI"))
            QCOMPARE(dpi(), qEnvironmentVariableIntValue("QT_FONT_DPI"));
        const QImage image = shot();
        // The expected size is the scaled logical size rounded to whole pixels: at 1.5, 461 by 345
        // gives 691.5 by 517.5 and so 692 by 518.
        QCOMPARE(image.size(), (QSizeF(fromTwips(0, 0, 6915, 5175).size()) * scale).toSize());
        // Every caption fits its label across, at any scale and any dots per inch.
        for (QLabel *label : allLabels()) {
            // Across, the whole text must fit. Downwards only the ascent is checked, so the font's
            // full line height may be larger than the label.
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->width(), qPrintable(label->text()));
            QVERIFY2(label->fontMetrics().ascent() <= label->height(), qPrintable(label->text()));
        }
    }

    // Under Qt's own palette, at every scale, every pixel the calendar draws itself is
    // accounted for exactly: the window's colour wherever no control stands; each caption's
    // background with nothing on it but its ink, where its text is laid out; each cell's fill
    // inside its border; today's mark in its ink. Glyphs are judged by their colours and
    // place, not their shapes, which are the fonts'.
    void ownPixelsUnderTheDefaultPalette_data() { selectionStates(); }
    void ownPixelsUnderTheDefaultPalette()
    {
        QFETCH(int, row);
        // The row is set directly and not clicked, so focus stays in the text box, as it does in
        // the bare window of the comparison test that shares these states.
        selectRow(row);
        // Under Qt's palette, black ink reads on every colour of the calendar.
        const QColor ink = QApplication::palette().color(QPalette::WindowText);
        // The checks below treat the ink as black. If the default palette had another text colour,
        // the program might mix two inks and the failures would point at the wrong thing, so this
        // is settled first.
        QCOMPARE(ink, QColor(Qt::black));
        // Without an alpha channel every pixel reads back as opaque, which comparing with rgb()
        // colours for exact equality needs.
        const QImage image = shot().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = m_window->devicePixelRatio();

        // Which child draws each device pixel: the topmost whose geometry holds it, or the
        // window itself (-1).
        QList<QWidget *> children;
        // Only direct children count: what stands inside the list or the text box belongs to that
        // control. Hidden children draw nothing and would claim pixels wrongly.
        for (QObject *object : m_window->children())
            if (auto *widget = qobject_cast<QWidget *>(object); widget != nullptr && widget->isVisible())
                children << widget;
        // One entry for each device pixel, row after row, so pixel (x, y) is at y * width + x.
        // Whatever no child claims stays at -1.
        std::vector<int> owner(static_cast<std::size_t>(image.width() * image.height()), -1);
        // Qt stacks later children over earlier ones. Going through them in that order and
        // overwriting leaves each pixel with the topmost child, so the line where two rows of
        // labels overlap is judged as the lower row's.
        for (int c = 0; c < children.size(); ++c) {
            const QRect r = devicePixels(image, children.at(c)->geometry());
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    owner[static_cast<std::size_t>(y * image.width() + x)] = c;
        }
        // Grouping the pixels by owner gives each check below exactly the pixels its control
        // shows, less any part another control covers.
        QHash<int, QList<QPoint>> drawnBy;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawnBy[owner[static_cast<std::size_t>(y * image.width() + x)]] << QPoint(x, y);

        // The window's own colour.
        for (const QPoint p : drawnBy.value(-1))
            if (image.pixelColor(p) != rgb(0xC0C0FF))
                QFAIL(qPrintable(QStringLiteral("the window shows %1 at %2,%3").arg(image.pixelColor(p).name()).arg(p.x()).arg(p.y())));

        // Counted so that the comparisons after the loop prove every control was met. A control
        // that was missing, hidden or of another type would otherwise be passed over without a
        // failure.
        int captions = 0, cells = 0, marks = 0;
        for (int c = 0; c < children.size(); ++c) {
            QWidget *child = children.at(c);
            const QList<QPoint> pixels = drawnBy.value(c);
            // The child's corner in device pixels, from which positions inside a cell or the mark
            // are counted.
            const QPoint origin = devicePixels(image, child->geometry()).topLeft();
            if (auto *label = qobject_cast<QLabel *>(child)) {
                ++captions;
                const QColor background = label->palette().color(QPalette::Window);
                QVERIFY2(calendarColours().contains(background.rgb()), qPrintable(background.name()));
                QCOMPARE(label->palette().color(QPalette::WindowText), ink);
                // Its own colour, and its ink or a blend of the two where the glyphs' edges are.
                QRect inked;
                double strongest = 0;
                for (const QPoint p : pixels) {
                    const QColor colour = image.pixelColor(p);
                    if (colour == background)
                        continue;
                    // No share means a colour that is not a mix of background and ink: a fringe
                    // from subpixel rendering, or something foreign drawn over the caption.
                    const std::optional<double> share = blendShare(colour, background, ink);
                    QVERIFY2(share, qPrintable(QStringLiteral("\"%1\" shows %2 at %3,%4 on %5")
                                                   .arg(label->text(), colour.name()).arg(p.x()).arg(p.y()).arg(background.name())));
                    // A null rectangle joined with another gives the other, so the first inked
                    // pixel starts the box and the rest extend it.
                    inked |= QRect(p, QSize(1, 1));
                    strongest = std::max(strongest, *share);
                }
                // Where a stroke covers a pixel, nearly all of it is ink (a hinted stem of
                // one pixel may still straddle two).
                QVERIFY2(strongest >= 0.75, qPrintable(QStringLiteral("\"%1\": ink at most %2 of the way")
                                                            .arg(label->text()).arg(strongest)));
                // The ink stands where the label lays out its text, and spans it.
                const QRect laidOut = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                                                   static_cast<int>(label->alignment()), true,
                                                                   label->text());
                // The text's place is worked out in the label's coordinates and moved by its
                // position into the window's. One device pixel is allowed on each side, for glyphs
                // that reach slightly over their advance and for rounding when scaled.
                const QRect text = devicePixels(image, laidOut.translated(label->pos())).adjusted(-1, -1, 1, 1);
                QVERIFY2(text.contains(inked), qPrintable(QStringLiteral("\"%1\": ink over %2,%3 %4x%5, text laid out over %6,%7 %8x%9")
                                                               .arg(label->text()).arg(inked.x()).arg(inked.y()).arg(inked.width()).arg(inked.height())
                                                               .arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())));
                // Lower limits, because glyphs seldom fill the box of their line: for a text box
                // of 40 by 20 pixels the ink must be at least 24 wide and 6 high. A caption cut
                // off or drawn only in part falls below them.
                QVERIFY2(inked.width() >= text.width() * 3 / 5 && inked.height() >= text.height() / 3,
                         qPrintable(label->text()));
            } else if (auto *cell = qobject_cast<PeriodCell *>(child)) {
                // A border one logical pixel wide in the ink, the cell's colour inside it.
                const int period = cells++;
                // The cells must come up among the window's children in the order of their
                // periods, since the running count is used as the period when the expected fill is
                // looked up.
                QCOMPARE(cell, m_window->cell(period));
                const QColor fill = expectedCell(period, row);
                const QSize size = cell->size();
                for (const QPoint p : pixels) {
                    // Dividing by the ratio and cutting off the fraction gives the logical pixel a
                    // device pixel belongs to. At a ratio of 2, device offsets 0 and 1 both give
                    // 0, so the border is expected to be two device pixels thick.
                    const QPoint at(static_cast<int>((p.x() - origin.x()) / ratio), static_cast<int>((p.y() - origin.y()) / ratio));
                    const bool edge = at.x() == 0 || at.y() == 0 || at.x() == size.width() - 1 || at.y() == size.height() - 1;
                    if (image.pixelColor(p) != (edge ? ink : fill))
                        QFAIL(qPrintable(QStringLiteral("cell %1 shows %2 at %3,%4").arg(period).arg(image.pixelColor(p).name()).arg(p.x()).arg(p.y())));
                }
            } else if (child == m_window->todayMarker()) {
                // A triangle pointing up, in the ink on the window's colour, blended at its
                // edges: as much ink as half its box, more of it towards the base.
                ++marks;
                const QColor window = rgb(0xC0C0FF);
                const QSize box = devicePixels(image, child->geometry()).size();
                // The ink in each line of the mark, as a sum of shares: a full pixel adds 1, one
                // half covered at the edge adds about 0.5. The sum over the lines is thus the area
                // in pixels, blending included.
                std::vector<double> rows(static_cast<std::size_t>(box.height()), 0.0);
                bool fullInk = false;
                for (const QPoint p : pixels) {
                    const QColor colour = image.pixelColor(p);
                    const std::optional<double> share = blendShare(colour, window, ink);
                    QVERIFY2(share, qPrintable(colour.name()));
                    rows[static_cast<std::size_t>(p.y() - origin.y())] += *share;
                    fullInk = fullInk || colour == ink;
                }
                // Without this a pale triangle could still have the right shape; at least one
                // pixel must have the ink's exact colour.
                QVERIFY(fullInk);
                double covered = 0;
                for (std::size_t y = 0; y < rows.size(); ++y) {
                    // Each line must hold at least as much ink as the one above, less half a pixel
                    // for uneven blending. That tells a triangle pointing up from one pointing
                    // down, which has the same area.
                    covered += rows[y];
                    if (y > 0)
                        QVERIFY2(rows[y] >= rows[y - 1] - 0.5, qPrintable(QStringLiteral("row %1").arg(y)));
                }
                // A triangle covers half its box. For 9 by 7 pixels that is 31.5, and a tenth
                // either way allows 28.35 to 34.65.
                const double half = box.width() * box.height() / 2.0;
                QVERIFY2(std::abs(covered - half) <= half / 10, qPrintable(QStringLiteral("%1 of %2").arg(covered).arg(half)));
            }
        }
        QCOMPARE(captions, int(pollen::layout::labelCount));
        QCOMPARE(cells, pollen::periodCount);
        QCOMPARE(marks, 1);
    }

    // The list and the text box are the platform's: they look as Qt draws a bare list and
    // text box of the same size, content and state in the same run, whatever Qt's version,
    // style and fonts; the program adds nothing of its own to them.
    void listAndTextAsQtDrawsThem_data() { selectionStates(); }
    void listAndTextAsQtDrawsThem()
    {
        QFETCH(int, row);
        selectRow(row);
        // Taken while the calendar is still shown and active. It is hidden further down, so that
        // the bare window can be the active one for its own grab; selection colours can differ in
        // an inactive window.
        const QImage image = shot().convertToFormat(QImage::Format_RGB32);
        // In a window of the same colour, size and place, with the same content and focus,
        // grabbed while it is the active one.
        QWidget bare;
        QPalette palette = bare.palette();
        palette.setColor(QPalette::Window, rgb(0xC0C0FF));
        bare.setPalette(palette);
        bare.setFixedSize(m_window->size());
        auto *list = new QListWidget(&bare);
        // The geometry and item texts are copied from the window, so this test compares appearance
        // only. Whether they are right in themselves is checked by plantListAndText().
        list->setGeometry(m_window->plantList()->geometry());
        for (int i = 0; i < m_window->plantList()->count(); ++i)
            list->addItem(m_window->plantList()->item(i)->text());
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (row >= 0)
            list->setCurrentRow(row);
        auto *text = new QTextEdit(&bare);
        text->setGeometry(m_window->informationText()->geometry());
        // The raw text is used because toPlainText() turns no-break spaces into ordinary ones.
        // Lines could then wrap elsewhere in the bare box, and the two images would differ for a
        // reason that has nothing to do with drawing.
        text->setPlainText(m_window->informationText()->document()->toRawText());
        text->setReadOnly(true);
        // Set after setReadOnly(), which chooses interaction flags of its own and would replace
        // these if it came later.
        text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The calendar opens with the focus in its text, so the bare window gets the same, and
        // frame and cursor are drawn in the same state.
        text->setFocus();
        bare.move(m_window->pos());
        m_window->hide();
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));
        bare.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bare));
        const QImage qts = bare.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The sizes must agree before the pixels are compared, because the loop reads both images
        // at the same coordinates.
        QCOMPARE(qts.size(), image.size());
        for (const QWidget *platform : {static_cast<QWidget *>(list), static_cast<QWidget *>(text)}) {
            const QRect r = devicePixels(image, platform->geometry());
            int differing = 0;
            QPoint first;
            // Every differing pixel is counted, but the increment gives 0 only the first time, so
            // `first` keeps the topmost one, and the leftmost in its line, for the message.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (image.pixel(x, y) != qts.pixel(x, y) && differing++ == 0)
                        first = QPoint(x, y);
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: %2 pixels differ from Qt's own, the first at %3,%4")
                                                    .arg(QString::fromLatin1(platform->metaObject()->className()))
                                                    .arg(differing).arg(first.x()).arg(first.y())));
        }
    }

private:
    // The data shared by the two pixel tests. It stands in a plain private section because Qt Test
    // would run it as a test if it were a slot. Row -1 means that nothing is selected, row 2 is
    // the oak.
    static void selectionStates()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("at start") << -1;
        QTest::newRow("oak") << 2;
    }
    // A negative row leaves the new window as it is, with nothing selected. Otherwise the pending
    // events are handled before the caller takes its grab.
    void selectRow(int row)
    {
        if (row >= 0) {
            m_window->plantList()->setCurrentRow(row);
            QCoreApplication::processEvents();
        }
    }
    // The colours the calendar fixes for its captions, whatever the desktop's scheme.
    static QList<QRgb> calendarColours()
    {
        // The window's own colour is left out on purpose, so a caption that merely lets the window
        // show through is not accepted. rgb() adds the full alpha byte, as background.rgb() does
        // on the other side of the comparison.
        return {rgb(0xFFC080).rgb(), rgb(0xFFE0C0).rgb(), rgb(0x80FF80).rgb(), rgb(0x80FFFF).rgb(),
                rgb(0xFF80FF).rgb(), rgb(0xFF00FF).rgb(), rgb(0xFF0000).rgb()};
    }
    // How far `colour` lies from `background` towards `ink` (0 to 1), if it lies between them
    // the same share of the way in every channel (as antialiased glyphs and edges blend, with
    // or without gamma), give or take rounding; none if it has a colour of its own, or a fringe.
    static std::optional<double> blendShare(const QColor &colour, const QColor &background, const QColor &ink)
    {
        // Worked through for black ink on 0xFFC080, which is (255, 192, 128): the pixel (128, 96,
        // 64) has shares 0.498, 0.5 and 0.5 and gives 0.499. The pixel (255, 96, 64) has shares 0,
        // 0.5 and 0.5; they lie more than 0.1 apart, so it counts as a fringe and gives none.
        const int c[] = {colour.red(), colour.green(), colour.blue()};
        const int b[] = {background.red(), background.green(), background.blue()};
        const int i[] = {ink.red(), ink.green(), ink.blue()};
        // They start the wrong way round, so the first channel measured sets both. If no channel
        // is measured they stay that way, which the test after the loop recognises.
        double lowest = 1.0, highest = 0.0;
        for (int k = 0; k < 3; ++k) {
            // Every channel must lie between background and ink, with 2 to spare for rounding.
            // That includes channels too alike to measure: on pure red with black ink, green and
            // blue cannot give a share, but they still have to stay near 0.
            if (c[k] < std::min(b[k], i[k]) - 2 || c[k] > std::max(b[k], i[k]) + 2)
                return std::nullopt;
            // Only channels at least 64 apart are measured. Over a shorter distance one step of
            // rounding would move the share so far that honest blends would seem to disagree.
            if (std::abs(b[k] - i[k]) >= 64) {
                const double share = double(c[k] - b[k]) / double(i[k] - b[k]);
                lowest = std::min(lowest, share);
                highest = std::max(highest, share);
            }
        }
        if (highest < lowest)
            return std::nullopt; // no channel tells background from ink
        if (highest - lowest > 0.1)
            return std::nullopt;
        // The 2 allowed above can carry a share just below 0 or above 1, so the middle is brought
        // back into range.
        return std::clamp((highest + lowest) / 2, 0.0, 1.0);
    }

private slots:

    // Each scheme with the fixed colours its text reads on at 4.5:1 or better, worked out by
    // hand from WCAG 2.1's formula: there a caption keeps the desktop's text colour, on every
    // other colour it is black. Two greys fall either side, close to the line: #545454 reads
    // at 4.73 on the odd stripe and 3.53 on the third month's colour, #585858 at 4.44 on the
    // odd stripe and 5.65 on the even one.
    void inkUnderEveryScheme_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QList<QColor>>("textReadsOn");
        // The window's colour followed by the colours captions stand on. Only label backgrounds
        // are looked up in these lists, so the entry for the window itself does not affect a
        // caption.
        const QList<QColor> everyFixedColour = {rgb(0xC0C0FF), rgb(0xFFE0C0), rgb(0xFFC080), rgb(0x80FF80),
                                                rgb(0xFF00FF), rgb(0xFF0000), rgb(0x80FFFF), rgb(0xFF80FF)};
        QTest::newRow("Qt's default") << QApplication::palette() << everyFixedColour;
        QTest::newRow("Breeze Dark") << breezeDark() << QList<QColor>{};
        QTest::newRow("high contrast") << scheme(Qt::black, Qt::yellow, Qt::black, Qt::cyan) << QList<QColor>{};
        // Only pure red is missing: the dark grey text reads there at about 3.8, below 4.5, while
        // black reaches 5.25. The caption for strong activity is therefore black and the others
        // keep the desktop's grey.
        QTest::newRow("Breeze") << scheme(QColor(239, 240, 241), QColor(35, 38, 41), Qt::white, QColor(61, 174, 233))
                                << QList<QColor>{rgb(0xC0C0FF), rgb(0xFFE0C0), rgb(0xFFC080), rgb(0x80FF80),
                                                 rgb(0xFF00FF), rgb(0x80FFFF), rgb(0xFF80FF)};
        QTest::newRow("white on grey") << scheme(Qt::darkGray, Qt::white, Qt::darkGray, Qt::blue) << QList<QColor>{};
        QTest::newRow("grey #545454 on white") << scheme(Qt::white, rgb(0x545454), Qt::white, Qt::blue)
                                               << QList<QColor>{rgb(0xFFE0C0), rgb(0xFFC080), rgb(0x80FF80), rgb(0x80FFFF)};
        QTest::newRow("grey #585858 on white") << scheme(Qt::white, rgb(0x585858), Qt::white, Qt::blue)
                                               << QList<QColor>{rgb(0xFFE0C0), rgb(0x80FF80), rgb(0x80FFFF)};
    }
    void inkUnderEveryScheme()
    {
        QFETCH(QPalette, palette);
        QFETCH(QList<QColor>, textReadsOn);
        // The old window is gone before the palette changes, so the new one is built under the
        // scheme from the start. Switching under an open window is tested by
        // followsASchemeChange().
        m_window.reset();
        QApplication::setPalette(palette);
        openWindow();
        checkCaptionsReadable(QTest::currentDataTag());
        // Checked once with the stripes and again with a plant selected, because the cells' inks
        // have to follow the level colours as well.
        clickPlant(2);
        checkCaptionsReadable(QTest::currentDataTag());
        checkStrip(2, "oak");
        // Where the desktop's text colour reads well, it is the one used.
        const QColor text = palette.color(QPalette::WindowText);
        // The palette's text colour is compared here and not the pixels, since blended glyphs need
        // not contain the exact ink; the pixels were judged for contrast above.
        for (const QLabel *label : allLabels()) {
            const QColor background = label->palette().color(QPalette::Window);
            const QColor expected = textReadsOn.contains(background) ? text : QColor(Qt::black);
            QVERIFY2(label->palette().color(QPalette::WindowText) == expected,
                     qPrintable(QStringLiteral("'%1' on %2: %3, expected %4")
                                    .arg(label->text(), background.name(),
                                         label->palette().color(QPalette::WindowText).name(), expected.name())));
        }
        // The list and the text keep the desktop's own colours.
        for (QWidget *widget : {static_cast<QWidget *>(m_window->plantList()),
                                static_cast<QWidget *>(m_window->informationText())})
            for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Highlight,
                                                   QPalette::HighlightedText, QPalette::Button})
                QCOMPARE(widget->palette().color(role), QApplication::palette().color(role));
        const QImage image = shot();
        QListWidget *list = m_window->plantList();
        // Row 3 is not the selected one, and two pixels in from its right end lies beyond its
        // short name, so the pixel there must be the plain base colour of the desktop's scheme.
        const QRect item = list->visualItemRect(list->item(3));
        QCOMPARE(colourAt(image, list->viewport()->mapTo(m_window.get(), QPoint(item.right() - 2, item.center().y()))),
                 palette.color(QPalette::Base));
    }

    // A desktop that switches scheme while the program runs is followed at once.
    void followsASchemeChange()
    {
        // A plant is selected before the switch, so the change is tested on cells that show levels
        // and not only on the stripes.
        clickPlant(2);
        QApplication::setPalette(breezeDark());
        QCoreApplication::processEvents();
        checkCaptionsReadable("switched to Breeze Dark");
        QCOMPARE(m_window->informationText()->palette().color(QPalette::Base), QColor(27, 30, 32));
        QApplication::setPalette(scheme(QColor(239, 240, 241), QColor(35, 38, 41), Qt::white, Qt::blue));
        QCoreApplication::processEvents();
        checkCaptionsReadable("switched back to Breeze");
        // Green reads well with Breeze's dark grey, so the swatch must take up the desktop's
        // colour again. Black left over from the dark scheme would still be readable and pass the
        // contrast check, but not this one.
        QCOMPARE(m_window->swatch(0)->palette().color(QPalette::WindowText), QColor(35, 38, 41));
    }

    void fontIsTimesTwelvePoints()
    {
        const QFont font = m_window->font();
        QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        // font.family() is only the name asked for; QFontInfo tells which font is really used.
        // Where Times New Roman is not installed, Liberation Serif is accepted because its glyphs
        // have the same widths, so captions fit alike.
        const QString drawn = QFontInfo(font).family();
        QVERIFY2(drawn == QStringLiteral("Times New Roman") || drawn == QStringLiteral("Liberation Serif"),
                 qPrintable(drawn));
        // The search also reaches the widgets inside the list and the text box, such as viewports
        // and scroll bars, so a style that gives one of them another font is noticed.
        for (QWidget *child : m_window->findChildren<QWidget *>())
            QVERIFY2(child->font() == font, qPrintable(child->metaObject()->className()));
    }

    void applicationNames()
    {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("pollen-calendar"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(POLLEN_TEST_APP_ID));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("text");
        // Which of the labels with the same text is meant, counted from 0 in the order of
        // creation.
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("centred");

        QTest::newRow("title") << QStringLiteral("Биология - календар за полени") << 0 << QRect(960, 0, 4575, 375)
                               << rgb(0xFFC080) << true;
        const char *const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
        // The three colours repeat through the year: months 1, 4, 7 and 10 take the first, 2, 5, 8
        // and 11 the second, the rest the third.
        const unsigned monthColours[] = {0x80FF80, 0x80FFFF, 0xFF80FF};
        // "I" and "II" stand both as months and as half-months; months are created first.
        for (int m = 0; m < 12; ++m)
            QTest::addRow("month %d", m + 1) << QString::fromLatin1(numerals[m]) << 0
                                             << QRect(300 + 500 * m, 600, 500, 255) << rgb(monthColours[m % 3])
                                             << true;
        // The month of the same name is occurrence 0, so half-months count from 1: i = 0 is the
        // "I" numbered 1, i = 1 the "II" numbered 1, and i = 23 the "II" numbered 1 + 11 = 12.
        for (int i = 0; i < 24; ++i)
            QTest::addRow("half-month %d", i) << QString::fromLatin1(i % 2 == 0 ? "I" : "II") << 1 + i / 2
                                              << QRect(300 + 250 * i, 840, 250, 255)
                                              << rgb(i % 2 == 0 ? 0xFFE0C0 : 0xFFC080) << true;
        QTest::newRow("legend heading") << QStringLiteral("Легенда:") << 0 << QRect(5640, 1800, 1095, 255)
                                        << rgb(0xFFC080) << false;
        QTest::newRow("weak") << QStringLiteral("Слабо") << 0 << QRect(5640, 2040, 1095, 255) << rgb(0x80FF80)
                              << false;
        QTest::newRow("moderate") << QStringLiteral("Умерено") << 0 << QRect(5640, 2280, 1095, 255)
                                  << rgb(0xFF00FF) << false;
        QTest::newRow("strong") << QStringLiteral("Силно") << 0 << QRect(5640, 2520, 1095, 255) << rgb(0xFF0000)
                                << false;
    }

    void labels()
    {
        QFETCH(QString, text);
        QFETCH(int, occurrence);
        QFETCH(QRect, twips);
        QFETCH(QColor, background);
        QFETCH(bool, centred);

        const QList<QLabel *> found = labelsWithText(text);
        // Stops the test here if too few labels have this text, since at() below must not be given
        // an index past the end.
        QVERIFY(occurrence < found.size());
        QLabel *label = found.at(occurrence);
        QCOMPARE(label->geometry(), ::fromTwips(twips, dpi()));
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
        // Only the horizontal part is compared; the alignment also holds a vertical flag, which
        // would make a plain comparison fail.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, centred ? Qt::AlignHCenter : Qt::AlignLeft);
        const QImage image = shot();
        // Read from the grab and not from the palette, so it also proves that the background is
        // really painted and that nothing covers it.
        QCOMPARE(commonestColour(image, ownArea(image, label)), background);
    }

    void cellsTileAndStartInStripes()
    {
        const QImage image = shot();
        for (int i = 0; i < pollen::periodCount; ++i) {
            PeriodCell *cell = m_window->cell(i);
            QCOMPARE(cell->geometry(), fromTwips(300 + 250 * i, 1080, 250, 255));
            // A single-pixel border all round, in the ink for the cell's colour, the colour inside
            // it.
            const QColor border = pollen::inkFor(pollen::fromQColor(expectedCell(i, -1)));
            // Four of the five points tested below are on different sides or corners, and the
            // pixel one step in from the top left corner must already be fill: that holds the
            // border to a single logical pixel.
            const QRect r = cell->geometry();
            for (const QPoint edge : {r.topLeft(), r.bottomRight(), QPoint(r.left(), r.center().y()),
                                      QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom())})
                QCOMPARE(colourAt(image, edge), border);
            QCOMPARE(colourAt(image, r.topLeft() + QPoint(1, 1)), expectedCell(i, -1));
            // No gap and no overlap, although widths differ by a pixel: at 96 dpi they run 17, 16,
            // 17.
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
        // Compared row by row, so the order counts as well as the names. Other tests use these
        // rows as numbers: 0 for ragweed, 2 for oak, 9 for ash.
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

        QTextEdit *text = m_window->informationText();
        QCOMPARE(text->geometry(), fromTwips(120, 3120, 6735, 1815));
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(text->verticalScrollBar()->isVisible());
        QCOMPARE(text->wordWrapMode(), QTextOption::WordWrap);
        QCOMPARE(text->lineWrapMode(), QTextEdit::WidgetWidth);
        const QString content = text->toPlainText();
        // Six line ends including the one that closes the text, so there are six paragraphs;
        // textReportsWhereItsLinesStand() goes through exactly that many.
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

    // Entering the list selects nothing; the first key then acts as if no plant were current,
    // and every later key steps from the plant it chose.
    void firstKeyInTheList_data()
    {
        // keys[i] is pressed and rows[i] is the row that must then be selected, so both lists need
        // the same length. In the last case End gives 9, Up gives 8 and Home gives 0.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("Down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << QList<int>{0, 1};
        QTest::newRow("Up") << QList<int>{Qt::Key_Up, Qt::Key_Down} << QList<int>{0, 1};
        QTest::newRow("Home") << QList<int>{Qt::Key_Home, Qt::Key_End} << QList<int>{0, 9};
        QTest::newRow("End") << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Home} << QList<int>{9, 8, 0};
    }
    void firstKeyInTheList()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, rows);
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_window->plantList());
        QVERIFY(m_window->plantList()->selectedItems().isEmpty());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // The keys are kept as int so that the column can be a plain QList<int>, and are
            // turned back into key codes here.
            QTest::keyClick(m_window->plantList(), static_cast<Qt::Key>(keys[i]));
            QCOMPARE(m_window->selectedRow(), rows[i]);
            checkStrip(rows[i], "after a key");
        }
    }

    void firstKeyAfterTheSelectionIsCleared()
    {
        clickPlant(4);
        // Ctrl and a click take the selection away, but a list widget still remembers row 4 as the
        // current one. Left to itself it would step to row 5 on Down; the calendar is expected to
        // begin again at row 0.
        clickPlant(4, Qt::ControlModifier);
        QCOMPARE(m_window->selectedRow(), -1);
        QTest::keyClick(m_window->plantList(), Qt::Key_Down);
        QCOMPARE(m_window->selectedRow(), 0);
    }

    void closedByCtrlQAndCtrlW_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W);
    }
    void closedByCtrlQAndCtrlW()
    {
        QFETCH(int, key);
        clickPlant(1);
        QTest::keyClick(m_window->plantList(), static_cast<Qt::Key>(key), Qt::ControlModifier);
        // Waits up to two seconds while events are handled, so the test does not depend on the
        // window closing within the key press itself.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 2000);
    }

    // Qt's own texts are Bulgarian too, whatever the desktop's language.
    void qtsOwnTextsInBulgarian()
    {
        // The menu is made for the caller, who has to delete it, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(m_window->informationText()->createStandardContextMenu());
        QStringList texts;
        // An action's text can carry a shortcut after a tab and an & before its access key.
        // "&Copy" with a tab and "Ctrl+C" becomes "Copy", so the comparison is with the bare word.
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        QVERIFY2(!texts.contains(QStringLiteral("Copy")) && !texts.contains(QStringLiteral("Select All")),
                 qPrintable(texts.join(QStringLiteral(", "))));
        QVERIFY2(texts.contains(QStringLiteral("Копиране")), qPrintable(texts.join(QStringLiteral(", "))));
    }

    void textCannotBeEditedButCanBeRead()
    {
        QTextEdit *text = m_window->informationText();
        const QString before = text->toPlainText();
        // Typing, both ways of deleting and a new line are tried in turn; one comparison after
        // them is enough, since any that had an effect would change the text.
        QTest::keyClicks(text, QStringLiteral("abc"));
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(text->toPlainText(), before);
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        // The text is longer than its box: the keyboard scrolls to its last line.
        QVERIFY(text->verticalScrollBar()->value() > 0);
        // cursorRect() is measured in the viewport, so lying inside the viewport's rectangle means
        // the end of the text has really been scrolled into view.
        QVERIFY(text->viewport()->rect().contains(text->cursorRect()));
        QVERIFY(text->textCursor().atEnd());
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
        // The letter is the Cyrillic one that the text begins with. Selecting it from the keyboard
        // shows that reading and copying work though editing does not.
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("О"));
    }

    // The rows of a case are clicked one after another in the same window, so each step also shows
    // that the colours of the plant before it are gone. Clicking the same plant twice must leave
    // it selected, not switch it off.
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
        // The click gives the list both its focus and its current row, from which the arrow keys
        // then step through every plant to row 9; Up after that has to land on 8.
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

    // The tooltip as it is written, the name as a voice reads it well.
    void cellsSayInWordsWhatTheyShow_data()
    {
        // Row -1 means nothing selected. Periods count half-months from 0, so 6 is 1 to 15 April
        // and 7 is 16 to 30 April, which holds the default date and therefore says "днес" as well.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("none selected") << -1 << 6 << QStringLiteral("1–15\u00A0април") << QStringLiteral("от първи до петнадесети април")
                                       << QStringLiteral("първа половина на април");
        QTest::newRow("oak, moderate") << 2 << 6 << QStringLiteral("1–15\u00A0април: Дъб\u00A0– умерено")
                                       << QStringLiteral("от първи до петнадесети април, Дъб, умерено")
                                       << QStringLiteral("първа половина на април");
        QTest::newRow("oak, strong, today") << 2 << 7 << QStringLiteral("16–30\u00A0април, днес: Дъб\u00A0– силно")
                                            << QStringLiteral("от шестнадесети до тридесети април, днес, Дъб, силно")
                                            << QStringLiteral("втора половина на април");
        QTest::newRow("oak, none") << 2 << 0 << QStringLiteral("1–15\u00A0януари: Дъб\u00A0– няма активност")
                                   << QStringLiteral("от първи до петнадесети януари, Дъб, няма активност")
                                   << QStringLiteral("първа половина на януари");
        QTest::newRow("ash, weak") << 9 << 5 << QStringLiteral("16–31\u00A0март: Ясен\u00A0– слабо")
                                   << QStringLiteral("от шестнадесети до тридесет и първи март, Ясен, слабо")
                                   << QStringLiteral("втора половина на март");
        // The end of February is given so that it holds in any year: "28/29" for the eye, and for
        // the voice "to the end of the month", with no slash to be read out.
        QTest::newRow("birch, february") << 1 << 3 << QStringLiteral("16–28/29\u00A0февруари: Брезови\u00A0– слабо")
                                         << QStringLiteral("от шестнадесети февруари до края на месеца, Брезови, слабо")
                                         << QStringLiteral("втора половина на февруари");
        QTest::newRow("ragweed") << 0 << 16 << QStringLiteral("1–15\u00A0септември: Амброзия\u00A0– силно")
                                 << QStringLiteral("от първи до петнадесети септември, Амброзия, силно")
                                 << QStringLiteral("първа половина на септември");
    }

    void cellsSayInWordsWhatTheyShow()
    {
        QFETCH(int, row);
        QFETCH(int, period);
        QFETCH(QString, tooltip);
        QFETCH(QString, name);
        QFETCH(QString, description);
        if (row >= 0)
            clickPlant(row);
        PeriodCell *cell = m_window->cell(period);
        // Qt keeps the interface and frees it with the widget, so it is not deleted here.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(cell);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), QAccessible::Graphic);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(cell->toolTip(), tooltip);
        // Its description is the half-month's name, never the tooltip read out in its place.
        QCOMPARE(accessible->text(QAccessible::Description), description);
    }

    void cellNamesFollowEverySelection()
    {
        // Indexed by the written level from 0 to 3, so the order of these words must not change.
        const QStringList words = {QStringLiteral("няма активност"), QStringLiteral("слабо"),
                                   QStringLiteral("умерено"), QStringLiteral("силно")};
        for (const int row : {1, 0, 9}) {
            clickPlant(row);
            for (int period = 0; period < pollen::periodCount; ++period) {
                const QString name = QAccessible::queryAccessibleInterface(m_window->cell(period))->text(QAccessible::Name);
                const QString today = period == m_window->todayPeriod() ? QStringLiteral(", днес") : QString();
                const QString plant = QString::fromStdString(pollen::testing::writtenCalendar().at(static_cast<std::size_t>(row)).name);
                const QString word = words.at(writtenLevel(row, period));
                // Comparing the end of the name checks three things at once: the word for today
                // only in today's cell, the right plant, and the level. For birch in period 6 the
                // name must end in ", Брезови, силно".
                QVERIFY2(name.endsWith(today + QStringLiteral(", ") + plant + QStringLiteral(", ") + word), qPrintable(name));
            }
        }
        clickPlant(9, Qt::ControlModifier);
        QCOMPARE(m_window->cell(6)->accessibleName(), QStringLiteral("от първи до петнадесети април"));
        QCOMPARE(m_window->cell(7)->accessibleName(), QStringLiteral("от шестнадесети до тридесети април, днес"));
    }

    // What a screen reader is given reads well aloud: letters, digits, spaces, commas and full
    // stops only, in any cell, header, plant or today's mark; a Bulgarian voice names every
    // other mark ("-", "–", "(", ")", quotes, ":", "/", ";") aloud.
    void accessibleTextsHaveNoSymbolsToReadAloud()
    {
        QStringList texts;
        // -1 has to come first: it does not clear anything, it only leaves the new window without
        // a selection. After any other row the cells would still name that plant.
        for (const int row : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
            if (row >= 0)
                clickPlant(row);
            for (int period = 0; period < pollen::periodCount; ++period)
                texts << m_window->cell(period)->accessibleName();
        }
        for (int period = 0; period < pollen::periodCount; ++period) {
            QAccessibleInterface *header = QAccessible::queryAccessibleInterface(m_window->periodHeader(period));
            texts << header->text(QAccessible::Name) << header->text(QAccessible::Description);
        }
        QListWidget *list = m_window->plantList();
        for (int row = 0; row < list->count(); ++row) {
            QAccessibleInterface *item = QAccessible::queryAccessibleInterface(list)->child(row);
            QVERIFY(item != nullptr);
            texts << item->text(QAccessible::Name) << item->text(QAccessible::Description);
        }
        QAccessibleInterface *marker = QAccessible::queryAccessibleInterface(m_window->todayMarker());
        texts << marker->text(QAccessible::Name);
        // The pattern covers the whole text and needs at least one character, so an empty name
        // fails too. The only space allowed is the ordinary one; the no-break spaces used in
        // tooltips do not match.
        const QRegularExpression plain(QStringLiteral("^[\\p{L}\\p{N} ,.]+$"));
        // Tries the pattern itself on two texts it must refuse, one with a dash and one with
        // brackets. A pattern that let everything through would make the loop below worthless.
        QVERIFY(!plain.match(QStringLiteral("пик 1–15 юни")).hasMatch() && !plain.match(QStringLiteral("(сезон)")).hasMatch());
        for (const QString &text : std::as_const(texts))
            QVERIFY2(plain.match(text).hasMatch(), qPrintable(text));
        // Today's mark tells no tooltip besides its name.
        QCOMPARE(marker->text(QAccessible::Description), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->child(2)->text(QAccessible::Description),
                 QStringLiteral("Сезон от първи април до петнадесети юни, пик от шестнадесети април до петнадесети май, днес силна активност."));
    }

    // The information text tells assistive technology where each of its characters stands:
    // the first of each paragraph lower than the one before, so that each line is read once.
    void textReportsWhereItsLinesStand()
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_window->informationText());
        QVERIFY(accessible != nullptr);
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text != nullptr);
        const QString content = text->text(0, text->characterCount());
        // The two texts must be equal, because positions found in `content` are used below as
        // character offsets in the accessible interface.
        QCOMPARE(content, m_window->informationText()->toPlainText());
        int previousTop = -1;
        qsizetype start = 0;
        for (int paragraph = 0; paragraph < 6; ++paragraph) {
            const QRect rect = text->characterRect(int(start));
            QVERIFY2(rect.isValid() && rect.top() > previousTop,
                     qPrintable(QStringLiteral("paragraph %1 at %2").arg(paragraph).arg(rect.top())));
            previousTop = rect.top();
            // The next paragraph starts just after the line end. If a line end were missing,
            // indexOf would give -1 and `start` would go back to 0, whose character is not lower
            // than the last one, so the next round would fail.
            start = content.indexOf(QChar(u'\n'), start) + 1;
        }
        // Within a line, characters stand left to right.
        QVERIFY(text->characterRect(1).left() > text->characterRect(0).left());
    }

    // Today's mark: under today's cell, in the empty band, in an ink that stands out.
    void todayMarker_data()
    {
        // The expected period is (month - 1) * 2, plus 1 from the 16th on: 20 April gives 7 and 31
        // December gives 23. 15 and 16 June stand on either side of the change, and 29 February
        // needs a leap year, hence 2028.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("20 April") << QDate(2026, 4, 20) << 7 << QStringLiteral("Днес е 20\u00A0април\u00A0– втората половина на месеца.")
                                  << QStringLiteral("Днес е двадесети април, втората половина на месеца.");
        QTest::newRow("1 January") << QDate(2027, 1, 1) << 0 << QStringLiteral("Днес е 1\u00A0януари\u00A0– първата половина на месеца.")
                                   << QStringLiteral("Днес е първи януари, първата половина на месеца.");
        QTest::newRow("15 June") << QDate(2026, 6, 15) << 10 << QStringLiteral("Днес е 15\u00A0юни\u00A0– първата половина на месеца.")
                                 << QStringLiteral("Днес е петнадесети юни, първата половина на месеца.");
        QTest::newRow("16 June") << QDate(2026, 6, 16) << 11 << QStringLiteral("Днес е 16\u00A0юни\u00A0– втората половина на месеца.")
                                 << QStringLiteral("Днес е шестнадесети юни, втората половина на месеца.");
        QTest::newRow("29 February") << QDate(2028, 2, 29) << 3 << QStringLiteral("Днес е 29\u00A0февруари\u00A0– втората половина на месеца.")
                                     << QStringLiteral("Днес е двадесет и девети февруари, втората половина на месеца.");
        QTest::newRow("31 December") << QDate(2026, 12, 31) << 23 << QStringLiteral("Днес е 31\u00A0декември\u00A0– втората половина на месеца.")
                                     << QStringLiteral("Днес е тридесет и първи декември, втората половина на месеца.");
    }
    void todayMarker()
    {
        QFETCH(QDate, date);
        QFETCH(int, period);
        QFETCH(QString, words);
        QFETCH(QString, spoken);
        // The clock is set while no window exists, so the new window takes the date when it is
        // built. A date that changes under an open window is left to todayFollowsMidnight().
        m_window.reset();
        m_clock.set(QDateTime(date, QTime(9, 30)));
        openWindow();
        QCOMPARE(m_window->todayPeriod(), period);
        QWidget *marker = m_window->todayMarker();
        QVERIFY(marker->isVisible());
        const QRect mark = marker->geometry();
        const QRect cell = m_window->cell(period)->geometry();
        // The mark is 9 by 7 pixels at 96 dpi, each side rounded separately: at 120 dpi 11.25 and
        // 8.75 become 11 by 9.
        QCOMPARE(mark.size(), QSize(qRound(9 * dpi() / 96.0), qRound(7 * dpi() / 96.0)));
        // One pixel of difference is allowed because a mark and a cell of which only one has an
        // odd width cannot have the same middle pixel.
        QVERIFY2(std::abs(mark.center().x() - cell.center().x()) <= 1, "centred under today's cell");
        // Whole-number division: 2 pixels at 96 dpi, still 2 at 120, 3 at 144. At least this much
        // must stay free between the mark and the cell above, and between the mark and the list
        // below.
        const int clear = 2 * dpi() / 96;
        QVERIFY(mark.top() > cell.bottom() + clear);
        QVERIFY(mark.bottom() + clear < m_window->plantList()->geometry().top());
        // The sentence written for the eye, and as a voice says a date; a picture to assistive
        // technology.
        QCOMPARE(marker->toolTip(), words);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(marker);
        QCOMPARE(accessible->role(), QAccessible::Graphic);
        QCOMPARE(accessible->text(QAccessible::Name), spoken);
        QVERIFY(m_window->cell(period)->toolTip().endsWith(QStringLiteral(", днес")));

        // Drawn in the band and nothing else there: the mark's ink at its middle, at 3:1 or
        // more against the window, and the window's own colour everywhere else in the band.
        const QImage image = shot();
        // Near the base the triangle is widest, so the middle of that line is full ink and not a
        // blended edge.
        const QColor ink = colourAt(image, QPoint(mark.center().x(), mark.bottom() - 1));
        QVERIFY2(contrast(ink, rgb(0xC0C0FF)) >= 3.0, qPrintable(ink.name()));
        // The band runs from the line below the cells to the line above the list, at 96 dpi from
        // 89 to 119, over the window's full width.
        const int bandTop = cell.bottom() + 1;
        const int bandBottom = m_window->plantList()->geometry().top() - 1;
        // Widened to whole device pixels, so blended edges of the mark on a scaled screen are not
        // reported as stray colour in the band.
        const QRect markPixels = devicePixels(image, mark);
        for (const QRect &band : {devicePixels(image, QRect(0, bandTop, m_window->width(), bandBottom - bandTop + 1))})
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x)
                    if (!markPixels.contains(x, y) && image.pixelColor(x, y) != rgb(0xC0C0FF))
                        QFAIL(qPrintable(QStringLiteral("the band shows %1 at %2,%3").arg(image.pixelColor(x, y).name()).arg(x).arg(y)));
    }

    // Left open across midnight into the next half-month, the mark and the words follow.
    void todayFollowsMidnight()
    {
        m_window.reset();
        // A fifth of a second before midnight, so a real timer set for the rest of the day is soon
        // due. The fake clock stands still: even if opening the window takes longer than that, the
        // date is still 15 April and period 6 is the right answer.
        m_clock.set(QDateTime(QDate(2026, 4, 15), QTime(23, 59, 59, 800)));
        openWindow();
        QCOMPARE(m_window->todayPeriod(), 6);
        const int before = m_window->todayMarker()->geometry().center().x();
        // Moves only the time that is read. Nothing tells the window, so it has to notice by
        // itself while the next line handles events for up to three seconds.
        m_clock.set(QDateTime(QDate(2026, 4, 16), QTime(0, 0, 0, 100)));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->todayPeriod(), 7, 3000);
        QVERIFY(std::abs(m_window->todayMarker()->geometry().center().x() - m_window->cell(7)->geometry().center().x()) <= 1);
        QVERIFY(m_window->todayMarker()->geometry().center().x() > before);
        QCOMPARE(m_window->todayMarker()->toolTip(), QStringLiteral("Днес е 16\u00A0април\u00A0– втората половина на месеца."));
        QVERIFY(m_window->cell(7)->accessibleName().endsWith(QStringLiteral(", днес")));
        QVERIFY(!m_window->cell(6)->accessibleName().endsWith(QStringLiteral(", днес")));
        // The oak is moderate in period 6 and strong in period 7, so "силно" here proves that the
        // list's texts were written anew and not only the mark moved.
        QCOMPARE(m_window->plantList()->item(2)->data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Дъб: сезон 1\u00A0април\u00A0– 15\u00A0юни, пик 16\u00A0април\u00A0– 15\u00A0май; днес: силно"));
    }

    void headersNameTheirPlants_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("first half of April") << 6 << QStringLiteral("1–15\u00A0април: силно\u00A0– Брезови, Ясен; умерено\u00A0– Дъб")
                                             << QStringLiteral("От първи до петнадесети април. Силна активност при Брезови и Ясен. Умерена активност при Дъб.");
        QTest::newRow("January") << 0 << QStringLiteral("1–15\u00A0януари: няма активни растения")
                                 << QStringLiteral("От първи до петнадесети януари. Няма активни растения.");
        // A plant whose name contains a comma is quoted in the tooltip, to tell it from two plants
        // in the list. The spoken text drops both comma and quotes and joins the last name with
        // "и".
        QTest::newRow("second half of July") << 13
            << QStringLiteral("16–31\u00A0юли: умерено\u00A0– Амброзия, Липа; слабо\u00A0– Живовляк, Житни, Копривови, Пелин, "
                              "„Щир, лобода“")
            << QStringLiteral("От шестнадесети до тридесет и първи юли. Умерена активност при Амброзия и Липа. Слаба "
                              "активност при Живовляк, Житни, Копривови, Пелин и Щир лобода.");
    }
    void headersNameTheirPlants()
    {
        QFETCH(int, period);
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QLabel *header = m_window->periodHeader(period);
        QCOMPARE(header->text(), QString::fromLatin1(period % 2 == 0 ? "I" : "II"));
        QCOMPARE(header->toolTip(), text);
        // The visible caption stays "I" or "II"; the plants are told only in the tooltip and in
        // the accessible description.
        QCOMPARE(QAccessible::queryAccessibleInterface(header)->text(QAccessible::Description), spoken);
    }

    void plantsTellTheirSeason()
    {
        QListWidget *list = m_window->plantList();
        QCOMPARE(list->item(2)->text(), QStringLiteral("Дъб"));
        // The days follow from the half-months: the season covers periods 6 to 10, so 1 April to
        // 15 June, and the peak periods 7 and 8, so 16 April to 15 May.
        QCOMPARE(list->item(2)->data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Дъб: сезон 1\u00A0април\u00A0– 15\u00A0юни, пик 16\u00A0април\u00A0– 15\u00A0май; днес: силно"));
        QCOMPARE(list->item(2)->data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Сезон от първи април до петнадесети юни, пик от шестнадесети април до петнадесети май, днес силна активност."));
        // A plant out of season on the default date: 20 April is before 16 July, so today's level
        // is given in words as no activity and is not left out.
        QCOMPARE(list->item(0)->toolTip(),
                 QStringLiteral("Амброзия: сезон 16\u00A0юли\u00A0– 30\u00A0ноември, пик 16\u00A0август\u00A0– 15\u00A0септември; днес: няма активност"));
        for (int row = 0; row < pollen::plantCount; ++row)
            QCOMPARE(list->item(row)->text(), QString::fromUtf8(pollen::testing::writtenCalendar()[static_cast<std::size_t>(row)].name));
    }

    void everythingElseIsAnnouncedByName()
    {
        // The search also finds viewports and scroll bars inside the controls. The filter on the
        // parent leaves the window's direct children, which are the ones that need a name here.
        for (QWidget *widget : m_window->findChildren<QWidget *>()) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            if (!accessible || !widget->isVisible() || widget->parentWidget() != m_window.get())
                continue;
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), widget->metaObject()->className());
        }
        const QList<QLabel *> april = labelsWithText(QStringLiteral("IV"));
        QCOMPARE(QAccessible::queryAccessibleInterface(april.value(0))->text(QAccessible::Name), QStringLiteral("април"));
        // Occurrence 0 of "II" is the month of February; 1 is the first half-month with that
        // caption, the second half of January.
        QCOMPARE(QAccessible::queryAccessibleInterface(labelsWithText(QStringLiteral("II")).value(1))->text(QAccessible::Name),
                 QStringLiteral("втора половина на януари"));
        QCOMPARE(QAccessible::queryAccessibleInterface(m_window->swatch(1))->text(QAccessible::Name),
                 QStringLiteral("Умерено"));
    }

    void hoveringChangesNothing()
    {
        clickPlant(3);
        QTest::mouseMove(m_window->cell(12));
        // The tooltip event is sent directly, so the test does not wait for the delay a resting
        // mouse would need.
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), m_window->cell(12)->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(m_window->cell(12), &help);
        checkStrip(3, "after hovering");
    }

    void clicksElsewhereChangeNothing()
    {
        clickPlant(4);
        QTest::mouseClick(m_window->cell(7), Qt::LeftButton);
        QTest::mouseClick(m_window->swatch(0), Qt::LeftButton);
        // This point lies in the band below the strip, right of the list and above the legend: at
        // 96 dpi x 441 and y 100, where only the window itself is hit.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(m_window->width() - 20, 100 * dpi() / 96));
        QTest::mouseClick(m_window->informationText()->viewport(), Qt::LeftButton);
        // Down also moves the selection in the list, so pressing it in the text box shows that the
        // key stays with the control that has the focus.
        QTest::keyClick(m_window->informationText(), Qt::Key_Down);
        checkStrip(4, "after clicks elsewhere");
    }
};

// The macro creates the QApplication before the test object, which initTestCase() relies on when
// it sets the font and palette. The include after it is needed because a class with Q_OBJECT is
// defined in this .cpp: its generated code must be compiled where the class is known.
QTEST_MAIN(CalendarWindowTest)
#include "calendar_window_test.moc"
