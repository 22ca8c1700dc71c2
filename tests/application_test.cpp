// Which Qt platforms the program ends on before Qt's own teardown: Wayland's, by any of the
// names its plugins go by, and no other, where everything is torn down in order.
#include "application.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>

namespace {

TEST(EndsBeforeQtTeardown, OnWaylandOnly)
{
    const std::pair<const char *, bool> cases[] = {
        {"wayland", true}, {"wayland-egl", true}, {"wayland-brcm", true},
        {"xcb", false},    {"offscreen", false},  {"minimal", false},     {"eglfs", false}, {"", false},
    };
    for (const auto &[platform, ends] : cases)
        EXPECT_EQ(pollen::endsBeforeQtTeardown(QString::fromLatin1(platform)), ends) << platform;
}

// Off Wayland the run ends as every Qt program's does: finishRun gives the status back for
// main() to return, and the process goes on (were it ended here, this test would end with it,
// with that status, and fail).
TEST(FinishRun, GivesTheStatusBackOffWayland)
{
    int argc = 3;
    char name[] = "application_test", option[] = "-platform", platform[] = "offscreen";
    char *argv[] = {name, option, platform, nullptr};
    const QGuiApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("offscreen"));
    EXPECT_EQ(pollen::finishRun(7), 7);
}

} // namespace
