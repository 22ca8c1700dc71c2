/*
 * Settles the command line first, then runs the window's event loop and passes its status to
 * finishRun.
 */
#include "application.hpp"
#include "calendar_window.hpp"
#include "command_line.hpp"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    pollen::nameApplication();
    if (const std::optional<int> status = pollen::handleCommandLine(argc, argv))
        return *status;

    std::optional<pollen::StartupGuard> guard{std::in_place};
    QApplication app(argc, argv);
    guard.reset();
    pollen::setUpApplication();
    pollen::loadQtTranslation();

    int status = 0;
    {
        // This scope destroys the window before finishRun runs, while app still exists.
        pollen::CalendarWindow window;
        window.show();
        status = QApplication::exec();
    }
    return pollen::finishRun(status);
}
