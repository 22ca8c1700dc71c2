/*
 * Takes the table's address in a separate translation unit, for a comparison.
 */
#include "palette_elsewhere.hpp"

#include "calendar/palette.hpp"

namespace pollen::testing {

const void *linearChannelsOfAnotherFile() noexcept
{
    return &detail::linearChannels;
}

} // namespace pollen::testing
