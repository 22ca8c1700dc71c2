#include "application.hpp"
#include "calendar_window.hpp"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    std::optional<pollen::StartupGuard> guard{std::in_place};
    QApplication app(argc, argv);
    guard.reset();
    pollen::setUpApplication(app);

    CalendarWindow window;
    window.show();
    return QApplication::exec();
}
