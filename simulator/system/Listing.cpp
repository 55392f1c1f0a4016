// Adapter IDs follow the order in which /proc/scsi lists a driver's hosts. The sandbox's file
// system would make that order random, so these folders are read whole and sorted when they are
// opened.

#include <dirent.h>

#include <cstring>
#include <map>

#include "simulator/Simulator.h"
#include "simulator/system/MappedPath.h"
#include "simulator/system/Next.h"

namespace {

constexpr std::string_view kDrivers = "/proc/scsi/";

struct Listing {
    std::vector<dirent64> entries;
    std::size_t next = 0;
};

std::map<DIR*, Listing>& listings() {
    static auto& neverDestroyed = *new std::map<DIR*, Listing>;
    return neverDestroyed;
}

/// The driver's controllers in the order added, then whatever else is there by name.
Listing readSorted(DIR* folder, std::string_view driver) {
    std::map<std::string, dirent64> byName;
    while (const dirent64* entry = NEXT(readdir64)(folder)) {
        dirent64& copy = byName[entry->d_name];
        std::memcpy(&copy, entry, std::min<std::size_t>(entry->d_reclen, sizeof copy));
    }
    Listing listing;
    for (const sim::Controller* controller : sim::controllers()) {
        if (controller->driver != driver) continue;
        const auto host = byName.extract(std::to_string(controller->host));
        if (host) listing.entries.push_back(host.mapped());
    }
    for (const auto& [name, entry] : byName) listing.entries.push_back(entry);
    return listing;
}

}  // namespace

extern "C" {

DIR* opendir(const char* name) {
    DIR* folder = NEXT(opendir)(sim::MappedPath(name));
    if (folder && std::string_view(name).starts_with(kDrivers)) {
        const auto held = sim::lock();
        listings()[folder] = readSorted(folder, name + kDrivers.size());
    }
    return folder;
}

dirent64* readdir64(DIR* folder) {
    const auto held = sim::lock();
    const auto found = listings().find(folder);
    if (found == listings().end()) return NEXT(readdir64)(folder);
    Listing& listing = found->second;
    return listing.next < listing.entries.size() ? &listing.entries[listing.next++] : nullptr;
}

int closedir(DIR* folder) {
    const auto held = sim::lock();
    listings().erase(folder);
    return NEXT(closedir)(folder);
}

}  // extern "C"
