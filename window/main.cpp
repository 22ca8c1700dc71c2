#include "calendar_window.hpp"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pollen-calendar"));
    QApplication::setApplicationVersion(QStringLiteral(POLLEN_VERSION));

    CalendarWindow window;
    window.show();
    return QApplication::exec();
}
