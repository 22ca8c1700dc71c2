#include "calendar_window.hpp"
#include "calendar/icalendar.hpp"
#include "calendar_file_words.hpp"
#include "calendar/part_words.hpp"

#include "calendar/seasons.hpp"
#include "calendar/words.hpp"

#include "application.hpp"
#include "build_config.hpp"
#include "clock.hpp"
#include "calendar/information_text.hpp"
#include "palette_ink.hpp"
#include "period_cell.hpp"
#include "plant_list.hpp"
#include "print_module.hpp"
#include "qt_conversions.hpp"
#include "today_marker.hpp"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>

#include <algorithm>
#include <chrono>

namespace pollen {

namespace {

// When the date is read again. Just after the next day begins, this long after so that the
// clock surely shows it.
constexpr std::chrono::milliseconds afterMidnight{50};
// And at least this often, so that a step of the wall clock, which the wake-ups do not see,
// shows within a minute; no more often, so that the window sleeps.
constexpr std::chrono::milliseconds longestWait = std::chrono::minutes{1};
// Never sooner than this, whatever the clock says: a clock that stands still just before
// midnight, or a next day that cannot be found, wakes the window once a second, not in a loop.
constexpr std::chrono::milliseconds shortestWait = std::chrono::seconds{1};
static_assert(afterMidnight < shortestWait && shortestWait < longestWait);

// The wait from `now`, local time, to the next reading. The next day begins where the time
// zone has it: where daylight saving time starts at midnight, 00:00 does not exist and the
// day begins at 01:00.
std::chrono::milliseconds untilNextReading(const QDateTime &now)
{
    const QDateTime nextDay = now.date().addDays(1).startOfDay();
    const std::chrono::milliseconds untilNextDay{nextDay.isValid() ? now.msecsTo(nextDay) : 0};
    return std::clamp(untilNextDay + afterMidnight, shortestWait, longestWait);
}

Date toDate(const QDate &date)
{
    return {date.year(), date.month(), date.day()};
}

// A label on a colour the program fixes: that colour behind it, the ink chosen for it in front.
void setFixedColour(QLabel *label, Colour background)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, toQColor(background));
    palette.setColor(QPalette::WindowText, inkFor(background));
    label->setPalette(palette);
}

