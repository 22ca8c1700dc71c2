// The window's layout for the shell scripts that look at the program on screen, from the one
// layout table the window itself is built from, so that no script keeps a copy. The colours the
// scripts expect are their own (tests/e2e/x11_lib.sh), as the calendar's users were told them.
//
//   window_layout            bash assignments, for the shell scripts
//   window_layout --json     the rectangles of every part, for the web tests
//
// The assignments are to be evaluated: where things stand in the client area, in pixels at
// 96 dpi (a script multiplies them by its scale). The JSON gives each part's rectangle in
// pixels at 96 dpi: area, title, months, halves, cells, list, legend (its heading, then the
// swatches) and text.
#include "calendar/period_painter.hpp"
#include "calendar/window_layout.hpp"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

namespace layout = pollen::layout;

void assign(const char *name, int value)
{
    std::printf("%s=%d\n", name, value);
}

// NAME_left, NAME_top, NAME_width and NAME_height of a rectangle.
void assign(const std::string &name, const layout::TwipRect &twips)
{
    const layout::PixelRect r = twips.toPixels();
    assign((name + "_left").c_str(), r.left);
    assign((name + "_top").c_str(), r.top);
    assign((name + "_width").c_str(), r.width);
    assign((name + "_height").c_str(), r.height);
}

// NAME=(…) of COUNT values, each the value of its index.
template <typename ValueOf>
void assignArray(const char *name, int count, ValueOf valueOf)
{
    std::printf("%s=(", name);
    for (int i = 0; i < count; ++i)
        std::printf("%s%d", i == 0 ? "" : " ", valueOf(i));
    std::printf(")\n");
}

std::string json(const layout::TwipRect &twips)
{
    const layout::PixelRect r = twips.toPixels();
    return "{\"left\": " + std::to_string(r.left) + ", \"top\": " + std::to_string(r.top) + ", \"width\": " +
           std::to_string(r.width) + ", \"height\": " + std::to_string(r.height) + "}";
}

template <typename Rect>
std::string jsonArray(int count, Rect rect)
{
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += (i == 0 ? "" : ", ") + json(rect(i));
    return out + "]";
}

void printJson()
{
    std::printf("{\n  \"area\": %s,\n  \"title\": %s,\n  \"months\": %s,\n  \"halves\": %s,\n  \"cells\": %s,\n"
                "  \"list\": %s,\n  \"legend\": %s,\n  \"text\": %s\n}\n",
                json(layout::clientArea).c_str(), json(layout::title).c_str(),
                jsonArray(pollen::monthCount, layout::monthHeader).c_str(),
                jsonArray(pollen::periodCount, layout::periodHeader).c_str(),
                jsonArray(pollen::periodCount, layout::cell).c_str(), json(layout::plantList).c_str(),
                jsonArray(1 + pollen::levelCount,
                          [](int k) { return k == 0 ? layout::legendHeading() : layout::swatch(k - 1); })
                    .c_str(),
                json(layout::informationText).c_str());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--json") == 0) {
        printJson();
        return 0;
    }
    if (argc != 1) {
        std::fputs("usage: window_layout [--json]\n", stderr);
        return 2;
    }
    assign("window", layout::clientArea);
    // The cells share their top and height; each has its own left edge and width.
    assign("cell_top", layout::cell(0).toPixels().top);
    assign("cell_height", layout::cell(0).toPixels().height);
    assignArray("cell_left", pollen::periodCount, [](int period) { return layout::cell(period).toPixels().left; });
    assignArray("cell_width", pollen::periodCount, [](int period) { return layout::cell(period).toPixels().width; });
    assign("plant_list", layout::plantList);
    assign("information_text", layout::informationText);
    // Swatch k shows level k + 1.
    assign("swatch_left", layout::swatch(0).toPixels().left);
    assign("swatch_width", layout::swatch(0).toPixels().width);
    assignArray("swatch_top", pollen::levelCount, [](int k) { return layout::swatch(k).toPixels().top; });
    // The empty band between the strip and the list and legend, where today's mark stands.
    assign("band_top", layout::toPixels(layout::bandTop));
    assign("band_bottom", layout::toPixels(layout::bandBottom));
    return 0;
}
