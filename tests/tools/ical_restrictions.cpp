// iCalendar files as libical takes them, the library under Evolution and many calendar servers:
// each parsed, then held by icalrestriction_check against the rules of RFC 5545 and, where the
// file has a METHOD, of iTIP (RFC 5546) for which properties a component must have, may have
// once at most, or must not have.
//   ical_restrictions FILE...
// Prints what libical finds wrong in each file, or how many events and alarms it read there;
// status 1 where it finds a fault or reads no event, 2 for a file it cannot read.

#include <libical/ical.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Count {
    int events = 0;
    int alarms = 0;
    int faults = 0;
};

// Every X-LIC-ERROR property, which is how libical says what it found wrong, in the component
// and all that it holds.
void walk(icalcomponent *component, const char *file, Count &count)
{
    for (icalproperty *error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); error != nullptr;
         error = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        std::printf("%s: %s: %s\n", file, icalcomponent_kind_to_string(icalcomponent_isa(component)),
                    icalproperty_get_xlicerror(error));
        ++count.faults;
    }
    count.events += icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT ? 1 : 0;
    count.alarms += icalcomponent_isa(component) == ICAL_VALARM_COMPONENT ? 1 : 0;
    for (icalcomponent *inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner != nullptr;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        walk(inner, file, count);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: ical_restrictions FILE...\n", stderr);
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.is_open() || in.bad()) {
            std::fprintf(stderr, "ical_restrictions: cannot read %s\n", argv[i]);
            return 2;
        }
        icalcomponent *calendar = icalparser_parse_string(text.c_str());
        if (calendar == nullptr || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
            std::printf("%s: libical reads no VCALENDAR\n", argv[i]);
            status = 1;
            if (calendar != nullptr)
                icalcomponent_free(calendar);
            continue;
        }
        const bool passed = icalrestriction_check(calendar) != 0;
        Count count;
        walk(calendar, argv[i], count);
        if (!passed || count.faults > 0 || count.events == 0) {
            std::printf("%s: fails libical's restriction check (%d faults, %d events)\n", argv[i], count.faults,
                        count.events);
            status = 1;
        } else {
            std::printf("%s: passes libical's restriction check: %d events, %d alarms\n", argv[i], count.events,
                        count.alarms);
        }
        icalcomponent_free(calendar);
    }
    return status;
}
