#include "foundation/ShMem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "foundation/log/Log.h"
#include "foundation/os/Interruptions.h"

namespace {

constexpr int kMaxFileName = 63;
// Nobody else may write the history; see isOwnStore().
constexpr mode_t kPermissions = 0644;
constexpr off_t kRecordSize = GenericRecord::kSize;

// Anyone may write to /var/lock, so a name there can be a link to someone's secret, or a pipe.
constexpr int kReadPlainFile = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr int kCreateNewFile = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;

class OpenFile {
public:
    OpenFile(const char* path, int flags) : descriptor_(open(path, flags, kPermissions)) {}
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
// events of a controller. Only a plain file that this user alone can have written is its history.
bool isOwnStore(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A short write to a plain file means that the disk is full.
bool writeDurably(const OpenFile& file, const void* bytes, ssize_t size) {
    return retryOnSignal([&] { return write(file.descriptor(), bytes, size); }) == size &&
           retryOnSignal([&] { return fdatasync(file.descriptor()); }) == 0;
}

}  // namespace

ShMem::ShMem(EnumAdapterType type, const char* suffix) : locker_(type, suffix) {
    char name[kMaxFileName + 1], path[kPathSize];
    std::snprintf(name, sizeof name, "MebraShMem-%d%s", codeOf(type), suffix ? suffix : "");
    std::snprintf(path, sizeof path, "/var/lock/%s", name);
    path_ = path;
}

ShMem::ShMem(const char* path) : path_(path), locker_(EnumAdapterType::Velk, nullptr) {}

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

void ShMem::_readFile() {
    const OpenFile file(path_.c_str(), kReadPlainFile);
    struct stat status;
    if (!file.isOpen()) {
        if (errno == ELOOP) distrust("a link");
        return;
    }
    if (fstat(file.descriptor(), &status) != 0) return;
    if (!isOwnStore(status)) {
        distrust(S_ISREG(status.st_mode) ? "a file that another user can have written"
                                         : "no plain file");
        return;
    }
    makeRoom();

    const off_t stored = status.st_size / kRecordSize;
    const off_t wanted = std::min<off_t>(stored, kCapacity);
    const ssize_t size = retryOnSignal([&] {
        return pread(file.descriptor(), records_.get(), wanted * kRecordSize,
                     (stored - wanted) * kRecordSize);
    });
    if (size != -1) count_ = static_cast<std::int32_t>(size / kRecordSize);
}

// The next addition replaces the file, as it replaces one of this user's.
void ShMem::distrust(const char* what) {
    count_ = 0;
    MebraErrorPrintf(EnumMebraLibType::None, __FILE__, __LINE__,
                     "*** Untrusted Record Store: %s is %s; taken as empty ***", path_.c_str(),
                     what);
}

void ShMem::_addRecord(const GenericRecord& record) {
    if (count_ == kCapacity) {
        std::shift_left(records_.get(), records_.get() + count_, 1);
        --count_;
    }
    records_[count_++] = record;
}

// The history is never without a whole copy: the new file takes the old one's place in one step.
void ShMem::_writeFile() const {
    char temporary[kPathSize + sizeof ".2147483647.new"];
    std::snprintf(temporary, sizeof temporary, "%s.%d.new", path_.c_str(), getpid());
    unlink(temporary);  // left by a process that died, or planted

    const OpenFile file(temporary, kCreateNewFile);
    if (!file.isOpen()) return;
    if (!writeDurably(file, records_.get(), count_ * kRecordSize) ||
        std::rename(temporary, path_.c_str()) != 0) {
        unlink(temporary);
    }
}