QIcon programIcon()
{
    // Read as PNG outright: left to guess the format, Qt loads every image plugin to ask it.
    QImageReader reader(QStringLiteral(":/icons/pollen-calendar.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QString informationDocument()
{
    QString text;
    for (const std::string_view paragraph : informationParagraphs)
        text += toQString(paragraph) + QLatin1Char('\n');
    return text;
}

} // namespace

CalendarWindow::CalendarWindow(Clock *clock, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_clock(clock != nullptr ? clock : new SystemClock(this))
{
    // Twips are inches: at the screen's logical dots per inch the captions, whose points grow
    // with it, keep their room.
    m_dpi = logicalDpiY();
    setWindowTitle(QStringLiteral(POLLEN_PUBLISHER_ADDRESS "  ") + toQString(layout::windowCaption));
    setWindowIcon(programIcon());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(pollen::palette::windowBackground));
    setPalette(palette);
    setFixedSize(toQRect(layout::clientArea).size());

    // The text comes first so that it holds the keyboard focus when the window opens.
    createInformationText();
    createLabels();
    createCells();
    createPlantList();
    createTodayMarker();
    createShortcuts();
    m_informationText->setFocus();
    placeOnScreen();

    // What the window does on load: the legend gets its colours before it is ever seen.
    colourLegend(*this);
}

QRect CalendarWindow::toQRect(const layout::TwipRect &twips) const
{
    const layout::PixelRect r = twips.toPixels(m_dpi);
    return {r.left, r.top, r.width, r.height};
}

void CalendarWindow::createLabels()
{
    for (std::size_t n = 0; n < layout::labelRows.size(); ++n) {
        const layout::LabelRow &row = layout::labelRows[n];
        auto *label = new QLabel(toQString(row.text), this);
        label->setGeometry(toQRect(row.rect));
        label->setAlignment(row.alignment == layout::Alignment::Centre ? Qt::AlignCenter
                                                                      : Qt::AlignLeft | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        if (row.background)
            setFixedColour(label, *row.background);
        describeLabel(label, row);
        if (row.role == layout::LabelRole::Swatch)
            m_swatches[static_cast<std::size_t>(row.index)] = label;
        if (row.role == layout::LabelRole::PeriodHeader)
            m_periodHeaders[static_cast<std::size_t>(row.index)] = label;
        m_labels[n] = label;
    }
}

// A header is announced by what it stands for, not by its numeral; a half-month's header
// tells its plants besides, written as its tooltip and spoken as its description.
void CalendarWindow::describeLabel(QLabel *label, const layout::LabelRow &row)
{
    switch (row.role) {
    case layout::LabelRole::MonthHeader:
        label->setAccessibleName(toQString(monthHeaderWords(row.index).name));
        break;
    case layout::LabelRole::PeriodHeader: {
        const PartWords words = halfHeaderWords(row.index);
        label->setAccessibleName(toQString(words.name));
        label->setToolTip(toQString(words.tooltip));
        label->setAccessibleDescription(toQString(words.description));
        break;
    }
    case layout::LabelRole::Title:
    case layout::LabelRole::LegendHeading:
    case layout::LabelRole::Swatch:
        break; // their captions say it
    }
}

void CalendarWindow::createCells()
{
    for (int period = 0; period < periodCount; ++period) {
        auto *cell = new PeriodCell(stripeColour(period), this);
        cell->setGeometry(toQRect(layout::cell(period)));
        cell->setAccessibleDescription(toQString(cellPartWords(period, -1, -1).description));
        m_cells[static_cast<std::size_t>(period)] = cell;
    }
}

// The cells speak only by colour; their names and tooltips say the same in words: the
// tooltip as it is written, the name as a voice reads it well.
void CalendarWindow::describeCells(int row)
{
    const int today = todayPeriod();
    for (int period = 0; period < periodCount; ++period) {
        PeriodCell *cell = m_cells[static_cast<std::size_t>(period)];
        const PartWords words = cellPartWords(period, row, today);
        cell->setAccessibleName(toQString(words.name));
        cell->setToolTip(toQString(words.tooltip));
    }
}

void CalendarWindow::createPlantList()
{
    m_plantList = new PlantList(this);
    m_plantList->setGeometry(toQRect(layout::plantList));
    m_plantList->setAccessibleName(toQString(plantListName));
    for (int row = 0; row < plantCount; ++row)
        m_plantList->addItem(toQString(plantName(row)));
    // The item texts stay the names; each plant's season is told beside them.
    // Fires for every change of selection, by mouse or keyboard, and when it is cleared.
    connect(m_plantList, &QListWidget::itemSelectionChanged, this, &CalendarWindow::onSelectionChanged);
    connect(m_plantList, &PlantList::calendarFileRequested, this, &CalendarWindow::saveCalendarFile);
    connect(m_plantList, &PlantList::printRequested, this, [this] { openPrintPreview(this, *m_clock); });
}

void CalendarWindow::saveCalendarFile(int row)
{
    if (!isPlantRow(row))
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder.isEmpty() ? QDir::homePath() : folder)
                                  .filePath(toQString(plantCalendarFileName(row)));
    // As QFileDialog::getSaveFileName would ask, and a name typed without a suffix gets ".ics".
    QFileDialog dialog(this, toQString(saveCalendarTitle).arg(toQString(plantName(row))), suggested,
                       toQString(calendarFileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(toQString(calendarFileSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Moment stamp{{now.date().year(), now.date().month(), now.date().day()},
                       now.time().hour(), now.time().minute(), now.time().second()};
    const std::string text = plantCalendar(row, stamp);
    // Written whole or not at all, the file it replaces kept until then: a file the user's
    // calendar is to import must never be cut short. The text goes to a temporary file that
    // takes the file's name only once all of it is written. Its buffer is flushed, and
    // checked, before the commit, which on Qt 6.4 reports success when that flush fails (a
    // full disk) and puts the empty file in the old one's place.
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly) &&
                 file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
                 file.flush();
    QString reason = file.errorString(); // before cancelWriting() puts its own words there
    if (!saved)
        file.cancelWriting();
    else if (!(saved = file.commit()))
        reason = file.errorString();
    if (!saved)
        QMessageBox::warning(this, windowTitle(),
                             toQString(calendarNotSaved).arg(QDir::toNativeSeparators(path), reason));
}

void CalendarWindow::createInformationText()
{
    // A QTextEdit rather than a plain text edit: its layout stands in one coordinate space, so
    // a screen reader's flat review finds every line where it is, once, in order.
    m_informationText = new QTextEdit(this);
    m_informationText->setAcceptRichText(false);
    m_informationText->setGeometry(toQRect(layout::informationText));
    m_informationText->setAccessibleName(toQString(informationTextName));
    m_informationText->setReadOnly(true);
    m_informationText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_informationText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_informationText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_informationText->setWordWrapMode(QTextOption::WordWrap);
    m_informationText->setPlainText(informationDocument());
}

void CalendarWindow::createTodayMarker()
{
    m_todayMarker = new TodayMarker(this);
    connect(m_clock, &Clock::alarm, this, &CalendarWindow::readTodayAndRearm);
    connect(m_clock, &Clock::wallClockSet, this, &CalendarWindow::readTodayAndRearm);
    readTodayAndRearm();
}

// Today's mark, the cells' names and the plants' seasons follow the date: read now, again
// just after the next day begins and once a minute until then, whenever the system says the
// wall clock was set, and whenever the window is shown or activated again (after a change of
// time zone, say).
void CalendarWindow::readTodayAndRearm()
{
    const QDateTime now = m_clock->now();
    m_clock->wakeAfter(untilNextReading(now));
    if (now.date() == m_today)
        return;
    m_today = now.date();
    const int period = todayPeriod();
    const QRect cell = toQRect(layout::cell(std::max(period, 0)));
    const int width = layout::toPixels(layout::markerWidth, m_dpi);
    const int height = layout::toPixels(layout::markerHeight, m_dpi);
    const int top = layout::toPixels(layout::bandTop + layout::markerGap, m_dpi);
    m_todayMarker->setGeometry(cell.left() + (cell.width() - width) / 2, top, width, height);
    m_todayMarker->setVisible(isPeriod(period));
    const PartWords mark = todayMarkWords(toDate(m_today));
    m_todayMarker->setToolTip(toQString(mark.tooltip));
    m_todayMarker->setAccessibleName(toQString(mark.name));
    describeCells(selectedRow());
    describePlants();
}

void CalendarWindow::describePlants()
{
    const int today = todayPeriod();
    for (int row = 0; row < plantCount; ++row) {
        QListWidgetItem *item = m_plantList->item(row);
        const PartWords words = plantPartWords(row, today);
        item->setData(Qt::ToolTipRole, toQString(words.tooltip));
        // Read after the plant's name, in the same breath:
        // "Дъб. Сезон от първи април до петнадесети юни, …".
        item->setData(Qt::AccessibleDescriptionRole, toQString(words.description));
    }
}

int CalendarWindow::todayPeriod() const
{
    return periodOfDate(toDate(m_today));
}

bool CalendarWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        readTodayAndRearm();
    return QWidget::event(event);
}

// On Wayland the program ends as its window is closed, before Qt takes the window down: Qt 6.4
// frees a surface's pending frame callback on this thread while its Wayland event thread may
// be handling it, and libwayland then aborts (wl_proxy_unref's assertion), about one close in
// a hundred on a busy machine. A closed window is the program's end, and it keeps nothing to
// save; elsewhere the window closes as usual, and the program ends after it (finishRun).
void CalendarWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && endsBeforeQtTeardown(QGuiApplication::platformName()))
        endProcess(0);
}

// The desktop's keys to quit and to close (Ctrl+Q and Ctrl+W on KDE and GNOME) close the
// window, and nothing is asked. Ctrl+Q and Ctrl+W count even where the platform names other
// keys; each key is bound once, as a key bound twice would do nothing.
void CalendarWindow::createShortcuts()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit) +
                               QKeySequence::keyBindings(QKeySequence::Close);
    keys << QKeySequence(Qt::CTRL | Qt::Key_Q) << QKeySequence(Qt::CTRL | Qt::Key_W);
    QList<QKeySequence> bound;
    for (const QKeySequence &key : keys) {
        if (bound.contains(key))
            continue;
        bound << key;
        new QShortcut(key, this, this, &QWidget::close);
    }
    // Ctrl+P: the overview of every plant in Qt's print preview, from which it prints.
    new QShortcut(QKeySequence::Print, this, this, [this] { openPrintPreview(this, *m_clock); });
}

