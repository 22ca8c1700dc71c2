#pragma once

class QWidget;

namespace pollen {

class Clock;

// Printing lives in a module of its own, with Qt's print support, which the program loads the
// first time the user prints and not at start. Its one entry, showPrintPreview's signature.
using ShowPrintPreview = void(QWidget *parent, const Clock &clock);
inline constexpr char showPrintPreviewEntry[] = "pollen_show_print_preview";

// Qt's print preview of the overview, from the print module beside the program; where the
// module cannot be loaded, says why on standard error and shows nothing.
void openPrintPreview(QWidget *parent, const Clock &clock);

} // namespace pollen
