#include "application.hpp"

#include "build_config.hpp"
#include "calendar_window.hpp"
#include "command_line.hpp"

#include <QApplication>
#include <QLibraryInfo>
#include <QList>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace pollen {

namespace {

// A message as Qt gave it, with copies of the context's strings, which do not outlive the call.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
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

bool saysNoDisplay(const QString &text)
{
    return text.contains(QLatin1String("could not connect to display"));
}

// Qt cannot start without a window system; say so plainly in one line instead of aborting.
[[noreturn]] void failToStart(const QString &fatal)
{
    bool noDisplay = unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM");
    noDisplay = noDisplay || saysNoDisplay(fatal);
    QString cause = fatal;
    for (const HeldMessage &held : heldMessages) {
        noDisplay = noDisplay || saysNoDisplay(held.text);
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
    std::_Exit(exitNoDisplay);
}

void replay(const HeldMessage &held)
{
    const QMessageLogContext context(held.file.isEmpty() ? nullptr : held.file.constData(), held.line,
                                     held.function.isEmpty() ? nullptr : held.function.constData(),
                                     held.category.isEmpty() ? nullptr : held.category.constData());
    previousHandler(held.type, context, held.text);
}

void holdingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Not reaching the display always ends in Qt's fatal message; end here, before
    // QT_FATAL_WARNINGS can make the warning itself abort.
    if (type == QtFatalMsg || saysNoDisplay(text))
        failToStart(text);
    HeldMessage held{type, QByteArray(context.category), QByteArray(context.file), QByteArray(context.function),
                     context.line, text};
    // Under QT_FATAL_WARNINGS a warning may end the program as soon as this returns: it must
    // be out by then.
    if (type != QtDebugMsg && type != QtInfoMsg && qEnvironmentVariableIsSet("QT_FATAL_WARNINGS"))
        replay(held);
    else
        heldMessages.append(std::move(held));
}

} // namespace

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("pollen-calendar"));
    QCoreApplication::setApplicationVersion(QStringLiteral(POLLEN_VERSION));
}

void setUpApplication()
{
    nameApplication();
    QApplication::setDesktopFileName(QStringLiteral(POLLEN_APP_ID));
    // The window's font for the whole program, so that no other font is ever loaded for it.
    QApplication::setFont(CalendarWindow::calendarFont());
}

void loadQtTranslation()
{
    // The whole program speaks Bulgarian, whatever the desktop's language: Qt's own texts too.
    auto *translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_bg"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

StartupGuard::StartupGuard()
{
    previousHandler = qInstallMessageHandler(holdingHandler);
}

StartupGuard::~StartupGuard()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &held : heldMessages)
        replay(held);
    heldMessages.clear();
}

} // namespace pollen