// Centred on the screen's available area; on a screen smaller than the window its top-left
// corner stays inside that area, so the title bar can still be reached.
void CalendarWindow::placeOnScreen()
{
    const QScreen *screen = this->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    move(available.left() + std::max(0, (available.width() - width()) / 2),
         available.top() + std::max(0, (available.height() - height()) / 2));
}

void CalendarWindow::inkLabels()
{
    for (QLabel *label : m_labels)
        if (label != nullptr && label->palette().isBrushSet(QPalette::Active, QPalette::Window))
            setFixedColour(label, fromQColor(label->palette().color(QPalette::Window)));
}

void CalendarWindow::changeEvent(QEvent *event)
{
    // A new colour scheme (the desktop switched to dark, say) brings a new text colour:
    // choose every caption's ink again. The cells ask for theirs whenever they paint.
    if (event->type() == QEvent::PaletteChange)
        inkLabels();
    QWidget::changeEvent(event);
}

void CalendarWindow::onSelectionChanged()
{
    paintPeriods(*this);
    describeCells(selectedRow());
}

QListWidget *CalendarWindow::plantList() const
{
    return m_plantList;
}

int CalendarWindow::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_plantList->selectedItems();
    return selected.isEmpty() ? -1 : m_plantList->row(selected.first());
}

std::string_view CalendarWindow::levelText(int period, int row) const
{
    return pollen::levelText(period, row); // the table's, not this view's own
}

void CalendarWindow::setCellColour(int period, Colour colour)
{
    if (PeriodCell *target = cell(period))
        target->setColour(colour);
}

void CalendarWindow::setSwatchColour(int swatch, Colour colour)
{
    if (QLabel *target = this->swatch(swatch))
        setFixedColour(target, colour);
}

PeriodCell *CalendarWindow::cell(int period) const
{
    return isPeriod(period) ? m_cells[static_cast<std::size_t>(period)] : nullptr;
}

QWidget *CalendarWindow::todayMarker() const
{
    return m_todayMarker;
}

QLabel *CalendarWindow::periodHeader(int period) const
{
    return isPeriod(period) ? m_periodHeaders[static_cast<std::size_t>(period)] : nullptr;
}

QLabel *CalendarWindow::swatch(int level) const
{
    return level >= 0 && level < levelCount ? m_swatches[static_cast<std::size_t>(level)] : nullptr;
}

} // namespace pollen
