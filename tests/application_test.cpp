// Which Qt platforms the program ends on before Qt's own teardown: Wayland's, by any of the
// names its plugins go by, and no other, where everything is torn down in order.
#include "application.hpp"

#include <gtest/gtest.h>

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

} // namespace
