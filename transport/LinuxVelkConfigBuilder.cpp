#include "transport/LinuxVelkConfigBuilder.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// The order decides the adapter IDs.
constexpr const char* kDriverNames[] = {
    "PELNOR", "pelnor", "KASTRO", "kastro", "MIBBEL", "mibbel", "ZORVAN", "zorvan",
    "QUELTA", "quelta", "RISTOM", "ristom", "BABREL", "babrel", "DOVRIN", "dovrin",
    "SELKAR", "selkar", "FYNDOR", "fyndor", "GORLUN", "gorlun",
};

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

/// The major number that a host's file gives, if the host is one of the family's.
std::optional<int> readMajorNumber(const char* driverName, int host) {
    char path[PATH_MAX];
    std::snprintf(path, sizeof path, "/proc/scsi/%s/%d", driverName, host);
    std::FILE* file = std::fopen(path, "re");
    if (!file) return std::nullopt;

    bool brandSeen = false, majorSeen = false;
    int major = -1;
    char line[255];
    while (std::fgets(line, sizeof line, file)) {
        if (std::strstr(line, "Korrid")) brandSeen = true;
        if (std::sscanf(line, "Major:%d", &major) == 1 && major >= 0) majorSeen = true;
    }
    std::fclose(file);
    return brandSeen && majorSeen ? std::optional(major) : std::nullopt;
}

VELK_NODE makeNode(const char* driverName, int major, int index, int host, int adapterID) {
    VELK_NODE node{};
    std::snprintf(node.driverName, sizeof node.driverName, "%s", driverName);
    std::snprintf(node.nodeName, sizeof node.nodeName, "/dev/%s-%d", driverName, index);
    node.majorNumber = static_cast<std::uint16_t>(major);
    node.minorNumber = static_cast<std::uint16_t>(index);
    node.scsiNumber = static_cast<std::uint16_t>(host);
    node.adapterID = static_cast<std::uint16_t>(adapterID);
    return node;
}

}  // namespace

constinit std::vector<VELK_NODE> LinuxVelkConfigBuilder::VelkNodes;

int LinuxVelkConfigBuilder::findControllers(bool build) {
    if (build) VelkNodes.clear();
    int total = 0;
    for (const char* name : kDriverNames) total += findControllersOfType(name, build, total);
    return total;
}

int LinuxVelkConfigBuilder::findControllersOfType(const char* driverName, bool build,
                                                  int firstAdapterID) {
    char path[PATH_MAX];
    std::snprintf(path, sizeof path, "/proc/scsi/%s", driverName);
    const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(path));
    if (!directory) return 0;

    int count = 0;
    while (const dirent* entry = readdir(directory.get())) {
        int host = -1;
        if (std::sscanf(entry->d_name, "%d", &host) != 1 || host < 0) continue;
        const std::optional<int> major = readMajorNumber(driverName, host);
        if (!major) continue;

        if (build) {
            VelkNodes.push_back(makeNode(driverName, *major, count, host, firstAdapterID + count));
        }
        ++count;
    }
    return count;
}

bool LinuxVelkConfigBuilder::getNodeForAdapterID(int adapterID, VELK_NODE* node) {
    for (const VELK_NODE& candidate : VelkNodes) {
        if (candidate.adapterID != adapterID) continue;
        *node = candidate;
        return true;
    }
    *node = {};
    return false;
}

void LinuxVelkConfigBuilder::threadSleep(std::uint32_t milliseconds) {
    constexpr std::uint32_t kPerSecond = 1000;
    unsigned seconds = milliseconds / kPerSecond + (milliseconds % kPerSecond != 0 ? 1 : 0);
    while (seconds > 0) seconds = sleep(seconds);  // the host's signals cut a sleep short
}
