#pragma once

#include <QStringView>

namespace pollen {

// The program's name and version, which --version and --help print too; no application
// needs to exist yet.
void nameApplication();

// Names the running program for the desktop (its name, version and desktop entry, so that
// docks and task bars find its icon) and gives it its one font. Call it once the application
// exists.
void setUpApplication();

// Qt's own texts in Bulgarian (the text box's menu, the scroll bars'), from Qt's translation
// qtbase_bg.qm when it is installed, read when Qt first asks for one of them; the program's own
// words need none.
void loadQtTranslation();

// The program's exit status once its window is gone and the event loop has returned STATUS.
// On Wayland the process ends here, with STATUS, before Qt tears down its connection to the
// compositor: that teardown can wait for ever (Qt 6.4 and 6.8 alike; its event thread blocks
// in libwayland's reading of events on a read the main thread prepared and never finished,
// while the main thread waits for that thread), and the system closes the connection as the
// process ends. The hang is rare and comes with load: about one close in thirty-three with
// every core busy twice over and other tests beside it, one in four hundred with every core
// busy once, none seen in 280 closes on an idle machine (tests/e2e/wayland_teardown_e2e.sh).
// The program keeps nothing to save. Elsewhere it returns STATUS, for main() to return.
int finishRun(int status);

// Whether a run on the Qt platform PLATFORM_NAME ends before Qt's teardown (Wayland's).
[[nodiscard]] bool endsBeforeQtTeardown(QStringView platformName);

// Ends the process at once with STATUS, as finishRun does on Wayland: what was written to the
// standard streams is flushed and, in a sanitized build, LeakSanitizer's check runs (and ends
// the process with its own status if it finds a leak); nothing else runs, no function
// registered with atexit and no destructor of a static object, whose Qt parts would reach for
// the connection left behind.
[[noreturn]] void endProcess(int status);

// While alive, a failure of Qt to reach a window system ends the program with one line on
// standard error and status 1, instead of Qt's abort; what Qt says meanwhile is held back and
// passed on, category and all, when the guard ends.
class StartupGuard {
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;
};

} // namespace pollen
