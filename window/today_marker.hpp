#pragma once

#include <QWidget>

namespace pollen {

// The mark under today's half-month: a small upward triangle on the window's background, in
// an ink that stands out from it. Its tooltip and accessible name say the date in words; to
// assistive technology it is a picture with that name.
class TodayMarker final : public QWidget {
    Q_OBJECT

public:
    explicit TodayMarker(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pollen
