#include "print_page.hpp"

#include "calendar_window.hpp"
#include "clock.hpp"
#include "qt_conversions.hpp"

#include <QAction>
#include <QKeySequence>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace pollen {

namespace {

Date dateOf(const QDate &date)
{
    return {date.year(), date.month(), date.day()};
}

// The print job's name, which is also the file a PDF is offered as: plain spaces, which a file
// name wants, where the page's title keeps a no-break one before its dash.
QString jobName(PlantSet mine)
{
    return toQString(print::pageTitle({mine, true})).replace(QChar(0x00A0), u' ');
}

print::Paper paperOf(const QPrinter &printer)
{
    // The whole paper, turned as the user turned it; whole tenths, none beyond its edge.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    return {static_cast<int>(paper.width() * 10), static_cast<int>(paper.height() * 10)};
}

} // namespace

void setUpPrinter(QPrinter &printer, PlantSet mine)
{
    // Size and orientation each on its own: a printer refuses a whole layout whose margins are
    // narrower than it can print, and the page's own margins are wide enough for any printer.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setDocName(jobName(mine));
}

void paintPage(QPrinter &printer, PlantSet mine, const Date &printed)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const print::Paper paper = paperOf(printer);
    const print::Sheet sheet = print::sheetFor(paper, {mine, true});
    // The sheet's tenths of a millimetre to the printer's dots, from the paper's corner (a full
    // page), shrunk where the sheet is larger than its paper.
    const double dots = printer.resolution() / 254.0 * sheet.scale;
    const auto toDots = [dots](int tenths) { return tenths * dots; };
    QPen line(toQColor(print::lineInk));
    line.setWidthF(toDots(print::lineWidth));
    for (const print::Box &box : print::pageBoxes({mine, true}, printed, paper)) {
        const QRectF rect(toDots(box.left), toDots(box.top), toDots(box.width), toDots(box.height));
        if (box.fill)
            painter.fillRect(rect, toQColor(*box.fill));
        if (box.outlined) {
            painter.setPen(line);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        if (box.text.empty())
            continue;
        QFont font = CalendarWindow::calendarFont();
        font.setPointSizeF(box.points * sheet.scale);
        font.setBold(box.bold);
        painter.setFont(font);
        painter.setPen(toQColor(box.ink()));
        const double inset = box.centred ? 0.0 : toDots(print::textInset);
        painter.drawText(rect.adjusted(inset, 0, -inset, 0),
                         (box.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                         toQString(box.text));
    }
    painter.end();
}

void showPrintPreview(QWidget *parent, const Clock &clock)
{
    // The one clock's date, read as the preview opens: the page says when it was printed.
    const Date printed = dateOf(clock.now().date());
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, noPlants);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [printed](QPrinter *target) { paintPage(*target, noPlants, printed); });
    // The print key prints from the preview too, as in a browser's: its tool bar's print button
    // takes no keyboard focus. Printed as that button prints, through Qt's print dialog.
    auto *printKey = new QAction(toQString(printAction), &preview);
    printKey->setShortcut(QKeySequence::Print);
    preview.addAction(printKey);
    QObject::connect(printKey, &QAction::triggered, &preview, [&preview, &printer, printed] {
        QPrintDialog dialog(&printer, &preview);
        if (dialog.exec() != QDialog::Accepted)
            return;
        paintPage(printer, noPlants, printed);
        preview.accept();
    });
    // Fitted to the page's width, where the signs read: fitted whole, a laptop's screen shows the
    // page at half its size. By Qt's own button, named alike in every language, so that the tool
    // bar shows the fit; by the view itself where a Qt names it otherwise.
    if (QAction *fitWidth = preview.findChild<QAction *>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto *view = preview.findChild<QPrintPreviewWidget *>())
        view->fitToWidth();
    // Big enough for the page to be read and for the whole tool bar, its print button last:
    // Qt's own size hides that button behind the bar's extension arrow.
    if (const QScreen *screen = preview.screen()) {
        const QRect available = screen->availableGeometry();
        const int height = available.height() * 9 / 10;
        const QToolBar *bar = preview.findChild<QToolBar *>();
        const int wanted = std::max(bar != nullptr ? bar->sizeHint().width() : 0, height * 4 / 5);
        preview.resize(std::min(wanted, available.width() * 9 / 10), height);
    }
    preview.exec();
}

} // namespace pollen
