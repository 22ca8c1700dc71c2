// The system clock's word that the wall clock was set, against a kernel of the test's own: a
// real clock may not be set by a test. Here the kernel's calls for the watch (timerfd_create,
// timerfd_settime and read of that one descriptor) are answered as Linux answers them, the
// timer standing as an eventfd that the test makes readable; every other call goes to the
// kernel itself.
#include "clock.hpp"

#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

struct FakeKernel {
    int watch = -1;
    // As Linux keeps it: a set of the wall clock cancels a timer on that clock armed for an
    // absolute time with TFD_TIMER_CANCEL_ON_SET, and its next read fails with ECANCELED.
    bool cancelledOnSet = false;
    bool cancelled = false;

    void wake() const
    {
        const std::uint64_t one = 1;
        (void)::syscall(SYS_write, watch, &one, sizeof one);
    }
    void setWallClock()
    {
        if (!cancelledOnSet)
            return; // nothing to tell: the kernel tells only a timer armed to be cancelled
        cancelled = true;
        wake();
    }
};
FakeKernel g_kernel;

} // namespace

extern "C" int timerfd_create(int clockid, int flags)
{
    if (clockid != CLOCK_REALTIME)
        return static_cast<int>(::syscall(SYS_timerfd_create, clockid, flags));
    g_kernel = FakeKernel{};
    g_kernel.watch = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return g_kernel.watch;
}

extern "C" int timerfd_settime(int fd, int flags, const itimerspec *value, itimerspec *old)
{
    if (fd != g_kernel.watch || fd < 0)
        return static_cast<int>(::syscall(SYS_timerfd_settime, fd, flags, value, old));
    g_kernel.cancelledOnSet = (flags & TFD_TIMER_ABSTIME) != 0 && (flags & TFD_TIMER_CANCEL_ON_SET) != 0;
    return 0;
}

extern "C" ssize_t read(int fd, void *buffer, size_t size)
{
    if (fd != g_kernel.watch || fd < 0)
        return ::syscall(SYS_read, fd, buffer, size);
    std::uint64_t wakes = 0;
    (void)::syscall(SYS_read, fd, &wakes, sizeof wakes); // no longer readable
    errno = g_kernel.cancelled ? ECANCELED : EAGAIN;
    g_kernel.cancelled = false;
    return -1;
}

// The same for a read the compiler checks for its buffer's size.
extern "C" ssize_t __read_chk(int fd, void *buffer, size_t size, size_t /*bufferSize*/)
{
    return read(fd, buffer, size);
}

class WallClockTest : public QObject {
    Q_OBJECT

private slots:
    // Each set of the wall clock is told at once, however often it comes.
    void everySetIsTold()
    {
        pollen::SystemClock clock;
        QSignalSpy sets(&clock, &pollen::Clock::wallClockSet);
        for (int set = 1; set <= 3; ++set) {
            g_kernel.setWallClock();
            QVERIFY2(sets.wait(5000), qPrintable(QStringLiteral("set %1 not told").arg(set)));
            QCOMPARE(sets.count(), set);
        }
    }

    // A wake-up with nothing to read (EAGAIN) tells nothing, and the watch stays: the next set
    // is told.
    void aWakeWithNothingToReadKeepsTheWatch()
    {
        pollen::SystemClock clock;
        QSignalSpy sets(&clock, &pollen::Clock::wallClockSet);
        g_kernel.wake();
        QTest::qWait(200);
        QCOMPARE(sets.count(), 0);
        g_kernel.setWallClock();
        QVERIFY2(sets.wait(5000), "a set after an empty wake-up was not told");
        QCOMPARE(sets.count(), 1);
    }
};

QTEST_GUILESS_MAIN(WallClockTest)
#include "wall_clock_test.moc"
