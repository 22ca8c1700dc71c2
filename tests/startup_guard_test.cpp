// What Qt says while the application starts: held back while the guard stands, from any
// thread, and passed on when it ends; passed on at once where Qt may make the message fatal.
#include "application.hpp"

#include <QList>
#include <QSet>
#include <QTest>

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

std::mutex seenLock;
QList<QString> seen;

void recordingHandler(QtMsgType, const QMessageLogContext &, const QString &text)
{
    const std::lock_guard lock(seenLock);
    seen.append(text);
}

qsizetype seenCount()
{
    const std::lock_guard lock(seenLock);
    return seen.size();
}

void clearSeen()
{
    const std::lock_guard lock(seenLock);
    seen.clear();
}

constexpr const char *fatalVariables[] = {"QT_FATAL_WARNINGS", "QT_FATAL_CRITICALS"};

} // namespace

class StartupGuardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *name : fatalVariables)
            qunsetenv(name);
        m_previous = qInstallMessageHandler(recordingHandler);
        // Qt reads its own fatal settings once, at the first warning and the first critical
        // message: here, with neither set, so that the cases below can set them for the guard
        // to read without Qt ending the test.
        qWarning("first warning");
        qCritical("first critical message");
        clearSeen();
    }
    void cleanupTestCase() { qInstallMessageHandler(m_previous); }
    void cleanup()
    {
        for (const char *name : fatalVariables)
            qunsetenv(name);
        clearSeen();
    }

    // Many threads at once, as Qt's xcb and D-Bus threads may: every message is held, and each
    // comes out once when the guard ends.
    void holdsMessagesFromManyThreads()
    {
        constexpr int threads = 8;
        constexpr int perThread = 2000;
        std::optional<pollen::StartupGuard> guard{std::in_place};
        std::vector<std::thread> loggers;
        for (int t = 0; t < threads; ++t)
            loggers.emplace_back([t] {
                for (int i = 0; i < perThread; ++i)
                    qWarning("thread %d, message %d", t, i);
            });
        for (std::thread &logger : loggers)
            logger.join();
        QCOMPARE(seenCount(), 0);
        guard.reset();
        QCOMPARE(seenCount(), threads * perThread);
        const QSet<QString> distinct(seen.cbegin(), seen.cend());
        QCOMPARE(distinct.size(), threads * perThread);
        QVERIFY(distinct.contains(QStringLiteral("thread 7, message 1999")));
    }

    // Qt's rule: unset, empty or 0 (in any base) is never fatal; a count, or a value that is
    // not a number, may be.
    void passesOnAtOnceWhatQtMayMakeFatal_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("atOnce");
        const int warning = QtWarningMsg, critical = QtCriticalMsg, info = QtInfoMsg;
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << warning << false;
        QTest::newRow("warnings empty") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("") << warning << false;
        QTest::newRow("warnings 0") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("0") << warning << false;
        QTest::newRow("warnings 00") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("00") << warning << false;
        QTest::newRow("warnings 0x0") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("0x0") << warning << false;
        QTest::newRow("warnings 1") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("1") << warning << true;
        QTest::newRow("warnings 3") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("3") << warning << true;
        QTest::newRow("warnings yes") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("yes") << warning << true;
        QTest::newRow("warnings -1") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("-1") << warning << true;
        QTest::newRow("warnings 1, a critical message") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("1") << critical << true;
        QTest::newRow("warnings 1, an info message") << QByteArray("QT_FATAL_WARNINGS") << QByteArray("1") << info << false;
        QTest::newRow("criticals 1, a critical message") << QByteArray("QT_FATAL_CRITICALS") << QByteArray("1") << critical << true;
        QTest::newRow("criticals 1, a warning") << QByteArray("QT_FATAL_CRITICALS") << QByteArray("1") << warning << false;
        QTest::newRow("criticals 0, a critical message") << QByteArray("QT_FATAL_CRITICALS") << QByteArray("0") << critical << false;
    }
    void passesOnAtOnceWhatQtMayMakeFatal()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(int, type);
        QFETCH(bool, atOnce);
        if (!variable.isNull())
            qputenv(variable.constData(), value);
        std::optional<pollen::StartupGuard> guard{std::in_place};
        switch (type) {
        case QtWarningMsg: qWarning("a warning"); break;
        case QtCriticalMsg: qCritical("a critical message"); break;
        default: qInfo("an info message"); break;
        }
        QCOMPARE(seenCount(), atOnce ? 1 : 0);
        guard.reset();
        QCOMPARE(seenCount(), 1);
    }

private:
    QtMessageHandler m_previous = nullptr;
};

QTEST_GUILESS_MAIN(StartupGuardTest)
#include "startup_guard_test.moc"
