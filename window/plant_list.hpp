#pragma once

#include <QListWidget>

namespace pollen {

// The list of the ten plants. Entering it selects nothing; while nothing is selected the
// first arrow key, Home or End acts as if no plant were current yet: Down, Up and Home choose
// the first plant, End the last. Qt would instead step from the row it made current on
// entering, so Down skipped the first plant and Home did nothing at all.
class PlantList final : public QListWidget {
    Q_OBJECT

public:
    explicit PlantList(QWidget *parent = nullptr);

signals:
    // The user asked, from the list's context menu, for `row`'s iCalendar file.
    void calendarFileRequested(int row);
    // The user asked, from the same menu, for the overview on paper.
    void printRequested();

protected:
    // A right click offers the plant under the pointer (which the press has selected), the
    // Menu key and Shift+F10 the selected plant; with none selected the item stands disabled.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Coming back to the list, a screen reader hears the plant that is selected, not only
    // the list's name.
    void focusInEvent(QFocusEvent *event) override;

private:
    void showMenuForSelected();
    void showMenu(int row, QPoint at);
    // Tells assistive technology that `row` holds the focus, as Qt does when the current row
    // changes; a selection that leaves the current row where it was would go unheard.
    void reportFocus(int row);
};

} // namespace pollen
