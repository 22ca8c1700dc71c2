#include "plant_list.hpp"

#include <QKeyEvent>

PlantList::PlantList(QWidget *parent) : QListWidget(parent)
{
    // Every name takes one line; measuring each again at every repaint would be wasted.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PlantList::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && count() > 0 && selectedItems().isEmpty()) {
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Home:
            setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            event->accept();
            return;
        case Qt::Key_End:
            setCurrentRow(count() - 1, QItemSelectionModel::ClearAndSelect);
            event->accept();
            return;
        default:
            break;
        }
    }
    QListWidget::keyPressEvent(event);
}
