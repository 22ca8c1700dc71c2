#include "print_module.hpp"

#include "build_config.hpp"

#include <QCoreApplication>
#include <QLibrary>
#include <QString>

namespace pollen {

void openPrintPreview(QWidget *parent, const Clock &clock)
{
    // Found from the program's own folder, as installed and in the build folder alike.
    QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/" POLLEN_PRINT_MODULE));
    auto *show = reinterpret_cast<ShowPrintPreview *>(module.resolve(showPrintPreviewEntry));
    if (show == nullptr) {
        qWarning("pollen-calendar: cannot print: %s", qPrintable(module.errorString()));
        return;
    }
    show(parent, clock);
}

} // namespace pollen
