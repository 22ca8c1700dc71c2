#pragma once
// The folder the site is made in: claimed only where the build may write, with a record of what
// the build wrote there, so that it removes only its own files.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pollen::web {

class SiteRefused final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every file of the site, by its name there.
using SiteFiles = std::map<std::string, std::string>;

// The folders this build made, each with the files it wrote there last. In the record, a folder
// is a line of its own, and each of its files a line after it that starts with a tab.
using Record = std::map<std::string, std::set<std::string>>;

// A folder as the record names it: absolute, its links resolved, with no slash after its name,
// so that DIR, DIR/ and DIR/. are one folder.
std::filesystem::path folderPath(const std::filesystem::path &given);

// Refuses a file to be written that is a folder, or in none, before the run writes anything.
void checkWritable(const std::filesystem::path &file);

// A record file as it stands, or none where there is none yet.
struct RecordFile {
    std::string text;
    std::filesystem::file_time_type written{};
};
std::optional<RecordFile> readRecordFile(const std::filesystem::path &file);
Record parseRecord(std::string_view text);
// Written anew through a rename, so that a build cut short leaves the last record whole.
void writeRecord(const std::filesystem::path &file, const Record &record);

// The site is made only in a folder that is new, empty, or one that this build made, as its
// record says; never in a clone, a home folder or a file, which stay as they are.
void claimSiteFolder(const std::filesystem::path &site, const Record &record);
// The outermost of the folders down to SITE that are not there yet, or none: what making it adds.
std::filesystem::path firstMissingFolder(const std::filesystem::path &site);
// Undoes a failed run that made the site folder: the folders it ADDED, and the record (RECORDED or none).
void takeBack(const std::filesystem::path &added, const std::filesystem::path &recordFile,
              const std::optional<RecordFile> &recorded) noexcept;
// Of the files the build wrote last, those it writes no more are removed, and a folder of them
// left empty; whatever else is in the site folder (a CNAME, a .git) is someone else's, and stays.
void removeOwnFiles(const std::filesystem::path &site, const std::set<std::string> &last, const SiteFiles &files);

void write(const std::filesystem::path &path, std::string_view text);

} // namespace pollen::web
