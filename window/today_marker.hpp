#pragma once

#include <QWidget>

// The mark under today's half-month: a small upward triangle on the window's background, in
// an ink that stands out from it. Its tooltip and accessible name say the date in words.
class TodayMarker final : public QWidget {
    Q_OBJECT

public:
    explicit TodayMarker(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
