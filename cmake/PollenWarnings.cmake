# Warnings for the project's own targets only; link it PRIVATE.
add_library(pollen_warnings INTERFACE)
target_compile_options(pollen_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
