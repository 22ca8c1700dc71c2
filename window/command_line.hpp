#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pollen {

// How Qt reads one of its own options: alone, with its value as the next argument, or so and
// also as -name=value (Qt passes "-platform=xcb" over unread, but reads "-style=fusion").
enum class QtValue { None, Next, NextOrEquals };
struct QtOption {
    std::string_view name; // without its dash; Qt reads "-name" and "--name" alike
    QtValue value = QtValue::None;
};
// The options QApplication, QGuiApplication, QCoreApplication and the X11 platform take for
// themselves, which the command line lets through for Qt to read. A test holds it against what
// the Qt in use consumes.
inline constexpr std::array qtOptions{
    QtOption{"platform", QtValue::Next},      QtOption{"platformpluginpath", QtValue::Next},
    QtOption{"platformtheme", QtValue::Next}, QtOption{"plugin", QtValue::Next},
    QtOption{"qwindowgeometry", QtValue::Next}, QtOption{"geometry", QtValue::Next},
    QtOption{"qwindowtitle", QtValue::Next},  QtOption{"title", QtValue::Next},
    QtOption{"qwindowicon", QtValue::Next},   QtOption{"icon", QtValue::Next},
    QtOption{"session", QtValue::Next},       QtOption{"display", QtValue::Next},
    QtOption{"name", QtValue::Next},          QtOption{"visual", QtValue::Next},
    QtOption{"style", QtValue::NextOrEquals}, QtOption{"stylesheet", QtValue::NextOrEquals},
    QtOption{"qmljsdebugger", QtValue::NextOrEquals},
    QtOption{"reverse"},     QtOption{"widgetcount"}, QtOption{"nograb"}, QtOption{"dograb"},
    QtOption{"testability"},
    // Obsolete: QApplication takes them and does nothing.
    QtOption{"qdevel"},      QtOption{"qdebug"},
};
[[nodiscard]] constexpr bool qtOptionsNamedOnce() noexcept
{
    for (std::size_t a = 0; a < qtOptions.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (qtOptions[a].name == qtOptions[b].name || qtOptions[a].name.empty())
                return false;
    return true;
}
static_assert(qtOptionsNamedOnce());

// Exit statuses, as the manual page lists them.
inline constexpr int exitNoDisplay = 1;
inline constexpr int exitUsage = 2;

// Reads the command line before any window system is asked for, so that --help and
// --version answer with no display at all. Qt's own options (-style, -platform, -reverse, …)
// are let through for QApplication to take. Returns the status to exit with when the program
// is not to open its window: 0 after --help or --version, exitUsage for an unknown option or
// an argument the program does not take. The program's name and version are the application's
// (nameApplication() gives them); --help and the errors are in the language messages() chooses.
[[nodiscard]] std::optional<int> handleCommandLine(int argc, const char *const *argv);

} // namespace pollen
