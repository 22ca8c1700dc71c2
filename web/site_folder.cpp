/*
 * Keeps a text record of which folders the build filled and with what, and uses it to decide where
 * the build may write and what it may delete. The record is read first, the folder claimed against
 * it, and old files removed by the names it held.
 */
#include "web/site_folder.hpp"

#include <fstream>

namespace pollen::web {

void write(const std::filesystem::path &path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened yields an empty record, so only a new or empty folder can then be
// claimed.
Record readRecord(const std::filesystem::path &file)
{
    Record record;
    std::ifstream in(file, std::ios::binary);
    // Points at the set of the last folder line; tabbed lines before any folder are dropped.
    std::set<std::string> *files = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with('\t'))
            files = &record[line];
        else if (files)
            files->insert(line.substr(1));
    }
    return record;
}

void writeRecord(const std::filesystem::path &file, const Record &record)
{
    std::string text;
    for (const auto &[folder, names] : record) {
        (text += folder) += '\n';
        for (const std::string &name : names)
            ((text += '\t') += name) += '\n';
    }
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    // The inner block closes the stream before the rename puts the finished text in place.
    const std::filesystem::path next = file.string() + ".new";
    {
        std::ofstream out(next, std::ios::binary);
        if (!(out << text << std::flush))
            throw std::runtime_error("cannot write " + next.string());
    }
    std::filesystem::rename(next, file);
}

void claimSiteFolder(const std::filesystem::path &site, const Record &record)
{
    namespace fs = std::filesystem;
    // The record gives each folder one line, so a break in the path would read back as two
    // entries.
    if (site.string().find_first_of("\n\r") != std::string::npos)
        throw std::runtime_error("a site folder's path cannot hold a line break");
    if (fs::exists(site) && (!fs::is_directory(site) || (!fs::is_empty(site) && !record.contains(site.string()))))
        throw SiteRefused(site.string() + " is not a site folder this build made; give a new or empty folder");
    fs::create_directories(site);
}

void removeOwnFiles(const std::filesystem::path &site, const std::set<std::string> &last,
                    const SiteFiles &files)
{
    namespace fs = std::filesystem;
    for (const std::string &name : last) {
        if (files.contains(name) || name.empty() || fs::path(name).is_absolute() || name.find("..") != std::string::npos)
            continue;
        const fs::path file = site / name;
        // The link itself is examined, not its target, so a link to a directory is removed as a
        // link.
        if (!fs::is_directory(fs::symlink_status(file)))
            fs::remove(file);
        // Climbs from the file towards the site: after the last file in "calendar" goes, that
        // folder goes too, but the site folder itself stays.
        for (fs::path folder = file.parent_path(); folder != site && fs::is_directory(folder) && fs::is_empty(folder);
             folder = folder.parent_path())
            fs::remove(folder);
    }
}

} // namespace pollen::web
