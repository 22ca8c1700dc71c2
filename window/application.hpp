#pragma once

class QApplication;

namespace pollen {

// Names the running program for the desktop: its name, version and desktop entry, so that
// docks and task bars find its icon.
void setUpApplication(QApplication &application);

} // namespace pollen
