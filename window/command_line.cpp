#include "command_line.hpp"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <cstdio>

namespace pollen {

namespace {

// The options QGuiApplication, QApplication and the X11 and Wayland platforms take for
// themselves; each is known here only so as not to be called unknown.
constexpr const char *qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry", "geometry",
    "qwindowtitle", "title",          "qwindowicon",   "icon",       "session",         "display",
    "name",     "style",              "stylesheet",    "visual",     "qmljsdebugger",
};
constexpr const char *qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
// Of those, the only ones Qt also reads as -name=value; the rest take their value as the next
// argument, and Qt would pass "-platform=xcb" over unread.
constexpr const char *qtOptionsWithEquals[] = {"style", "stylesheet", "qmljsdebugger"};

bool oneOf(const QString &name, const auto &names)
{
    for (const char *known : names)
        if (name == QLatin1String(known))
            return true;
    return false;
}

// The first argument that gives a Qt option its value after "=" where Qt reads it only as the
// next argument, as Qt reads them: with one dash or two, up to a lone "--".
QString valueAfterEquals(const QStringList &arguments, QString *name)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        const QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        if (equals < 0) {
            if (oneOf(option, qtOptionsWithValue))
                ++i; // its value, whatever it looks like
            continue;
        }
        *name = option.left(equals);
        if (oneOf(*name, qtOptionsWithValue) && !oneOf(*name, qtOptionsWithEquals))
            return argument;
    }
    return {};
}

QCommandLineOption hidden(QCommandLineOption option)
{
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> handleCommandLine(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options are written with one dash: -style fusion.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("A pollen calendar for people with hay fever, in Bulgarian. Pick one of ten plants in\n"
                       "the window, and a strip of 24 half-month cells shows when its pollen is in the air\n"
                       "and how strongly. Its content is built in. Of its own it reads one file, Qt's\n"
                       "Bulgarian translation, where installed:\n"
                       "  %1\n"
                       "(Qt reads its own and the desktop's settings as in any Qt program); it writes none.\n"
                       "It takes no file or other argument: only the options below, and Qt's standard\n"
                       "options as in any Qt program (-style NAME, -platform NAME, -reverse, ...), whose\n"
                       "value follows as the next argument; -style=NAME and -stylesheet=FILE work too.")
            .arg(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_bg.qm"))));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : qtOptionsWithValue)
        parser.addOption(hidden(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"))));
    for (const char *name : qtFlags)
        parser.addOption(hidden(QCommandLineOption(QString::fromLatin1(name), QString())));

    const QString program = QCoreApplication::applicationName();
    const auto usageError = [&program](const QString &what) {
        print(stderr, QStringLiteral("%1: %2; see '%1 --help'\n").arg(program, what));
        return exitUsage;
    };
    QString name;
    if (const QString joined = valueAfterEquals(arguments, &name); !joined.isEmpty())
        return usageError(QStringLiteral("Qt takes the value of -%1 as the next argument: '-%1 %2', not '%3'")
                              .arg(name, joined.section(QLatin1Char('='), 1), joined));
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return usageError(QStringLiteral("unknown option '%1'").arg(unknown.first()));
        return usageError(parser.errorText().remove(QLatin1Char('.')).toLower());
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText().replace(QStringLiteral("<executable_name>"), program));
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, program + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    return std::nullopt;
}

} // namespace pollen
