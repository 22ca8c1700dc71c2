// The desktop's print: the overview of every plant drawn from the core's page onto a PDF
// printer and written to a file, as the print preview's print to a file does.
#include "print_page.hpp"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr pollen::Date printed{2026, 4, 20};

void pageToPdfFile(benchmark::State &state)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        pollen::setUpPrinter(printer, pollen::noPlants);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        pollen::paintPage(printer, pollen::noPlants, printed);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(pageToPdfFile)->Unit(benchmark::kMillisecond);

} // namespace
