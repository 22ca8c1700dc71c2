#include "web/compact_style.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string style;
    std::string compact;
};

void PrintTo(const Case &c, std::ostream *os) { *os << '"' << c.style << '"'; }

class CompactStyle : public ::testing::TestWithParam<Case> {};

TEST_P(CompactStyle, ReadsTheSameInFewerBytes)
{
    EXPECT_EQ(pollen::web::compactStyle(GetParam().style), GetParam().compact);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, CompactStyle,
    ::testing::Values(
        Case{"", ""}, Case{"  \n\t ", ""},
        Case{".a {\n  color: red;\n  margin: 0 auto;\n}\n", ".a{color:red;margin:0 auto}"},
        Case{"/* a comment */ .a { color: red } /* another */", ".a{color:red}"},
        // a comment parts two tokens without being a blank: ".a/**/.b" is one element of both
        // classes, ".a .b" a descendant
        Case{".a/* x */.b{}", ".a/**/.b{}"}, Case{"a/**/b{}", "a/**/b{}"}, Case{".a /* x */.b{}", ".a .b{}"},
        Case{".a/* x */ .b{}", ".a .b{}"}, Case{"/* x */.a{}", ".a{}"},
        Case{"/* never closed", ""}, Case{".a{} /* never closed", ".a{}"},
        // lists and child selectors
        Case{".a, .b > .c { font: 16px \"Times New Roman\", serif; }", ".a,.b>.c{font:16px \"Times New Roman\",serif}"},
        // a blank before a colon makes a descendant: it stays
        Case{".a :focus { }", ".a :focus{}"}, Case{".a:focus { }", ".a:focus{}"},
        // calc needs its blanks around plus and minus, and a media query before a parenthesis
        Case{"width: calc(100% - 2 * 4px + 1px);", "width:calc(100% - 2 * 4px + 1px);"},
        Case{"@media (pointer: coarse) and (min-width: 40em) { .a { b: c } }",
             "@media (pointer:coarse) and (min-width:40em){.a{b:c}}"},
        Case{".a + .b ~ .c {}", ".a + .b ~ .c{}"},
        // quoted strings stand as written, escapes and comment marks and all
        Case{".a::before { content: \"  /* x */  \"; }", ".a::before{content:\"  /* x */  \"}"},
        Case{"[title='a  ;  b'] {}", "[title='a  ;  b']{}"},
        Case{".a { content: \"\\\"  \\\"\" }", ".a{content:\"\\\"  \\\"\"}"},
        Case{".a { content: \"open", ".a{content:\"open"}));

} // namespace
