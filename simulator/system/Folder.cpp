// The sandbox's folder and semaphore: their making, their names and their removal.

#include <ftw.h>
#include <strings.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "simulator/Sandbox.h"
#include "simulator/system/MappedPath.h"
#include "simulator/system/Next.h"

namespace sim {
namespace {

constexpr key_t kLibraryKey = 73808;
constexpr const char* kFolderVariable = "VELK_SANDBOX";
constexpr const char* kOwnerVariable = "VELK_SANDBOX_OWNER";

constexpr const char* kSubfolders[] = {"/dev", "/proc",    "/proc/scsi", "/run",
                                       "/var", "/var/log", "/var/lock"};
constexpr std::string_view kMappedTrees[] = {"/proc/scsi", "/proc/modules", "/run", "/var/log",
                                             "/var/lock"};
constexpr std::string_view kLockFiles = "/MebraLock";
constexpr std::string_view kNodes[] = {
    "/dev/pelnor-", "/dev/kastro-", "/dev/mibbel-", "/dev/zorvan-", "/dev/quelta-", "/dev/ristom-",
    "/dev/babrel-", "/dev/dovrin-", "/dev/selkar-", "/dev/fyndor-", "/dev/gorlun-"};

class Folder {
public:
    /// Made on first use: the library's load routine may run before any of ours.
    static const Folder& instance() {
        static const Folder folder;
        return folder;
    }

    const char* path() const { return path_; }
    key_t key() const { return key_; }
    int semaphore() const { return NEXT(semget)(key_, 0, 0); }

private:
    Folder() {
        const char* inherited = std::getenv(kFolderVariable);
        const char* owner = std::getenv(kOwnerVariable);
        if (inherited && owner) {
            std::snprintf(path_, sizeof path_, "%s", inherited);
            owner_ = std::atoi(owner);
        } else {
            create();
        }
        // The folder's name is random, and every process of either word size derives the same key.
        std::uint32_t hash = 0;
        for (const char c : std::string_view(path_)) hash = hash * 131 + c;
        key_ = static_cast<key_t>(hash >> 2 | 1 << 30);

        // Unlike atexit(), this runs after the unload routines of all shared libraries.
        on_exit([](int, void*) { instance().removeIfOurs(); }, nullptr);
    }

    void create() {
        const char* temporary = std::getenv("TMPDIR");
        std::snprintf(path_, sizeof path_, "%s/velk-sandbox-XXXXXX",
                      temporary && *temporary == '/' ? temporary : "/tmp");
        if (!mkdtemp(path_)) {
            std::perror("libVelkSim: no sandbox");
            std::abort();
        }
        char text[PATH_MAX];
        for (const char* subfolder : kSubfolders) {
            std::snprintf(text, sizeof text, "%s%s", path_, subfolder);
            NEXT(mkdir)(text, S_IRWXU);
        }
        owner_ = getpid();
        std::snprintf(text, sizeof text, "%d", owner_);
        setenv(kFolderVariable, path_, true);
        setenv(kOwnerVariable, text, true);
    }

    void removeIfOurs() const {
        if (getpid() != owner_) return;
        sandbox::removeSemaphore();
        constexpr int kOpenFolders = 8;
        const auto removeEntry = [](const char* entry, const struct stat*, int, FTW*) {
            std::remove(entry);
            return 0;
        };
        nftw(path_, removeEntry, kOpenFolders, FTW_DEPTH | FTW_PHYS);
    }

    char path_[256];
    pid_t owner_;
    key_t key_;
};

// At load at the latest, so that no child is started before there is something to share.
[[gnu::constructor]] void makeFolder() { Folder::instance(); }

bool namesNode(const char* name) {
    return std::ranges::any_of(kNodes, [&](std::string_view node) {
        return strncasecmp(name, node.data(), node.size()) == 0;
    });
}

bool namesMappedFile(std::string_view name) {
    return name.starts_with(kLockFiles) ||
           std::ranges::any_of(kMappedTrees, [&](std::string_view tree) {
               return name.starts_with(tree) && (name == tree || name[tree.size()] == '/');
           });
}

bool semaphoreIsZero = false;

int realSemaphore(int id) {
    return semaphoreIsZero && id == 0 ? Folder::instance().semaphore() : id;
}

}  // namespace

MappedPath::MappedPath(const char* name) : path_(name) {
    if (!name) return;
    isNode_ = namesNode(name);
    if (!isNode_ && !namesMappedFile(name)) return;
    std::snprintf(buffer_, sizeof buffer_, "%s%s", Folder::instance().path(), name);
    path_ = buffer_;
}

std::string sandbox::realPath(const std::string& name) {
    return static_cast<const char*>(MappedPath(name.c_str()));
}

int sandbox::semaphoreValue() { return semctl(Folder::instance().semaphore(), 0, GETVAL); }
int sandbox::semaphoreWaiters() { return semctl(Folder::instance().semaphore(), 0, GETNCNT); }
void sandbox::removeSemaphore() { semctl(Folder::instance().semaphore(), 0, IPC_RMID); }

void sandbox::numberSemaphoreZero() {
    removeSemaphore();
    semaphoreIsZero = true;
}

}  // namespace sim

extern "C" int semget(key_t key, int count, int flags) noexcept {
    if (key != sim::kLibraryKey) return NEXT(semget)(key, count, flags);
    const int id = NEXT(semget)(sim::Folder::instance().key(), count, flags);
    return sim::semaphoreIsZero && id != -1 ? 0 : id;
}

extern "C" int semop(int id, sembuf* operations, std::size_t count) noexcept {
    return NEXT(semop)(sim::realSemaphore(id), operations, count);
}

extern "C" int semctl(int id, int number, int command, ...) noexcept {
    // The fourth argument is a union of a number and pointers; commands that take none ignore it.
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return NEXT(semctl)(sim::realSemaphore(id), number, command, argument);
}
