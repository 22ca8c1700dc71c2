// Today's mark against the clocks of the real world: time zones whose days have 23 or 25
// hours or no midnight, a wall clock that steps or stands still, a window activated again.
// The window runs on a simulated clock that the test moves, so a day passes in no time.
#include "application.hpp"
#include "calendar_window.hpp"
#include "clock.hpp"
#include "period_cell.hpp"

#include <QApplication>
#include <QByteArray>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

namespace {

using pollen::CalendarWindow;
using pollen::Clock;
using pollen::PeriodCell;
using pollen::SystemClock;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

// A moment written as ISO 8601: in UTC with a "Z", else in the local time of the moment it is
// read, so that a test reads its local times once its zone is set.
QDateTime moment(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}
QDateTime utc(const char *iso)
{
    return moment(QString::fromLatin1(iso));
}

// A wall clock and a monotonic clock that move only when the test moves them, together or,
// as NTP or a resume from suspend does it, the wall clock alone. The window's one wake-up
// falls due on the monotonic clock. Every reading is kept, with the moment it was made.
class SimulatedClock final : public Clock {
public:
    struct Reading {
        qint64 monotonic = 0;
        QDateTime wall;
    };

    explicit SimulatedClock(const QDateTime &wall) : m_wall(wall.toMSecsSinceEpoch()) {}

    [[nodiscard]] QDateTime now() const override
    {
        const QDateTime wall = QDateTime::fromMSecsSinceEpoch(m_wall);
        m_readings.push_back({m_monotonic, wall});
        return wall;
    }
    void wakeAfter(milliseconds delay) override { m_alarmAt = m_monotonic + delay.count(); }

    // Both clocks run on by `span`, and each wake-up that falls due meanwhile rings at its
    // moment. A window that asks for wake-ups without end in no time gets only so many.
    void advance(milliseconds span)
    {
        const qint64 end = m_monotonic + span.count();
        for (int rung = 0; m_alarmAt && *m_alarmAt <= end && rung < maxAlarmsAtOnce; ++rung) {
            moveTo(std::max(*m_alarmAt, m_monotonic));
            m_alarmAt.reset();
            emit alarm();
        }
        moveTo(end);
    }
    // The wall clock alone jumps by `by`; `told` when the system says so, as Linux does.
    void step(milliseconds by, bool told)
    {
        m_wall += by.count();
        if (told)
            emit wallClockSet();
    }
    // A wall clock that has stopped: the monotonic clock still runs.
    void stop() { m_stopped = true; }

    [[nodiscard]] const std::vector<Reading> &readings() const { return m_readings; }
    void forgetReadings() { m_readings.clear(); }
    [[nodiscard]] qint64 monotonic() const { return m_monotonic; }
    // What the wall clock shows, not counted as a reading.
    [[nodiscard]] QDateTime shows() const { return QDateTime::fromMSecsSinceEpoch(m_wall); }

private:
    static constexpr int maxAlarmsAtOnce = 1'000'000;

    void moveTo(qint64 monotonic)
    {
        if (!m_stopped)
            m_wall += monotonic - m_monotonic;
        m_monotonic = monotonic;
    }

    qint64 m_wall = 0;
    qint64 m_monotonic = 0;
    bool m_stopped = false;
    std::optional<qint64> m_alarmAt;
    mutable std::vector<Reading> m_readings;
};

// Local time is the named zone's while this lives, as if the machine were set to it.
class LocalZone {
public:
    explicit LocalZone(const QByteArray &zone) : m_saved(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet = false;
};

// Readings made by the wake-ups in the span (after, until]: the window's opening ones are
// forgotten before the span starts.
qsizetype readingsBetween(const SimulatedClock &clock, const QDateTime &after, const QDateTime &until)
{
    qsizetype count = 0;
    for (const SimulatedClock::Reading &reading : clock.readings())
        if (reading.wall > after && reading.wall <= until)
            ++count;
    return count;
}

// The longest time the window went without reading the clock since it opened, and how many
// times it read it again sooner than a minute after the reading before.
struct Gaps {
    qint64 longest = 0;
    int underAMinute = 0;
};

Gaps gapsBetweenReadings(const SimulatedClock &clock)
{
    Gaps gaps;
    qint64 last = 0;
    for (const SimulatedClock::Reading &reading : clock.readings()) {
        gaps.longest = std::max(gaps.longest, reading.monotonic - last);
        if (reading.monotonic - last < 60'000)
            ++gaps.underAMinute;
        last = reading.monotonic;
    }
    gaps.longest = std::max(gaps.longest, clock.monotonic() - last);
    return gaps;
}

// The mark stands under the cell of `period`, centred.
bool markUnder(const CalendarWindow &window, int period)
{
    const QWidget *marker = window.todayMarker();
    return marker->isVisible() &&
           std::abs(marker->geometry().center().x() - window.cell(period)->geometry().center().x()) <= 1;
}

} // namespace

class TodayMarkTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CalendarWindow> open(SimulatedClock &clock)
    {
        auto window = std::make_unique<CalendarWindow>(&clock);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        clock.forgetReadings();
        return window;
    }

private slots:
    void initTestCase()
    {
        pollen::setUpApplication();
        QApplication::setCursorFlashTime(0);
    }

