#pragma once

namespace pollen::testing {

// The address of the palette's table of channels as another file of the program sees it.
[[nodiscard]] const void *linearChannelsOfAnotherFile() noexcept;

} // namespace pollen::testing
