// Makes the web edition's site from the core, on the build machine: the one step after the
// core's WebAssembly. Everything is made in memory first (the page in page.cpp, the worker and
// the manifest in worker_manifest.cpp, each plant's iCalendar file from the core), checked
// against the files the build declares, and only then written to the folder (site_folder.cpp).
//   pollen-site --source FOLDER --core FOLDER --site FOLDER --record FILE --output FILE
//               --created SECONDS

#include "calendar/icalendar.hpp"
#include "calendar/pollen_table.hpp"

#include "web/depfile.hpp"
#include "web/page.hpp"
#include "web/site_files.hpp"
#include "web/site_folder.hpp"
#include "web/site_options.hpp"
#include "web/worker_manifest.hpp"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pollen::web {

namespace {

// A moment given as seconds since 1970 in UTC.
Moment momentOf(long long seconds)
{
    using namespace std::chrono;
    const sys_seconds at{std::chrono::seconds{seconds}};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    return {{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
             static_cast<int>(static_cast<unsigned>(date.day()))},
            static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

// An undeclared file is not made again once deleted, and a declared one not made is made on every build.
void checkDeclared(const SiteFiles &files)
{
    const std::vector<std::string> names = site::fileNames();
    const std::set<std::string> declared(names.begin(), names.end());
    std::string differs;
    for (const auto &entry : files)
        if (!declared.contains(entry.first))
            differs += " " + entry.first + " (made, not declared)";
    for (const std::string &name : declared)
        if (!files.contains(name))
            differs += " " + name + " (declared, not made)";
    if (!differs.empty())
        throw std::runtime_error("web/site_files.hpp and the site differ:" + differs);
}

// The page's script loads the core and registers the worker by their names in the site, which
// it must write as literals (an import takes no other); they must be the table's.
std::string pageScript(std::string script)
{
    const std::string core = "'./" + std::string(site::coreScript) + "'";
    const std::string worker = ".register('" + std::string(site::worker) + "')";
    if (script.find(core) == std::string::npos || script.find(worker) == std::string::npos)
        throw std::runtime_error(std::string(site::script) + " does not load " + std::string(site::coreScript) +
                                 " or register " + std::string(site::worker) + " by the names of site_files.hpp");
    return script;
}

// The core's loader fetches the WebAssembly by its name in the site, which it writes as a literal.
std::string coreLoader(std::string script)
{
    if (script.find("'" + std::string(site::coreWasm) + "'") == std::string::npos)
        throw std::runtime_error(std::string(site::coreScript) + " does not load " + std::string(site::coreWasm) +
                                 " by the name of site_files.hpp");
    return script;
}

SiteFiles siteFiles(const Options &options, Inputs &inputs)
{
    const std::filesystem::path web = options.source / "web";
    SiteFiles files;
    const auto put = [&files](std::string_view name, std::string contents) {
        files[std::string(name)] = std::move(contents);
    };
    put(site::coreScript, coreLoader(inputs.read(options.core / site::coreScript)));
    put(site::coreWasm, inputs.read(options.core / site::coreWasm));
    put(site::script, pageScript(inputs.read(options.core / site::script)));
    for (const site::Icon &icon : site::icons)
        put(icon.name, inputs.read(options.source / "resources" / icon.source));
    put(site::page, indexPage(web, options.created, inputs));
    put(site::manifest, manifest());
    const Moment created = momentOf(options.created);
    for (int row = 0; row < plantCount; ++row)
        put(site::calendarFile(row), plantCalendar(row, created));
    put(site::worker, worker(inputs.read(web / site::worker), files));
    checkDeclared(files);
    return files;
}

} // namespace

} // namespace pollen::web

int main(int argc, char **argv)
{
    using namespace pollen::web;
    try {
        const std::optional<Options> options = parsedOptions(std::vector<std::string_view>(argv + 1, argv + argc));
        if (!options) {
            std::cerr << usage;
            return 2;
        }
        // All is read, made and checked before any write, so that such a fault leaves all as it was.
        Inputs inputs;
        const SiteFiles files = siteFiles(*options, inputs);
        const std::filesystem::path depfile = options->output.string() + ".d";
        for (const std::filesystem::path &file : {options->record, depfile, options->output})
            checkWritable(file);
        const std::optional<RecordFile> recorded = readRecordFile(options->record);
        Record record = parseRecord(recorded ? recorded->text : std::string());
        claimSiteFolder(options->site, record);
        const std::filesystem::path added = firstMissingFolder(options->site);
        // The folder is the build's from here on, with what it held of the build's and what the
        // build writes now; once written, with what it wrote alone.
        std::set<std::string> &made = record[options->site.string()];
        const std::set<std::string> last = made;
        for (const auto &entry : files)
            made.insert(entry.first);
        writeRecord(options->record, record);
        try {
            std::filesystem::create_directories(options->site);
            removeOwnFiles(options->site, last, files);
            for (const auto &[name, contents] : files) {
                const std::filesystem::path path = options->site / name;
                std::filesystem::create_directories(path.parent_path());
                write(path, contents);
            }
            made.clear();
            for (const auto &entry : files)
                made.insert(entry.first);
            writeRecord(options->record, record);
            write(depfile, inputs.depfile(options->output));
            write(options->output, "");
        } catch (...) {
            // A folder that was there keeps its record of what may now be in it, for the next build.
            if (!added.empty())
                takeBack(added, options->record, recorded);
            throw;
        }
    } catch (const SiteRefused &refused) {
        std::cerr << "pollen-site: " << refused.what() << '\n';
        return 3;
    } catch (const std::exception &error) {
        std::cerr << "pollen-site: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
