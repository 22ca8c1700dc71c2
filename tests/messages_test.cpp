// The language of what the program says in a terminal, as the locale's variables choose it.
#include "messages.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Locale {
    const char *lcAll;
    const char *lcMessages;
    const char *lang;
    bool bulgarian;
};

void PrintTo(const Locale &l, std::ostream *os)
{
    const auto shown = [](const char *value) { return value == nullptr ? std::string("unset") : '"' + std::string(value) + '"'; };
    *os << "LC_ALL " << shown(l.lcAll) << ", LC_MESSAGES " << shown(l.lcMessages) << ", LANG " << shown(l.lang);
}

class MessagesFor : public ::testing::TestWithParam<Locale> {};

TEST_P(MessagesFor, TheFirstVariableSetDecides)
{
    const Locale &l = GetParam();
    const pollen::Messages &chosen = pollen::messagesFor(l.lcAll, l.lcMessages, l.lang);
    EXPECT_EQ(&chosen, l.bulgarian ? &pollen::bulgarianMessages : &pollen::englishMessages);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, MessagesFor,
    ::testing::Values(Locale{nullptr, nullptr, nullptr, false}, Locale{nullptr, nullptr, "bg_BG.UTF-8", true},
                      Locale{nullptr, nullptr, "bg", true}, Locale{nullptr, nullptr, "en_US.UTF-8", false},
                      Locale{nullptr, "bg_BG.UTF-8", "en_US.UTF-8", true}, Locale{nullptr, "C", "bg_BG.UTF-8", false},
                      Locale{"bg_BG.UTF-8", "C", "C", true}, Locale{"C.UTF-8", "bg_BG.UTF-8", "bg_BG.UTF-8", false},
                      // set but empty is as unset
                      Locale{"", "", "bg_BG.UTF-8", true}, Locale{"", "en_GB.UTF-8", "bg_BG", false},
                      // a language that only looks alike
                      Locale{nullptr, nullptr, "be_BY.UTF-8", false}, Locale{nullptr, nullptr, "C.UTF-8", false}));

// The two languages are two tables of the same texts: none empty, none left untranslated.
TEST(Messages, EveryTextInBothLanguages)
{
    for (const auto field : pollen::messageFields) {
        EXPECT_FALSE((pollen::englishMessages.*field).empty());
        EXPECT_NE(pollen::englishMessages.*field, pollen::bulgarianMessages.*field) << pollen::englishMessages.*field;
    }
}

} // namespace
