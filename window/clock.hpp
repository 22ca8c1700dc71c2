#pragma once

#include <QDateTime>

namespace pollen {

// The program's one source of the time, so that nothing else reads it and tests can put a
// clock of their own in its place.
class Clock {
public:
    Clock() = default;
    virtual ~Clock() = default;
    Clock(const Clock &) = delete;
    Clock &operator=(const Clock &) = delete;

    // The machine's local date and time.
    [[nodiscard]] virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

} // namespace pollen
