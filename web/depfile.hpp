#pragma once
// What the site is made from, and the make rule that tells the build so.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace pollen::web {

// What the site is made from, each file noted as it is read, so that the build knows when to
// make the site again.
class Inputs {
public:
    std::string read(const std::filesystem::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open())
            throw std::runtime_error("cannot open " + path.string());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            throw std::runtime_error("cannot read " + path.string());
        m_read.push_back(std::filesystem::absolute(path));
        return text;
    }

    // A make rule: the output depends on every file read.
    [[nodiscard]] std::string depfile(const std::filesystem::path &target) const
    {
        const auto escapedPath = [](const std::filesystem::path &path) {
            const std::string text = path.string();
            if (text.find_first_of("\n\r") != std::string::npos)
                throw std::runtime_error("a path with a line break cannot stand in a make rule: " + text);
            // As make and Ninja read a rule: a backslash before a space or '#', and the
            // backslashes already before it doubled; '$' doubled; any other backslash as it is.
            std::string out;
            std::size_t backslashes = 0;
            for (const char c : text) {
                if (c == ' ' || c == '#')
                    out.append(backslashes + 1, '\\');
                if (c == '$')
                    out += '$';
                out += c;
                backslashes = c == '\\' ? backslashes + 1 : 0;
            }
            return out;
        };
        std::string rule = escapedPath(std::filesystem::absolute(target)) + ":";
        for (const std::filesystem::path &path : m_read)
            rule += " \\\n  " + escapedPath(path);
        return rule + "\n";
    }

private:
    std::vector<std::filesystem::path> m_read;
};

} // namespace pollen::web
