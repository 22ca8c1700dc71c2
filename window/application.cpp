#include "application.hpp"

#include "build_config.hpp"
#include "calendar_window.hpp"
#include "command_line.hpp"
#include "messages.hpp"
#include "qt_conversions.hpp"

#include <QApplication>
#include <QLibraryInfo>
#include <QList>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <mutex>

// LeakSanitizer comes with AddressSanitizer: GCC says so with a macro, Clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define POLLEN_LEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POLLEN_LEAK_SANITIZER 1
#endif
#endif
#ifndef POLLEN_LEAK_SANITIZER
#define POLLEN_LEAK_SANITIZER 0
#endif
#if POLLEN_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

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
// Qt may log from its own threads (xcb's event reader, D-Bus) while QApplication is being
// made, so the held messages are reached only under the lock. Once the guard has ended,
// a message still on its way is passed on at once.
std::mutex heldLock;
QList<HeldMessage> heldMessages;
bool released = false;

QString environment(const char *name, const Messages &say)
{
    return qEnvironmentVariableIsSet(name) ? toQString(say.setTo).arg(qEnvironmentVariable(name))
                                           : toQString(say.notSet);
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
    const Messages &say = messages();
    const QString line = noDisplay ? toQString(say.noDisplay).arg(environment("DISPLAY", say), environment("WAYLAND_DISPLAY", say))
                                   : toQString(say.noWindowSystem).arg(cause.section(QLatin1Char('\n'), 0, 0));
    std::fprintf(stderr, "pollen-calendar: %s\n", line.toLocal8Bit().constData());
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

// Whether Qt may end the program on a message of `type`, read from the environment as Qt
// reads it: empty, unset or 0 never; a count (the count-th such message) or anything that is
// not a number may. QT_FATAL_WARNINGS covers warnings and critical messages,
// QT_FATAL_CRITICALS critical ones.
bool setToFatal(const char *name)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return false;
    bool number = false;
    const int count = value.toInt(&number, 0);
    return !number || count != 0;
}

bool mayBeFatal(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg: return setToFatal("QT_FATAL_WARNINGS");
    case QtCriticalMsg: return setToFatal("QT_FATAL_WARNINGS") || setToFatal("QT_FATAL_CRITICALS");
    default: return false;
    }
}

void holdingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Not reaching the display always ends in Qt's fatal message; end here, before
    // QT_FATAL_WARNINGS can make the warning itself abort.
    if (type == QtFatalMsg || saysNoDisplay(text)) {
        const std::lock_guard lock(heldLock);
        failToStart(text);
    }
    HeldMessage held{type, QByteArray(context.category), QByteArray(context.file), QByteArray(context.function),
                     context.line, text};
    // A message that may end the program as soon as this returns must be out by then.
    if (!mayBeFatal(type)) {
        const std::lock_guard lock(heldLock);
        if (!released) {
            heldMessages.append(std::move(held));
            return;
        }
    }
    replay(held);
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

namespace {

// Qt's Bulgarian, read from its file the first time Qt asks for one of its texts (a menu, a
// dialog), not at start: the first frame shows none of them.
class QtTranslationOnDemand : public QTranslator {
public:
    explicit QtTranslationOnDemand(QObject *parent) : QTranslator(parent) {}

    [[nodiscard]] QString translate(const char *context, const char *sourceText, const char *disambiguation,
                                    int n) const override
    {
        // Reading the file may word an error through Qt's translation, which asks again: that
        // question gets no answer rather than wait for the reading it is part of.
        thread_local bool reading = false;
        if (reading)
            return {};
        std::call_once(m_loaded, [this] {
            reading = true;
            m_loadedOk = m_translation.load(QStringLiteral("qtbase_bg"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            reading = false;
        });
        return m_loadedOk ? m_translation.translate(context, sourceText, disambiguation, n) : QString();
    }

private:
    mutable std::once_flag m_loaded;
    mutable bool m_loadedOk = false;
    mutable QTranslator m_translation;
};

} // namespace

void loadQtTranslation()
{
    // The whole program speaks Bulgarian, whatever the desktop's language: Qt's own texts too.
    QCoreApplication::installTranslator(new QtTranslationOnDemand(qApp));
}

StartupGuard::StartupGuard()
{
    {
        const std::lock_guard lock(heldLock);
        released = false;
    }
    previousHandler = qInstallMessageHandler(holdingHandler);
}

StartupGuard::~StartupGuard()
{
    qInstallMessageHandler(previousHandler);
    QList<HeldMessage> held;
    {
        const std::lock_guard lock(heldLock);
        released = true;
        held.swap(heldMessages);
    }
    for (const HeldMessage &message : held)
        replay(message);
}

bool endsBeforeQtTeardown(QStringView platformName)
{
    return platformName.startsWith(QLatin1String("wayland"));
}

void endProcess(int status)
{
    std::fflush(nullptr);
#if POLLEN_LEAK_SANITIZER
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

int finishRun(int status)
{
    if (endsBeforeQtTeardown(QGuiApplication::platformName()))
        endProcess(status);
    return status;
}

} // namespace pollen
