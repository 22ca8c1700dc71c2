/*
 * Keeps a line-based text record of the site folders and their files, and uses it to decide what
 * may be written or deleted. Text from readRecordFile becomes a Record in parseRecord,
 * claimSiteFolder and removeOwnFiles act on its content, and writeRecord puts it back as text.
 * Folder keys must have the form folderPath gives, or the lookup in claimSiteFolder misses them.
 * For an undo, firstMissingFolder has to run before the site folder is made, since takeBack
 * deletes the folder it is given with everything inside.
 */
#include "web/site_folder.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace pollen::web {

namespace fs = std::filesystem;

void write(const fs::path &path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // The flush pushes buffered bytes out now, so a full disk throws here; the stream's destructor
    // would drop that error silently.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

namespace {

// A folder's path with no slash after its name: the root alone keeps its own.
fs::path withoutSlash(const fs::path &folder)
{
    const fs::path normal = folder.lexically_normal();
    // "/a/b/" and "/a/b/." both normalise to a path with no filename, so the parent, "/a/b", is
    // returned; "/" has no relative part and stays.
    return normal.has_relative_path() && !normal.has_filename() ? normal.parent_path() : normal;
}

// Through a file beside it and a rename, which leaves no file of its own behind when it fails.
void writeWhole(const fs::path &file, std::string_view text)
{
    const fs::path next = file.string() + ".new";
    std::ofstream out(next, std::ios::binary);
    if (!out.is_open())
        throw std::runtime_error("cannot write " + next.string());
    std::error_code ignored;
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
        out.close();
        fs::remove(next, ignored);
        throw std::runtime_error("cannot write " + next.string());
    }
    // Closed before the rename, so that the finished file is what takes the old one's place.
    out.close();
    std::error_code renamed;
    fs::rename(next, file, renamed);
    if (renamed) {
        fs::remove(next, ignored);
        throw std::runtime_error("cannot write " + file.string() + ": " + renamed.message());
    }
}

} // namespace

fs::path folderPath(const fs::path &given)
{
    // Made absolute first, because weakly_canonical can leave a relative path relative when no
    // part of it exists; it also accepts a folder not yet made.
    return withoutSlash(fs::weakly_canonical(fs::absolute(given)));
}

void checkWritable(const fs::path &file)
{
    // A bare name such as "record" has an empty parent until it is made absolute.
    const fs::path folder = fs::absolute(file).parent_path();
    if (!fs::is_directory(folder))
        throw std::runtime_error("cannot write " + file.string() + ": " + folder.string() + " is not a folder");
    if (fs::exists(file) && !fs::is_regular_file(file))
        throw std::runtime_error("cannot write " + file.string() + ": it is not a file");
}

std::optional<RecordFile> readRecordFile(const fs::path &file)
{
    if (!fs::exists(file))
        return std::nullopt;
    // Never an empty record for a file that could not be read, which would be written over it.
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        throw std::runtime_error("cannot read " + file.string());
    return RecordFile{std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                      fs::last_write_time(file)};
}

Record parseRecord(std::string_view text)
{
    Record record;
    // Points into the map's current entry, which later insertions leave in place; tabbed lines
    // before the first folder line are dropped.
    std::set<std::string> *files = nullptr;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        // An older generator kept a folder named with its slash as it was given.
        if (!line.starts_with('\t'))
            files = &record[withoutSlash(line).string()];
        else if (files)
            files->insert(line.substr(1));
    }
    return record;
}

void writeRecord(const fs::path &file, const Record &record)
{
    std::string text;
    for (const auto &[folder, names] : record) {
        (text += folder) += '\n';
        for (const std::string &name : names)
            ((text += '\t') += name) += '\n';
    }
    writeWhole(file, text);
}

void claimSiteFolder(const fs::path &site, const Record &record)
{
    // A line break in the path would split its record line in two, and the folder would not be
    // recognised on the next run.
    if (site.string().find_first_of("\n\r") != std::string::npos)
        throw std::runtime_error("a site folder's path cannot hold a line break");
    if (fs::exists(site) && (!fs::is_directory(site) || (!fs::is_empty(site) && !record.contains(site.string()))))
        throw SiteRefused(site.string() + " is not a site folder this build made; give a new or empty folder");
}

fs::path firstMissingFolder(const fs::path &site)
{
    fs::path missing;
    // With only /a there, /a/b/c gives /a/b; an existing site gives an empty path.
    for (fs::path folder = site; !fs::exists(folder) && folder.has_relative_path(); folder = folder.parent_path())
        missing = folder;
    return missing;
}

void takeBack(const fs::path &added, const fs::path &recordFile, const std::optional<RecordFile> &recorded) noexcept
{
    std::error_code ignored;
    fs::remove_all(added, ignored);
    try {
        if (recorded) {
            writeWhole(recordFile, recorded->text);
            // Rewriting gave the record a new time; the old one is put back so that the undone run
            // leaves no trace in it.
            fs::last_write_time(recordFile, recorded->written, ignored);
        } else
            fs::remove(recordFile, ignored);
    } catch (const std::exception &) {
        // The record then names a folder that is not there, which the next build takes as new.
    }
}

void removeOwnFiles(const fs::path &site, const std::set<std::string> &last, const SiteFiles &files)
{
    for (const std::string &name : last) {
        // Names come from a text file, so an absolute one or one containing ".." is skipped:
        // joined to the site, it could lead outside it.
        if (files.contains(name) || name.empty() || fs::path(name).is_absolute() || name.find("..") != std::string::npos)
            continue;
        const fs::path file = site / name;
        // The link itself is examined, not its target, so a link to a folder is removed as a link
        // while a real folder stays.
        if (!fs::is_directory(fs::symlink_status(file)))
            fs::remove(file);
        // Climbs from the file's folder and stops at the site itself or at the first folder still
        // holding something.
        for (fs::path folder = file.parent_path(); folder != site && fs::is_directory(folder) && fs::is_empty(folder);
             folder = folder.parent_path())
            fs::remove(folder);
    }
}

} // namespace pollen::web
