#include "clock.hpp"

#include <QSocketNotifier>

#if __has_include(<sys/timerfd.h>)
#include <sys/timerfd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>

#include <unistd.h>

#if defined(TFD_TIMER_CANCEL_ON_SET)
#define POLLEN_WATCH_WALL_CLOCK 1
#endif

namespace {

#if defined(POLLEN_WATCH_WALL_CLOCK)
// The watch timer is never meant to expire: it stands this far ahead of the wall clock.
constexpr std::time_t watchAhead = std::time_t{10} * 366 * 24 * 3600;

// Arms `fd` far ahead on the wall clock, to be cancelled when that clock is set.
bool armWatch(int fd)
{
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    itimerspec expiry{};
    expiry.it_value.tv_sec = now.tv_sec < std::numeric_limits<std::time_t>::max() - watchAhead
                               ? now.tv_sec + watchAhead
                               : std::numeric_limits<std::time_t>::max();
    return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) == 0;
}
#endif

} // namespace

namespace pollen {

SystemClock::SystemClock(QObject *parent) : Clock(parent)
{
    // Precise, so that a wake-up never comes early: a coarse timer may fire 5 % before its time.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Clock::alarm);
    watchWallClock();
}

SystemClock::~SystemClock()
{
    m_setNotifier.reset();
    if (m_setWatch >= 0)
        ::close(m_setWatch);
}

void SystemClock::wakeAfter(std::chrono::milliseconds delay)
{
    m_timer.start(delay);
}

// Where the kernel has no such timer, or refuses it (an old kernel, a sandbox), nothing is
// watched and the wake-ups alone notice a step.
void SystemClock::watchWallClock()
{
#if defined(POLLEN_WATCH_WALL_CLOCK)
    const int fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return;
    if (!armWatch(fd)) {
        ::close(fd);
        return;
    }
    m_setWatch = fd;
    m_setNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_setNotifier.get(), &QSocketNotifier::activated, this, &SystemClock::onWallClockSet);
#endif
}

void SystemClock::onWallClockSet()
{
#if defined(POLLEN_WATCH_WALL_CLOCK)
    // A read fails with ECANCELED when the clock was set; it succeeds if the clock jumped past
    // the far expiry, which is as much a step. Either way the watch is armed again.
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_setWatch, &expirations, sizeof expirations);
    if (got < 0 && errno == EAGAIN)
        return;
    if ((got < 0 && errno != ECANCELED) || !armWatch(m_setWatch)) {
        // The watch cannot be trusted any more: stop it rather than wake on it again and again.
        m_setNotifier->setEnabled(false);
        return;
    }
    emit wallClockSet();
#endif
}

} // namespace pollen
