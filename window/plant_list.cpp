#include "plant_list.hpp"

#include "calendar/icalendar.hpp"
#include "calendar/overview.hpp"
#include "qt_conversions.hpp"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace pollen {

PlantList::PlantList(QWidget *parent) : QListWidget(parent)
{
    // Every name takes one line; measuring each again at every repaint would be wasted.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PlantList::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    int first = -1;
    if (plain && count() > 0 && selectedItems().isEmpty()) {
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Home:
            first = 0;
            break;
        case Qt::Key_End:
            first = count() - 1;
            break;
        default:
            break;
        }
    }
    // The Menu key and Shift+F10 open the context menu. Qt on X11 passes the Menu key on as a
    // plain key press to a list, which would ignore it.
    if ((plain && event->key() == Qt::Key_Menu) ||
        (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier)) {
        event->accept();
        showMenuForSelected();
        return;
    }
    if (first < 0) {
        QListWidget::keyPressEvent(event);
        return;
    }
    const bool stays = currentRow() == first; // Qt reports the focus only when the row changes
    setCurrentRow(first, QItemSelectionModel::ClearAndSelect);
    if (stays)
        reportFocus(first);
    event->accept();
}

void PlantList::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse)
        // A scroll area's events come in its viewport's terms.
        showMenu(indexAt(event->pos()).row(), event->globalPos());
    else
        showMenuForSelected();
    event->accept();
}

void PlantList::showMenuForSelected()
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        showMenu(-1, mapToGlobal(QPoint(0, 0)));
    else
        showMenu(row(selected.first()), viewport()->mapToGlobal(visualItemRect(selected.first()).center()));
}

void PlantList::showMenu(int row, QPoint at)
{
    QMenu menu(this);
    QAction *add = menu.addAction(toQString(addToCalendarAction));
    add->setEnabled(row >= 0);
    // The overview of every plant prints whichever plant is chosen, or none.
    QAction *print = menu.addAction(toQString(printAction));
    print->setShortcut(QKeySequence::Print);
    QAction *chosen = menu.exec(at);
    if (chosen == add && row >= 0)
        emit calendarFileRequested(row);
    else if (chosen == print)
        emit printRequested();
}

void PlantList::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    // Qt reports the list's own focus once this returns; the plant's must come after it.
    QTimer::singleShot(0, this, [this] {
        const QList<QListWidgetItem *> selected = selectedItems();
        if (!selected.isEmpty())
            reportFocus(row(selected.first()));
    });
}

void PlantList::reportFocus(int row)
{
    if (!QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row); // a list's accessible children are its rows
    QAccessible::updateAccessibility(&focus);
}

} // namespace pollen
