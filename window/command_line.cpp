#include "command_line.hpp"

#include "messages.hpp"
#include "qt_conversions.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace pollen {

namespace {

const QtOption *qtOption(const QString &name)
{
    for (const QtOption &option : qtOptions)
        if (name == QLatin1String(option.name.data(), static_cast<qsizetype>(option.name.size())))
            return &option;
    return nullptr;
}

// The program's own options, as --help lists them.
struct Option {
    const char *shortName;
    const char *longName;
    std::string_view Messages::*description;
};
constexpr Option helpOption{"h", "help", &Messages::helpOption};
constexpr Option versionOption{"v", "version", &Messages::versionOption};
constexpr std::array ownOptions{helpOption, versionOption};

bool names(const Option &option, const QString &name)
{
    return name == QLatin1String(option.shortName) || name == QLatin1String(option.longName);
}

// What the arguments ask for, read as Qt reads its options: with one dash or two, a value after
// "=" or as the next argument, and everything after a lone "--" an argument, not an option.
// Each fault is the first of its kind. A fault is optional rather than an empty text, because
// an empty argument ("") and an option with no name ("--=x") are faults too, and their text is
// empty or becomes so once the dashes are gone.
struct Reading {
    bool help = false;
    bool version = false;
    std::optional<QString> unknown;         // an option nobody takes, as written
    std::optional<QString> missingValue;    // an option whose value never came, as written
    std::optional<QString> unexpectedValue; // a flag given "=value", as written before the "="
    // A Qt option given "=value" where Qt takes only the next argument.
    std::optional<QString> joined;
    QString joinedName;
    std::optional<QString> argument; // the first argument that is not an option
};

Reading read(const QStringList &arguments)
{
    Reading reading;
    const auto first = [](std::optional<QString> &fault, const QString &text) {
        if (!fault)
            fault = text;
    };
    bool onlyArguments = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (onlyArguments || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            first(reading.argument, argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            onlyArguments = true;
            continue;
        }
        const QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        const QString name = option.left(equals);
        const QString written = equals < 0 ? argument : argument.left(argument.indexOf(QLatin1Char('=')));
        const QtOption *qt = qtOption(name);
        if (qt != nullptr && qt->value != QtValue::None) {
            if (equals >= 0 && qt->value != QtValue::NextOrEquals && !reading.joined) {
                reading.joined = argument;
                reading.joinedName = name;
            }
            if (equals < 0 && ++i == arguments.size()) // its value, whatever it looks like
                first(reading.missingValue, argument);
            continue;
        }
        const bool own = names(helpOption, name) || names(versionOption, name);
        if (!own && qt == nullptr) {
            first(reading.unknown, argument);
            continue;
        }
        if (equals >= 0) {
            first(reading.unexpectedValue, written);
            continue;
        }
        reading.help = reading.help || names(helpOption, name);
        reading.version = reading.version || names(versionOption, name);
    }
    return reading;
}

QString helpText(const Messages &say, const QString &program)
{
    const QString translation =
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_bg.qm"));
    QString help = toQString(say.usage).arg(program) + QLatin1Char('\n') + toQString(say.description).arg(translation) +
                   QStringLiteral("\n\n") + toQString(say.optionsHeading) + QLatin1Char('\n');
    const auto namesOf = [](const Option &option) {
        return QStringLiteral("-%1, --%2").arg(QLatin1String(option.shortName), QLatin1String(option.longName));
    };
    qsizetype width = 0;
    for (const Option &option : ownOptions)
        width = std::max(width, namesOf(option).size());
    for (const Option &option : ownOptions)
        help += QStringLiteral("  ") + namesOf(option).leftJustified(width + 2) + toQString(say.*option.description) +
                QLatin1Char('\n');
    return help;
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

    const Messages &say = messages();
    const QString program = QCoreApplication::applicationName();
    const auto usageError = [&](const QString &what) {
        print(stderr, toQString(say.usageError).arg(program, what) + QLatin1Char('\n'));
        return exitUsage;
    };
    const Reading reading = read(arguments);
    if (reading.joined)
        return usageError(toQString(say.valueAfterEquals)
                              .arg(reading.joinedName, reading.joined->section(QLatin1Char('='), 1), *reading.joined));
    if (reading.unknown)
        return usageError(toQString(say.unknownOption).arg(*reading.unknown));
    if (reading.missingValue)
        return usageError(toQString(say.missingValue).arg(*reading.missingValue));
    if (reading.unexpectedValue)
        return usageError(toQString(say.unexpectedValue).arg(*reading.unexpectedValue));
    if (reading.help) {
        print(stdout, helpText(say, program));
        return 0;
    }
    if (reading.version) {
        print(stdout, program + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    }
    if (reading.argument)
        return usageError(toQString(say.unexpectedArgument).arg(*reading.argument));
    return std::nullopt;
}

} // namespace pollen
