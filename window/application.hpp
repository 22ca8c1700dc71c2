#pragma once

class QApplication;

namespace pollen {

// Names the running program for the desktop: its name, version and desktop entry, so that
// docks and task bars find its icon.
void setUpApplication(QApplication &application);

// While alive, a failure of Qt to reach a window system ends the program with one line on
// standard error and status 1, instead of Qt's abort; what Qt says meanwhile is held back and
// passed on when the guard ends.
class StartupGuard {
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;
};

} // namespace pollen
