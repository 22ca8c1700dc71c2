// What the Qt in use takes of a command line, for the test that holds the command line's copy
// of Qt's options against it:
//   qt_options_probe --ours       the copy: "NAME none|next|next-or-equals", a line each
//   qt_options_probe NAME         how QApplication on the X11 platform reads NAME, in the same
//                                 words ("-" where it takes no form of it), or "mixed" where it
//                                 reads -NAME and --NAME apart
//   qt_options_probe --plugins    the folder of Qt's plugins
// NAME is given as -NAME=V, -NAME V, --NAME V and --NAME=V, and what Qt left of them tells how it
// reads it. Where Qt gives up while it starts (-platform or -display with a value that names
// nothing), it has taken its options by then: the fatal message is caught and the reading told.

#include "command_line.hpp"

#include <QApplication>
#include <QLibraryInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::array<std::string, 7> given;
std::array<char *, 8> qtArgv{};
int qtArgc = 0;

bool left(std::size_t token)
{
    return std::find(qtArgv.begin() + 1, qtArgv.begin() + qtArgc, given[token].data()) != qtArgv.begin() + qtArgc;
}

// given: 0 the program, 1 -NAME=V1, 2 -NAME, 3 V2, 4 --NAME, 5 V3, 6 --NAME=V4
const char *reading()
{
    const bool equals = !left(1), taken = !left(2), value = !left(3);
    if (equals != !left(6) || taken != !left(4) || value != !left(5))
        return "mixed";
    if (!taken)
        return equals ? "equals-only" : "-";
    if (!value)
        return equals ? "none-or-equals" : "none";
    return equals ? "next-or-equals" : "next";
}

void report()
{
    std::printf("%s %s\n", given[2].c_str() + 1, reading());
    std::fflush(stdout);
}

bool reported = false;

void onMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg)
        return; // Qt's warnings about the values it was given, which name nothing
    std::fprintf(stderr, "qt_options_probe: Qt gave up: %s\n", message.toLocal8Bit().constData());
    if (!reported)
        report();
    _exit(0);
}

const char *valueWords(pollen::QtValue value)
{
    switch (value) {
    case pollen::QtValue::None:
        return "none";
    case pollen::QtValue::Next:
        return "next";
    case pollen::QtValue::NextOrEquals:
        return "next-or-equals";
    }
    return "?";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs("usage: qt_options_probe --ours | --plugins | NAME\n", stderr);
        return 2;
    }
    const std::string what = argv[1];
    if (what == "--ours") {
        for (const pollen::QtOption &option : pollen::qtOptions)
            std::printf("%.*s %s\n", static_cast<int>(option.name.size()), option.name.data(), valueWords(option.value));
        return 0;
    }
    if (what == "--plugins") {
        std::printf("%s\n", QLibraryInfo::path(QLibraryInfo::PluginsPath).toLocal8Bit().constData());
        return 0;
    }
    given = {argv[0],           "-" + what + "=probe-value-1", "-" + what, "probe-value-2", "--" + what,
             "probe-value-3", "--" + what + "=probe-value-4"};
    for (std::size_t i = 0; i < given.size(); ++i)
        qtArgv[i] = given[i].data();
    qtArgc = static_cast<int>(given.size());
    // X11 as the platform Qt starts with, as the program does under Xvfb: -geometry, -title and
    // -icon are Qt's only then.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qInstallMessageHandler(onMessage);
    const QApplication app(qtArgc, qtArgv.data());
    report();
    reported = true;
    return 0;
}
