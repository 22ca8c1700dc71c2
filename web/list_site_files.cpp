// Prints every file of the site, one a line, for the build to declare as the generator's outputs
// before the generator itself is built: CMake runs this at configure time.
#include "web/site_files.hpp"

#include <iostream>

int main()
{
    for (const std::string &name : pollen::web::site::fileNames())
        std::cout << name << '\n';
    return std::cout.flush() ? 0 : 1;
}
