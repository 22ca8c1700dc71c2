#include "application.hpp"

#include "build_config.hpp"

#include <QApplication>

namespace pollen {

void setUpApplication(QApplication &application)
{
    Q_UNUSED(application)
    QApplication::setApplicationName(QStringLiteral("pollen-calendar"));
    QApplication::setApplicationVersion(QStringLiteral(POLLEN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(POLLEN_APP_ID));
}

} // namespace pollen
