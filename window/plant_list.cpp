#include "plant_list.hpp"

#include <QAccessible>
#include <QKeyEvent>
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
