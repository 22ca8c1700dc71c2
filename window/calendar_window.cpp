#include "calendar_window.hpp"

#include "calendar/period_names.hpp"

#include "build_config.hpp"
#include "information_text.hpp"
#include "period_cell.hpp"
#include "qt_conversions.hpp"
#include "window_layout.hpp"

#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

namespace layout = pollen::layout;
using pollen::toQString;

constexpr int fontPointSize = 12;

QRect toQRect(const layout::TwipRect &twips)
{
    const layout::PixelRect r = twips.toPixels();
    return {r.left, r.top, r.width, r.height};
}

void setBackground(QWidget *widget, pollen::Colour colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, pollen::toQColor(colour));
    widget->setPalette(palette);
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
    for (const std::string_view paragraph : pollen::informationParagraphs)
        text += toQString(paragraph) + QLatin1Char('\n');
    return text;
}

} // namespace

CalendarWindow::CalendarWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral(POLLEN_PUBLISHER_ADDRESS "  ") + toQString(layout::windowCaption));
    setWindowIcon(programIcon());
    setFont(calendarFont());
    setBackground(this, pollen::palette::windowBackground);
    setAutoFillBackground(true);
    setFixedSize(toQRect(layout::clientArea).size());

    // The text comes first so that it holds the keyboard focus when the window opens.
    createInformationText();
    createLabels();
    createCells();
    createPlantList();
    setTabOrder(m_informationText, m_plantList);
    m_informationText->setFocus();

    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        move(available.left() + (available.width() - width()) / 2,
             available.top() + (available.height() - height()) / 2);
    }

    // What the window does on load: the legend gets its colours before it is ever seen.
    pollen::colourLegend(*this);
}

void CalendarWindow::createLabels()
{
    for (const layout::LabelRow &row : layout::labelRows) {
        auto *label = new QLabel(toQString(row.text), this);
        label->setGeometry(toQRect(row.rect));
        label->setAlignment(row.alignment == layout::Alignment::Centre ? Qt::AlignCenter
                                                                      : Qt::AlignLeft | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        if (row.background)
            setBackground(label, *row.background);
        // Roman numerals read aloud badly: headers are announced by what they stand for.
        switch (row.role) {
        case layout::LabelRole::MonthHeader:
            label->setAccessibleName(toQString(pollen::monthNames[static_cast<std::size_t>(row.index)]));
            break;
        case layout::LabelRole::PeriodHeader:
            label->setAccessibleName(toQString(pollen::periodHalfName(row.index)));
            break;
        case layout::LabelRole::Swatch:
            m_swatches[static_cast<std::size_t>(row.index)] = label;
            break;
        default:
            break;
        }
    }
}

void CalendarWindow::createCells()
{
    for (int period = 0; period < pollen::periodCount; ++period) {
        auto *cell = new PeriodCell(pollen::stripeColour(period), this);
        cell->setGeometry(toQRect(layout::cell(period)));
        cell->setAccessibleDescription(toQString(pollen::periodHalfName(period)));
        m_cells[static_cast<std::size_t>(period)] = cell;
    }
    describeCells(-1);
}

// The cells speak only by colour; their names and tooltips say the same in words.
void CalendarWindow::describeCells(int row)
{
    for (int period = 0; period < pollen::periodCount; ++period) {
        const QString name = toQString(pollen::cellName(period, row));
        PeriodCell *cell = m_cells[static_cast<std::size_t>(period)];
        cell->setAccessibleName(name);
        cell->setToolTip(name);
    }
}

void CalendarWindow::createPlantList()
{
    m_plantList = new QListWidget(this);
    m_plantList->setGeometry(toQRect(layout::plantList));
    m_plantList->setAccessibleName(QStringLiteral("Растения"));
    m_plantList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_plantList->setSortingEnabled(false);
    // Every name takes one line; measuring each again at every repaint would be wasted.
    m_plantList->setUniformItemSizes(true);
    m_plantList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < pollen::plantCount; ++row)
        m_plantList->addItem(toQString(pollen::plantName(row)));
    // Fires for every change of selection, by mouse or keyboard, and when it is cleared.
    connect(m_plantList, &QListWidget::itemSelectionChanged, this, &CalendarWindow::onSelectionChanged);
}

void CalendarWindow::createInformationText()
{
    m_informationText = new QPlainTextEdit(this);
    m_informationText->setGeometry(toQRect(layout::informationText));
    m_informationText->setAccessibleName(QStringLiteral("Сенна хрема и проектът"));
    m_informationText->setReadOnly(true);
    m_informationText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_informationText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_informationText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_informationText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_informationText->setWordWrapMode(QTextOption::WordWrap);
    m_informationText->setPlainText(informationDocument());
}

void CalendarWindow::onSelectionChanged()
{
    pollen::paintPeriods(*this);
    describeCells(selectedRow());
}

QFont CalendarWindow::calendarFont()
{
    // Where Times New Roman is missing, fontconfig puts its metric twin Liberation Serif in its place.
    QFont font(QStringLiteral("Times New Roman"), fontPointSize, QFont::Normal);
    font.setStyleHint(QFont::Serif);
    return font;
}

int CalendarWindow::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_plantList->selectedItems();
    return selected.isEmpty() ? -1 : m_plantList->row(selected.first());
}

std::string_view CalendarWindow::levelText(int period, int row) const
{
    return pollen::levelText(period, row);
}

void CalendarWindow::setCellColour(int period, pollen::Colour colour)
{
    if (PeriodCell *target = cell(period))
        target->setColour(colour);
}

void CalendarWindow::setSwatchColour(int swatch, pollen::Colour colour)
{
    if (QLabel *target = this->swatch(swatch))
        setBackground(target, colour);
}

PeriodCell *CalendarWindow::cell(int period) const
{
    return pollen::isPeriod(period) ? m_cells[static_cast<std::size_t>(period)] : nullptr;
}

QLabel *CalendarWindow::swatch(int level) const
{
    return level >= 0 && level < pollen::levelCount ? m_swatches[static_cast<std::size_t>(level)] : nullptr;
}
