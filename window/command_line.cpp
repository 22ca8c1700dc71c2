#include "command_line.hpp"

#include <QCommandLineParser>
#include <QCoreApplication>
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
                       "and how strongly. The program reads no files and takes no arguments.\n"
                       "Qt's standard options (-style, -platform, -reverse, ...) apply as in any Qt program."));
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
