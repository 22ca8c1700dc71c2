// The calendar's window as the program opens it, with a leak of its own on purpose, so that a
// test can show LeakSanitizer still reports the program's leaks under the suppressions for the
// libraries': none, one before the event loop, or one in a handler called from Qt's event loop
// (whose stack runs through Qt's own libraries). With "-ended", the probe ends as the program
// does on Wayland (pollen::endProcess), with words of its own still in the output's buffer and
// a function registered to run at exit, which must not run.
//   own_leak_probe none|at-start|in-event-handler[-ended]
#include "application.hpp"
#include "calendar_window.hpp"

#include <QApplication>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// An object of a size no other allocation has, so that the report names it unmistakably.
struct Leaked {
    std::array<char, 4242> bytes{};
};

// Out of line, and the only pointer to the object dropped at once: nothing reaches it at exit.
[[gnu::noinline]] void leakOne()
{
    Leaked *volatile leaked = new Leaked;
    std::memset(leaked->bytes.data(), 1, leaked->bytes.size());
    leaked = nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string_view mode = argc > 1 ? argv[1] : "";
    constexpr std::string_view endedSuffix = "-ended";
    const bool ended = mode.ends_with(endedSuffix);
    if (ended)
        mode.remove_suffix(endedSuffix.size());
    if (mode != "none" && mode != "at-start" && mode != "in-event-handler")
        return 2;
    pollen::nameApplication();
    QApplication app(argc, argv);
    pollen::setUpApplication();
    pollen::loadQtTranslation();
    if (mode == "at-start")
        leakOne();

    pollen::CalendarWindow window;
    window.show();
    QTimer::singleShot(100, &window, [&window, mode] {
        if (mode == "in-event-handler")
            leakOne();
        window.close();
    });
    const int status = QApplication::exec();
    if (ended) {
        std::atexit([] { std::fputs("an exit handler ran\n", stderr); });
        // Standard output to a file is buffered in full: these words are still in the buffer.
        std::fputs("words in the buffer", stdout);
        pollen::endProcess(status);
    }
    return status;
}