    // Left open for a whole day, the window reads the clock once a minute and moves the mark
    // when the next day begins as the zone has it: at 00:00, or at 01:00 where daylight saving
    // time starts at midnight and 00:00 never comes.
    void followsTheDaysOfTheZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("dayStarts");
        QTest::addColumn<QDateTime>("nextDayStarts");
        QTest::addColumn<QTime>("nextDayStartsAt");
        QTest::addColumn<int>("hours");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("periodAfter");

        QTest::newRow("Sofia, into the second half of April")
            << QByteArray("Europe/Sofia") << utc("2026-04-14T21:00:00Z") << utc("2026-04-15T21:00:00Z") << QTime(0, 0)
            << 24 << QStringLiteral("Днес е 15\u00A0април\u00A0– първата половина на месеца.")
            << QStringLiteral("Днес е 16\u00A0април\u00A0– втората половина на месеца.") << 7;
        QTest::newRow("Sofia, 23 hours (29 March 2026)")
            << QByteArray("Europe/Sofia") << utc("2026-03-28T22:00:00Z") << utc("2026-03-29T21:00:00Z") << QTime(0, 0)
            << 23 << QStringLiteral("Днес е 29\u00A0март\u00A0– втората половина на месеца.")
            << QStringLiteral("Днес е 30\u00A0март\u00A0– втората половина на месеца.") << 5;
        QTest::newRow("Sofia, 25 hours (25 October 2026)")
            << QByteArray("Europe/Sofia") << utc("2026-10-24T21:00:00Z") << utc("2026-10-25T22:00:00Z") << QTime(0, 0)
            << 25 << QStringLiteral("Днес е 25\u00A0октомври\u00A0– втората половина на месеца.")
            << QStringLiteral("Днес е 26\u00A0октомври\u00A0– втората половина на месеца.") << 19;
        QTest::newRow("Santiago, no midnight (6 September 2026)")
            << QByteArray("America/Santiago") << utc("2026-09-05T04:00:00Z") << utc("2026-09-06T04:00:00Z")
            << QTime(1, 0) << 24 << QStringLiteral("Днес е 5\u00A0септември\u00A0– първата половина на месеца.")
            << QStringLiteral("Днес е 6\u00A0септември\u00A0– първата половина на месеца.") << 16;
        QTest::newRow("Santiago, 25 hours, the last one twice (4 April 2026)")
            << QByteArray("America/Santiago") << utc("2026-04-04T03:00:00Z") << utc("2026-04-05T04:00:00Z")
            << QTime(0, 0) << 25 << QStringLiteral("Днес е 4\u00A0април\u00A0– първата половина на месеца.")
            << QStringLiteral("Днес е 5\u00A0април\u00A0– първата половина на месеца.") << 6;
        QTest::newRow("Cairo, no midnight (24 April 2026)")
            << QByteArray("Africa/Cairo") << utc("2026-04-22T22:00:00Z") << utc("2026-04-23T22:00:00Z") << QTime(1, 0)
            << 24 << QStringLiteral("Днес е 23\u00A0април\u00A0– втората половина на месеца.")
            << QStringLiteral("Днес е 24\u00A0април\u00A0– втората половина на месеца.") << 7;
        QTest::newRow("Havana, no midnight (8 March 2026)")
            << QByteArray("America/Havana") << utc("2026-03-07T05:00:00Z") << utc("2026-03-08T05:00:00Z")
            << QTime(1, 0) << 24 << QStringLiteral("Днес е 7\u00A0март\u00A0– първата половина на месеца.")
            << QStringLiteral("Днес е 8\u00A0март\u00A0– първата половина на месеца.") << 4;
        QTest::newRow("Beirut, no midnight (29 March 2026)")
            << QByteArray("Asia/Beirut") << utc("2026-03-27T22:00:00Z") << utc("2026-03-28T22:00:00Z") << QTime(1, 0)
            << 24 << QStringLiteral("Днес е 28\u00A0март\u00A0– втората половина на месеца.")
            << QStringLiteral("Днес е 29\u00A0март\u00A0– втората половина на месеца.") << 5;
    }
    void followsTheDaysOfTheZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, dayStarts);
        QFETCH(QDateTime, nextDayStarts);
        QFETCH(QTime, nextDayStartsAt);
        QFETCH(int, hours);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, periodAfter);
        const LocalZone local(zone);
        // The machine's time zone data must know these days as they are.
        QVERIFY2(QDateTime::fromMSecsSinceEpoch(dayStarts.toMSecsSinceEpoch()).time() == QTime(0, 0) &&
                     QDateTime::fromMSecsSinceEpoch(nextDayStarts.toMSecsSinceEpoch()).time() == nextDayStartsAt,
                 "the time zone data (tzdata) is missing or too old for 2026");

        SimulatedClock clock(dayStarts);
        const std::unique_ptr<CalendarWindow> window = open(clock);
        QVERIFY(window);
        QCOMPARE(window->todayMarker()->toolTip(), before);

        // The whole day but its last millisecond: still the same day.
        clock.advance(milliseconds(dayStarts.msecsTo(nextDayStarts) - 1));
        QCOMPARE(window->todayMarker()->toolTip(), before);
        // Within a second of the next day's start, the mark has moved.
        clock.advance(1001ms);
        QCOMPARE(window->todayMarker()->toolTip(), after);
        QCOMPARE(window->todayPeriod(), periodAfter);
        QVERIFY(markUnder(*window, periodAfter));

        // Read once a minute all day: one reading more at most, for the new day.
        const qsizetype readings = readingsBetween(clock, dayStarts, nextDayStarts.addSecs(1));
        QVERIFY2(readings >= hours * 60 && readings <= hours * 60 + 1,
                 qPrintable(QStringLiteral("%1 readings in a day of %2 hours").arg(readings).arg(hours)));
        const Gaps gaps = gapsBetweenReadings(clock);
        QVERIFY2(gaps.longest <= 60'000, qPrintable(QStringLiteral("%1 ms without a reading").arg(gaps.longest)));
        QVERIFY2(gaps.underAMinute <= 1, qPrintable(QStringLiteral("%1 readings sooner than a minute after the one before")
                                                        .arg(gaps.underAMinute)));
    }

    // A wall clock that steps, as NTP setting a wrong clock right or a resume from suspend
    // makes it (the monotonic clock stands still meanwhile). The window follows at once where
    // the system says the clock was set, and within a minute where it does not, without
    // waking more than once in that minute. The next midnight comes on time after it.
    void followsAStep_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("stepSeconds");
        QTest::addColumn<bool>("told");
        QTest::addColumn<QString>("stepped");
        QTest::addColumn<int>("steppedPeriod");
        QTest::addColumn<QString>("nextMidnight");
        QTest::addColumn<QString>("afterMidnight");

        const QString april15 = QStringLiteral("Днес е 15\u00A0април\u00A0– първата половина на месеца.");
        const QString april16 = QStringLiteral("Днес е 16\u00A0април\u00A0– втората половина на месеца.");
        const QString april17 = QStringLiteral("Днес е 17\u00A0април\u00A0– втората половина на месеца.");
        for (const bool told : {false, true}) {
            const QByteArray how = told ? ", told" : ", untold";
            QTest::newRow(("a day forward" + how).constData())
                << QStringLiteral("2026-04-15T12:00:00") << qint64{24 * 3600} << told << april16 << 7
                << QStringLiteral("2026-04-17T00:00:00") << april17;
            QTest::newRow(("back across midnight" + how).constData())
                << QStringLiteral("2026-04-16T00:05:00") << qint64{-10 * 60} << told << april15 << 6
                << QStringLiteral("2026-04-16T00:00:00") << april16;
            QTest::newRow(("a night's suspend" + how).constData())
                << QStringLiteral("2026-04-15T22:00:00") << qint64{9 * 3600} << told << april16 << 7
                << QStringLiteral("2026-04-17T00:00:00") << april17;
            QTest::newRow(("to two minutes before midnight" + how).constData())
                << QStringLiteral("2026-04-15T12:00:00") << qint64{11 * 3600 + 57 * 60} << told << april15 << 6
                << QStringLiteral("2026-04-16T00:00:00") << april16;
        }
    }
    void followsAStep()
    {
        QFETCH(QString, start);
        QFETCH(qint64, stepSeconds);
        QFETCH(bool, told);
        QFETCH(QString, stepped);
        QFETCH(int, steppedPeriod);
        QFETCH(QString, nextMidnight);
        QFETCH(QString, afterMidnight);
        const LocalZone local("Europe/Sofia");
        SimulatedClock clock(moment(start));
        const std::unique_ptr<CalendarWindow> window = open(clock);
        QVERIFY(window);
        // The step comes just after a wake-up, the longest way from the next.
        clock.advance(1min);
        QVERIFY2(!clock.readings().empty(), "no reading in the first minute");

        clock.step(std::chrono::seconds(stepSeconds), told);
        if (told) {
            QCOMPARE(window->todayMarker()->toolTip(), stepped);
        } else {
            clock.forgetReadings();
            clock.advance(1min);
            QCOMPARE(window->todayMarker()->toolTip(), stepped);
            QVERIFY2(clock.readings().size() <= 1,
                     qPrintable(QStringLiteral("%1 readings in the minute after the step").arg(clock.readings().size())));
        }
        QCOMPARE(window->todayPeriod(), steppedPeriod);
        QVERIFY(markUnder(*window, steppedPeriod));

        const QDateTime midnight = moment(nextMidnight);
        clock.advance(milliseconds(clock.shows().msecsTo(midnight) - 1));
        QCOMPARE(window->todayMarker()->toolTip(), stepped);
        clock.advance(1001ms);
        QCOMPARE(window->todayMarker()->toolTip(), afterMidnight);
    }

    // A wall clock that has stopped just before midnight (a clock without its battery, a
    // frozen test clock) never makes the window spin: it reads it once a second at most, and
    // still at least once a minute.
    void aClockThatStandsStill()
    {
        const LocalZone local("Europe/Sofia");
        SimulatedClock clock(moment(QStringLiteral("2026-04-15T23:59:59.990")));
        const std::unique_ptr<CalendarWindow> window = open(clock);
        QVERIFY(window);
        clock.stop();
        clock.advance(10min);
        const std::size_t readings = clock.readings().size();
        QVERIFY2(readings >= 10 && readings <= 600, qPrintable(QStringLiteral("%1 readings in 10 minutes").arg(readings)));
        QCOMPARE(window->todayMarker()->toolTip(), QStringLiteral("Днес е 15\u00A0април\u00A0– първата половина на месеца."));
    }

    // Shown or activated again, the window reads the date at once: a step that nobody told
    // it of shows without waiting for the next wake-up, and the wake-up after that is counted
    // from the new time.
    void readsAgainWhenShownOrActivated_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("activated again") << false;
        QTest::newRow("shown again") << true;
    }
    void readsAgainWhenShownOrActivated()
    {
        QFETCH(bool, hide);
        const LocalZone local("Europe/Sofia");
        SimulatedClock clock(moment(QStringLiteral("2026-04-15T12:00:00")));
        const std::unique_ptr<CalendarWindow> window = open(clock);
        QVERIFY(window);
        QWidget other;
        other.setWindowTitle(QStringLiteral("another window"));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        if (hide)
            window->hide();

        // Stepped to 30 s before the next midnight, with no word from the system.
        clock.step(std::chrono::seconds(24 * 3600 + 11 * 3600 + 59 * 60 + 30), false);
        clock.forgetReadings();
        if (hide) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        } else {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        }
        QCOMPARE(clock.monotonic(), qint64{0});
        QVERIFY2(!clock.readings().empty(), "the date was not read again");
        QCOMPARE(window->todayMarker()->toolTip(), QStringLiteral("Днес е 16\u00A0април\u00A0– втората половина на месеца."));

        // Midnight is 30 s away now, and the mark follows it on time.
        clock.advance(30s - 1ms);
        QCOMPARE(window->todayMarker()->toolTip(), QStringLiteral("Днес е 16\u00A0април\u00A0– втората половина на месеца."));
        clock.advance(1001ms);
        QCOMPARE(window->todayMarker()->toolTip(), QStringLiteral("Днес е 17\u00A0април\u00A0– втората половина на месеца."));
        QVERIFY(markUnder(*window, 7));
    }

    // The machine's clock: one wake-up when asked, and a wake-up asked for again replaces
    // the one before.
    void systemClockWakesOnce()
    {
        SystemClock clock;
        QSignalSpy alarms(&clock, &Clock::alarm);
        clock.wakeAfter(20ms);
        QVERIFY(alarms.wait(10'000));
        QCOMPARE(alarms.count(), 1);

        alarms.clear();
        clock.wakeAfter(20ms);
        clock.wakeAfter(24h);
        QVERIFY(!alarms.wait(300));
    }
};

QTEST_MAIN(TodayMarkTest)
#include "today_mark_test.moc"
