#include "foundation/ShMem.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log/Log.h"
#include "foundation/os/Interruptions.h"

namespace {

constexpr int kMaxFileName = 63;
// Nobody else may write the history; see distrustOf().
constexpr mode_t kPermissions = 0644;
constexpr mode_t kOwnFolderPermissions = 0700;
constexpr mode_t kOpenToOthers = S_IRWXG | S_IRWXO;
constexpr off_t kRecordSize = GenericRecord::kSize;

// Anyone may write to /var/lock, so a name there can be a link to someone's secret, or a pipe.
constexpr int kReadPlainFile = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr int kCreateNewFile = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;

class OpenFile {
public:
    OpenFile(const char* path, int flags) : descriptor_(open(path, flags, kPermissions)) {}
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() {
        if (isOpen()) close(descriptor_);
    }

    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool isOpen() const { return descriptor_ != -1; }
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

// Anyone may create a file in /var/lock, before the library first runs or since, and fill it with
// events of a controller. Only a plain file that this user alone can have written is its history;
// a second name would let whoever made it read and write it.
const char* distrustOf(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return "no plain file";
    if (status.st_uid != geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "a file that another user can have written";
    }
    if (status.st_nlink != 1) return "a file with another name too";
    return nullptr;
}

// A short write to a plain file means that the disk is full.
bool writeDurably(const OpenFile& file, const void* bytes, ssize_t size) {
    return retryOnSignal([&] { return write(file.descriptor(), bytes, size); }) == size &&
           retryOnSignal([&] { return fdatasync(file.descriptor()); }) == 0;
}

using Place = ShMem::Place;

/// What this process knows of a store's history. Every store of the same path shares it, since
/// the library makes a store anew with each tree.
struct Refuge {
    Place place = Place::Shared;
    std::vector<GenericRecord> records;  ///< when the place is the process
    /// The newest record that the shared file held, with which a history that moves on starts,
    /// so that its user can go on from it (the events' numbers).
    std::optional<GenericRecord> newest;
};

/// The refuges of the process, by the store's path. Each store's first question makes its entry,
/// so that memory runs out before a file is touched, and not once a record has been written.
class Refuges {
public:
    static Refuges& instance() {
        static Refuges refuges;
        return refuges;
    }

    /// The first question makes the entry, with room for `capacity` records in the process.
    Place placeOf(const char* path, std::size_t capacity) {
        const std::lock_guard locked(lock_);
        const auto found = refuges_.find(path);
        if (found != refuges_.end()) return found->second.place;
        Refuge refuge;
        refuge.records.reserve(capacity);
        return refuges_.emplace(path, std::move(refuge)).first->second.place;
    }

    /// Moves the store from `place` to the next one; false when another store has done so.
    /// Moving to the process, it takes `records` along, in the room made by the first question.
    bool leave(const char* path, Place place, std::span<const GenericRecord> records) {
        const std::lock_guard locked(lock_);
        Refuge& refuge = refuges_.find(path)->second;
        if (refuge.place != place || place == Place::Process) return false;
        refuge.place = static_cast<Place>(static_cast<int>(place) + 1);
        if (refuge.place == Place::Process) {
            refuge.records.assign(records.begin(), records.end());
        }
        return true;
    }

    /// Moves the store on to `place`, where another process has moved the history.
    void follow(const char* path, Place place) {
        const std::lock_guard locked(lock_);
        Refuge& refuge = refuges_.find(path)->second;
        if (refuge.place < place) refuge.place = place;
    }

    /// The records kept in the process, copied out to `out`; their number.
    std::int32_t read(const char* path, GenericRecord* out) {
        const std::lock_guard locked(lock_);
        const auto found = refuges_.find(path);
        if (found == refuges_.end()) return 0;
        const std::vector<GenericRecord>& records = found->second.records;
        std::copy(records.begin(), records.end(), out);
        return static_cast<std::int32_t>(records.size());
    }

