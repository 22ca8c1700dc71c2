#pragma once

#include "calendar/dates.hpp"
#include "calendar/overview.hpp"

class QPainter;
class QPrinter;
class QWidget;

namespace pollen {

class Clock;

// Sets PRINTER up for the overview: one A4 portrait sheet to begin with, drawn from its corner
// (the page's layout keeps its own margins), named by the page's title, which Qt's print dialog
// also offers as the file's name when printing to a file.
void setUpPrinter(QPrinter &printer, PlantSet mine);

// Draws the overview, as the core lays it out for PRINTER's paper, on its first page.
void paintPage(QPrinter &printer, PlantSet mine, const Date &printed);

// Qt's print preview of the overview of every plant, dated by CLOCK; from it the user prints
// or saves the page as PDF. Returns when the preview is closed.
void showPrintPreview(QWidget *parent, const Clock &clock);

} // namespace pollen
