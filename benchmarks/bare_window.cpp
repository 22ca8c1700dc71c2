// The yardstick for start-up time and memory: the least a Qt Widgets program can show, a label
// in a titled window of the calendar's fixed size, built with the same flags as the calendar.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Биология - календар за полени"));
    label.setWindowTitle(QStringLiteral("www.example.org  Биология - алергии, полени"));
    label.setFixedSize(461, 345); // the calendar's window at 96 dpi
    label.show();
    return QApplication::exec();
}
