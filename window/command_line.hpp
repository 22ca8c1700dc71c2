#pragma once

#include <optional>

namespace pollen {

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
