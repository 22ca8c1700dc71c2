#include "application.hpp"

#include "build_config.hpp"
#include "calendar_window.hpp"

#include <QApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace pollen {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;

QByteArray environment(const char *name)
{
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArrayLiteral("not set");
}

bool unset(const char *name)
{
    return qEnvironmentVariableIsEmpty(name);
}

// Qt cannot start without a window system; say so plainly in one line instead of aborting.
[[noreturn]] void failToStart(const QString &fatal)
{
    bool noDisplay = unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM");
    QString cause = fatal;
    for (const HeldMessage &held : heldMessages) {
        if (held.text.contains(QLatin1String("could not connect to display")))
            noDisplay = true;
        if (held.type != QtDebugMsg && cause == fatal)
            cause = held.text;
    }
    if (noDisplay)
        std::fprintf(stderr, "pollen-calendar: cannot open a display (DISPLAY %s, WAYLAND_DISPLAY %s); "
                             "run it from a graphical desktop session\n",
                     environment("DISPLAY").constData(), environment("WAYLAND_DISPLAY").constData());
    else
        std::fprintf(stderr, "pollen-calendar: cannot reach the window system: %s\n",
                     qPrintable(cause.section(QLatin1Char('\n'), 0, 0)));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void holdingHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg)
        failToStart(text);
    heldMessages.append({type, text});
}

} // namespace

void setUpApplication(QApplication &application)
{
    Q_UNUSED(application)
    QApplication::setApplicationName(QStringLiteral("pollen-calendar"));
    QApplication::setApplicationVersion(QStringLiteral(POLLEN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(POLLEN_APP_ID));
    // The window's font for the whole program, so that no other font is ever loaded for it.
    QApplication::setFont(CalendarWindow::calendarFont());
}

StartupGuard::StartupGuard()
{
    previousHandler = qInstallMessageHandler(holdingHandler);
}

StartupGuard::~StartupGuard()
{
    qInstallMessageHandler(previousHandler);
    const QMessageLogContext context;
    for (const HeldMessage &held : heldMessages)
        previousHandler(held.type, context, held.text);
    heldMessages.clear();
}

} // namespace pollen
