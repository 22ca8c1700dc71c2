# What the project's three CMake builds share: the desktop (./), the site (web/) and the core in
# WebAssembly (web/core/). Included right after project() in each.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The publisher's web address opens the window's caption and the page's title, and gives the
# application its reverse-DNS id (www.example.org -> org.example.PollenCalendar).
set(POLLEN_PUBLISHER_ADDRESS "www.example.org" CACHE STRING "Publisher web address shown in the caption")
