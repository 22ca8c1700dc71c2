// Reads a screenshot of the calendar window the way a person's eyes meet it: for every caption
// on a fixed colour and every cell border, the colour behind it and the strongest ink in front
// of it, and their contrast as WCAG 2.1 measures it; and today's mark against the window's colour.
//
//   caption_contrast IMAGE LEFT TOP [SCALE]
//
// LEFT and TOP are the window's client area on the screen. Prints the lowest caption contrast
// and its label, and exits 1 when a background is not the calendar's own colour, a caption or
// border reads below 4.5:1 or today's mark stands out below 3:1.
#include "calendar/palette.hpp"
#include "calendar/window_layout.hpp"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace layout = pollen::layout;

pollen::Colour colourOf(QRgb pixel)
{
    return pollen::Colour{static_cast<std::uint32_t>(pixel & 0xFFFFFFU)};
}

QRect onScreen(const layout::TwipRect &twips, int left, int top, int scale)
{
    const layout::PixelRect r = twips.toPixels();
    // The line the next row of the strip lies over belongs to that row.
    return {left + r.left * scale, top + r.top * scale, r.width * scale, (r.height - 1) * scale};
}

pollen::Colour commonest(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFFU];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), best = it.key();
    return colourOf(best);
}

double strongestContrast(const QImage &image, const QRect &area, pollen::Colour background)
{
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, pollen::contrastRatio(colourOf(image.pixel(x, y)), background));
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: caption_contrast IMAGE LEFT TOP [SCALE]\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "caption_contrast: cannot read %s\n", argv[1]);
        return 2;
    }
    const int left = std::atoi(argv[2]);
    const int top = std::atoi(argv[3]);
    const int scale = argc > 4 ? std::atoi(argv[4]) : 1;

    bool ok = true;
    double lowest = 21.0;
    std::string lowestCaption;
    for (const layout::LabelRow &row : layout::labelRows) {
        const QRect area = onScreen(row.rect, left, top, scale);
        const pollen::Colour background = commonest(image, area);
        const pollen::Colour expected =
            row.background ? *row.background : pollen::legend[static_cast<std::size_t>(row.index)].colour;
        if (background != expected) {
            std::printf("background of \"%.*s\" is #%06X, expected #%06X\n", static_cast<int>(row.text.size()),
                        row.text.data(), background.rgb, expected.rgb);
            ok = false;
        }
        const double ratio = strongestContrast(image, area, background);
        if (ratio < lowest) {
            lowest = ratio;
            lowestCaption = std::string(row.text);
        }
    }
    std::printf("lowest caption contrast %.2f:1 (\"%s\")\n", lowest, lowestCaption.c_str());
    ok = ok && lowest >= pollen::textContrast;

    double lowestBorder = 21.0;
    for (int period = 0; period < pollen::periodCount; ++period) {
        const QRect cell = onScreen(layout::cell(period), left, top, scale);
        const pollen::Colour fill = colourOf(image.pixel(cell.center()));
        const pollen::Colour border = colourOf(image.pixel(cell.center().x(), cell.top()));
        lowestBorder = std::min(lowestBorder, pollen::contrastRatio(fill, border));
    }
    std::printf("lowest cell border contrast %.2f:1\n", lowestBorder);
    ok = ok && lowestBorder >= pollen::textContrast;

    // Today's mark, wherever today puts it in the band under the strip: whatever is not the
    // window's colour there, against that colour.
    const QRect band(left, top + layout::toPixels(layout::bandTop) * scale,
                     layout::clientArea.toPixels().width * scale,
                     (layout::toPixels(layout::bandBottom) - layout::toPixels(layout::bandTop)) * scale);
    double mark = 1.0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            mark = std::max(mark, pollen::contrastRatio(colourOf(image.pixel(x, y)), pollen::palette::windowBackground));
    std::printf("today's mark contrast %.2f:1\n", mark);
    ok = ok && mark >= pollen::markContrast;
    return ok ? 0 : 1;
}
