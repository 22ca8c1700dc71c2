#include "application.hpp"
#include "calendar_window.hpp"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    pollen::setUpApplication(app);

    CalendarWindow window;
    window.show();
    return QApplication::exec();
}
