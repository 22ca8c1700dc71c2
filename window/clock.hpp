#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

class QSocketNotifier;

namespace pollen {

// The program's one source of the time, so that nothing else reads it and tests can put a
// clock of their own in its place: what the wall clock says, and a wake-up after a while.
// The two are different clocks: a wake-up runs on the monotonic clock, which a step of the
// wall clock (NTP setting it, a resume from suspend) does not move.
class Clock : public QObject {
    Q_OBJECT

public:
    explicit Clock(QObject *parent = nullptr) : QObject(parent) {}

    // The local date and time.
    [[nodiscard]] virtual QDateTime now() const = 0;
    // Asks for `alarm` once, `delay` from now; it replaces the wake-up asked for before.
    virtual void wakeAfter(std::chrono::milliseconds delay) = 0;

signals:
    void alarm();
    // The wall clock was set or stepped, where the system tells: at once, without waiting
    // for the next wake-up.
    void wallClockSet();
};

// The machine's clock: its local time, Qt's timers, and on Linux a word from the kernel when
// the wall clock is set.
class SystemClock : public Clock {
    Q_OBJECT

public:
    explicit SystemClock(QObject *parent = nullptr);
    ~SystemClock() override;

    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTime(); }
    void wakeAfter(std::chrono::milliseconds delay) override;

private:
    void watchWallClock();
    void onWallClockSet();

    QTimer m_timer;
    // A timer on the wall clock that the kernel cancels whenever that clock is set; -1 where
    // there is none, and then the wake-ups alone see a step.
    int m_setWatch = -1;
    std::unique_ptr<QSocketNotifier> m_setNotifier;
};

} // namespace pollen