    void noteNewest(const char* path, const GenericRecord& record) {
        const std::lock_guard locked(lock_);
        refuges_.find(path)->second.newest = record;
    }

    std::optional<GenericRecord> newest(const char* path) {
        const std::lock_guard locked(lock_);
        const auto found = refuges_.find(path);
        return found == refuges_.end() ? std::nullopt : found->second.newest;
    }

    /// Within the room that leave() made: allocates nothing.
    void write(const char* path, std::span<const GenericRecord> records) {
        const std::lock_guard locked(lock_);
        refuges_.find(path)->second.records.assign(records.begin(), records.end());
    }

private:
    std::mutex lock_;
    std::map<std::string, Refuge, std::less<>> refuges_;
};

constexpr std::size_t kPathSize = 512;
using StorePath = FixedText<kPathSize>;

constexpr std::size_t kFolderSize = sizeof "/run/user/4294967295/MebraVelk";
using FolderPath = FixedText<kFolderSize>;

/// A folder of the library's own, for one user: in /var/lock, where anyone may have made its name
/// first; and, beyond it, in a folder where no other user can make a name, /run for root and the
/// user's own run-time folder otherwise.
FolderPath folderOf(Place place) {
    const auto user = static_cast<unsigned>(geteuid());
    char folder[kFolderSize];
    if (place == Place::OwnFolder) {
        std::snprintf(folder, sizeof folder, "/var/lock/MebraVelk-%u", user);
    } else if (user == 0) {
        std::snprintf(folder, sizeof folder, "/run/MebraVelk");
    } else {
        std::snprintf(folder, sizeof folder, "/run/user/%u/MebraVelk", user);
    }
    return folder;
}

/// The store's file in a folder of the library's own: the folder and the shared file's name.
StorePath inFolder(Place place, const char* sharedPath) {
    const char* slash = std::strrchr(sharedPath, '/');
    char path[kPathSize];
    // The shared file's name is short: cut, it would still be the user's own.
    const int length = std::snprintf(path, sizeof path, "%s/%s", folderOf(place).c_str(),
                                     slash ? slash + 1 : sharedPath);
    if (length < 0) path[0] = '\0';
    return path;
}

/// Null when `folder` is a folder of this user that nobody else may enter; otherwise why not.
const char* distrustOfFolder(const char* folder) {
    struct stat status;
    if (lstat(folder, &status) != 0 || !S_ISDIR(status.st_mode)) {
        return "in a folder that is no folder";
    }
    if (status.st_uid != geteuid() || (status.st_mode & kOpenToOthers) != 0) {
        return "in a folder that others can enter";
    }
    return nullptr;
}

/// Null when the folder in which the safe folder lies lets no other user make a name in it: /run
/// when it is root's and only root may write to it, or a user's run-time folder that is that user's
/// alone. Otherwise why not.
const char* distrustOfParent(const char* folder) {
    char parent[kFolderSize];
    std::snprintf(parent, sizeof parent, "%s", folder);
    if (char* slash = std::strrchr(parent, '/')) *slash = '\0';
    struct stat status;
    if (lstat(parent, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "in a folder where another user can make names";
    }
    return nullptr;
}

/// Makes the folder of `place` if need be. Only this user may enter it, so that nobody else can
/// plant, link or replace a file in it. Null when it is so; otherwise why not.
const char* claimFolder(Place place) {
    const FolderPath folder = folderOf(place);
    if (place == Place::SafeFolder) {
        if (const char* why = distrustOfParent(folder.c_str())) return why;
    }
    if (mkdir(folder.c_str(), kOwnFolderPermissions) != 0 && errno != EEXIST) {
        return "in a folder that cannot be made";
    }
    return distrustOfFolder(folder.c_str());
}

/// Whether another process has moved the history to `place`: its folder holds the store's file,
/// and can be trusted. Makes nothing, and asks one question where nothing has moved.
bool holdsHistory(Place place, const char* file) {
    struct stat status;
    if (lstat(file, &status) != 0) return false;
    const FolderPath folder = folderOf(place);
    if (place == Place::SafeFolder && distrustOfParent(folder.c_str())) return false;
    return distrustOfFolder(folder.c_str()) == nullptr;
}

// A name that nobody can guess, so that nobody can plant it first and make the write fail.
constexpr int kTemporaryAttempts = 8;
constexpr const char* kTemporaryPattern = "%s.%016llx.new";

// Until the kernel's generator is ready, early at boot, getrandom() answers only by waiting; the
// device answers at once. A name still to be guessed then is made with O_EXCL all the same.
bool randomWord(unsigned long long& word) {
    constexpr auto kSize = static_cast<ssize_t>(sizeof word);
    if (getrandom(&word, sizeof word, GRND_NONBLOCK) == kSize) return true;
    const OpenFile device("/dev/urandom", O_RDONLY | O_CLOEXEC);
    return device.isOpen() &&
           retryOnSignal([&] { return read(device.descriptor(), &word, sizeof word); }) == kSize;
}

/// Replaces the file by one with the records, in one step, so that the history is never without a
/// whole copy. Null when that worked; otherwise why not.
const char* writeStore(const char* file, std::span<const GenericRecord> records) {
    char temporary[kPathSize + sizeof ".0123456789abcdef.new"];
    int descriptor = -1;
    for (int attempt = 0; attempt < kTemporaryAttempts && descriptor == -1; ++attempt) {
        unsigned long long word;
        if (!randomWord(word)) break;
        std::snprintf(temporary, sizeof temporary, kTemporaryPattern, file, word);
        descriptor = open(temporary, kCreateNewFile, kPermissions);
        if (descriptor == -1 && errno != EEXIST) break;
    }
    if (descriptor == -1) return "in a folder where no file can be made";
    const OpenFile opened(descriptor);
    if (!writeDurably(opened, records.data(), records.size_bytes())) {
        unlink(temporary);
        return "a file that cannot be written";
    }
    if (std::rename(temporary, file) != 0) {
        unlink(temporary);
        return "a name that cannot be replaced";
    }
    return nullptr;
}

}  // namespace

ShMem::ShMem(EnumAdapterType type, const char* suffix) : locker_(type, suffix) {
    char name[kMaxFileName + 1], path[kPathSize];
    std::snprintf(name, sizeof name, "MebraShMem-%d%s", codeOf(type), suffix ? suffix : "");
    std::snprintf(path, sizeof path, "/var/lock/%s", name);
    path_ = path;
    inOwnFolder_ = inFolder(Place::OwnFolder, path_.c_str());
    inSafeFolder_ = inFolder(Place::SafeFolder, path_.c_str());
}

ShMem::ShMem(const char* path)
    : path_(path),
      inOwnFolder_(inFolder(Place::OwnFolder, path)),
      inSafeFolder_(inFolder(Place::SafeFolder, path)),
      locker_(EnumAdapterType::Velk, nullptr) {}

const FixedText<ShMem::kPathSize>& ShMem::fileAt(Place place) const {
    switch (place) {
        case Place::OwnFolder: return inOwnFolder_;
        case Place::SafeFolder: return inSafeFolder_;
        default: return path_;
    }
}

std::int32_t ShMem::getRecordCount() {
    _readFile();
    return count_;
}

std::span<const GenericRecord> ShMem::readRecords() {
    _readFile();
    return {records_.get(), static_cast<std::size_t>(count_)};
}

void ShMem::getRecord(GenericRecord* out, std::int32_t index) const {
    if (!out) return;
    if (index >= 0 && index < count_) {
        *out = records_[index];
    } else {
        *out = {};
    }
}

void ShMem::addRecord(const GenericRecord* record) {
    if (!record) return;
    makeRoom();
    _readFile();
    _addRecord(*record);
    _writeFile();
}

// Without it, the history would pass for empty, or lose what was added.
void ShMem::makeRoom() {
    if (!records_) records_.reset(new GenericRecord[kCapacity]);
}

// A history that cannot be kept where it is moves on, so that the events still reach the host.
void ShMem::_readFile() {
    for (;;) {
        const Place place = follow();
        if (place == Place::Process) {
            makeRoom();
            count_ = Refuges::instance().read(path_.c_str(), records_.get());
            return startFromNewest();
        }
        const StorePath& file = fileAt(place);
        const char* why = place == Place::Shared ? nullptr : claimFolder(place);
        if (!why) why = readFrom(file.c_str());
        if (!why) return place == Place::Shared ? noteNewest() : startFromNewest();
        leave(place, file.c_str(), why);
    }
}

// Where another process of this user has moved the history, this one follows: the farthest place
// first, so that a history that moved is found also after the name that moved it has gone.
ShMem::Place ShMem::follow() {
    Refuges& refuges = Refuges::instance();
    const Place place = refuges.placeOf(path_.c_str(), kCapacity);
    for (const Place farther : {Place::SafeFolder, Place::OwnFolder}) {
        if (farther <= place) break;
        if (holdsHistory(farther, fileAt(farther).c_str())) {
            refuges.follow(path_.c_str(), farther);
            return farther;
        }
    }
    return place;
}

void ShMem::noteNewest() const {
    if (count_ > 0) Refuges::instance().noteNewest(path_.c_str(), records_[count_ - 1]);
}

// An empty history that has moved on starts with the newest record of the shared file.
void ShMem::startFromNewest() {
    if (count_ > 0) return;
    const std::optional<GenericRecord> newest = Refuges::instance().newest(path_.c_str());
    if (!newest) return;
    makeRoom();
    records_[0] = *newest;
    count_ = 1;
}

// Null when the file is trusted, or there is none, or it cannot be read: the list is left alone
// then. Otherwise what the file is.
const char* ShMem::readFrom(const char* file) {
    const OpenFile opened(file, kReadPlainFile);
    struct stat status;
    if (!opened.isOpen()) return errno == ELOOP ? "a link" : nullptr;
    if (fstat(opened.descriptor(), &status) != 0) return nullptr;
    if (const char* why = distrustOf(status)) return why;
    makeRoom();

    const off_t stored = status.st_size / kRecordSize;
    const off_t wanted = std::min<off_t>(stored, kCapacity);
    const ssize_t size = retryOnSignal([&] {
        return pread(opened.descriptor(), records_.get(), wanted * kRecordSize,
                     (stored - wanted) * kRecordSize);
    });
    if (size != -1) count_ = static_cast<std::int32_t>(size / kRecordSize);
    return nullptr;
}

void ShMem::_addRecord(const GenericRecord& record) {
    if (count_ == kCapacity) {
        std::shift_left(records_.get(), records_.get() + count_, 1);
        --count_;
    }
    records_[count_++] = record;
}

void ShMem::_writeFile() {
    const std::span<const GenericRecord> records(records_.get(), count_);
    for (;;) {
        const Place place = Refuges::instance().placeOf(path_.c_str(), kCapacity);
        if (place == Place::Process) return Refuges::instance().write(path_.c_str(), records);
        const StorePath& file = fileAt(place);
        const char* why = place == Place::Shared ? nullptr : claimFolder(place);
        if (!why) why = writeStore(file.c_str(), records);
        if (!why) return place == Place::Shared ? noteNewest() : void();
        leave(place, file.c_str(), why);
    }
}

// One entry for each place left, by whichever store of the path leaves it first. What was read
// before goes along to the process, and is not lost.
void ShMem::leave(Place place, const char* file, const char* why) {
    const std::span<const GenericRecord> records(records_.get(), count_);
    if (!Refuges::instance().leave(path_.c_str(), place, records)) return;
    const auto nextPlace = static_cast<Place>(static_cast<int>(place) + 1);
    const char* next = nextPlace == Place::Process ? "this process" : fileAt(nextPlace).c_str();
    MebraErrorPrintf(EnumMebraLibType::None, __FILE__, __LINE__,
                     "*** Untrusted Record Store: %s is %s; the history is kept in %s ***", file,
                     why, next);
}
