// Prints every file of the site with what it is for, one a line ("worker sw.js"), for the build
// to declare as the generator's outputs before the generator itself is built: CMake runs this
// at configure time.
#include "web/site_files.hpp"

#include <iostream>

int main()
{
    for (const pollen::web::site::File &file : pollen::web::site::files())
        std::cout << file.role << ' ' << file.name << '\n';
    return std::cout.flush() ? 0 : 1;
}
