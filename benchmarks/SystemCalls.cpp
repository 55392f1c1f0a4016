// Both the plain and the 64-bit functions are defined here, each under its own name.
#undef _FILE_OFFSET_BITS

#include "benchmarks/SystemCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string_view>

namespace bench::calls {
namespace {

// What the library sends down, as far as needed to know the length of an ioctl's buffer.
constexpr unsigned long kFirmwareCode = 0xAAAA, kCsmiCodes = 0xCC770000, kCsmiFunction = 0xFFFF;
constexpr std::size_t kFirmwareHeaderSize = 656, kFirmwareDataAddress = 88,
                      kFirmwareDataLength = 92, kCsmiLength = 4;

std::uint32_t le32(const void* bytes, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(bytes) + offset, sizeof value);
    return value;  // x86 is little-endian, as the requests are
}

/// How many bytes of `buffer` an ioctl hands down; 0 for a code this program does not know.
std::size_t lengthSent(unsigned long code, const void* buffer) {
    if (!buffer) return 0;
    if (code == kFirmwareCode) {
        return kFirmwareHeaderSize + le32(buffer, kFirmwareDataLength);
    }
    if ((code & ~kCsmiFunction) == kCsmiCodes) return le32(buffer, kCsmiLength);
    return 0;
}

std::vector<Call>* recording = nullptr;

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

#define NEXT(function)                                                                 \
    ([] {                                                                              \
        static const auto real = bench::calls::next<decltype(&::function)>(#function); \
        return real;                                                                   \
    }())

/// Whether a call from `caller`, its return address, is to be written down.
bool isRecording(const void* caller) { return recording && isInLibrary(caller); }

/// Writes down the call that `describe` gives, and how it ended, if the library made it. Nothing
/// is made of the call otherwise, so that the library and a replay pay the same for the stand-in.
template <typename Result, typename Describe>
Result noted(const void* caller, Result result, Describe describe) {
    if (!isRecording(caller)) return result;
    Call call = describe();
    call.failed = result < 0;
    recording->push_back(std::move(call));
    return result;
}

struct CodeRange {
    std::uintptr_t start = UINTPTR_MAX, end = 0;
};

CodeRange findLibrary() {
    CodeRange range;
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void* found) {
            if (std::string_view(object->dlpi_name).find("/libMebraVelk.so") ==
                std::string_view::npos) {
                return 0;
            }
            auto& library = *static_cast<CodeRange*>(found);
            for (int i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = object->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
                library.start = std::min(library.start, start);
                library.end = std::max(library.end, start + segment.p_memsz);
            }
            return 1;
        },
        &range);
    if (range.start >= range.end) throw std::runtime_error("libMebraVelk.so is not loaded");
    return range;
}

}  // namespace

bool isInLibrary(const void* address) {
    static const CodeRange library = findLibrary();
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    return at >= library.start && at < library.end;
}

Recording::Recording() {
    if (recording) throw std::logic_error("a recording runs already");
    recording = new std::vector<Call>;
}

Recording::~Recording() {
    delete recording;
    recording = nullptr;
}

std::vector<Call> Recording::calls() const { return *recording; }

/// An ioctl's buffer where the firmware's driver takes it: below 4 GiB, since the header holds
/// the data's address in 32 bits.
struct Replay::Buffer {
    explicit Buffer(std::size_t size) : size(size) {
        void* memory = mmap(nullptr, size ? size : 1, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
        if (memory == MAP_FAILED) throw std::runtime_error("no memory below 4 GiB");
        bytes = static_cast<std::uint8_t*>(memory);
    }
    ~Buffer() { munmap(bytes, size ? size : 1); }

    std::uint8_t* bytes;
    std::size_t size;
};

Replay::Replay(std::vector<Call> calls) : calls_(std::move(calls)) {
    std::size_t longestSent = 0;
    for (const Call& call : calls_) {
        longestSent = std::max(longestSent, call.sent.size());
        if (call.kind == Call::Kind::Pread) {
            readBack_.resize(std::max(readBack_.size(), call.length));
        }
    }
    ioctlBuffer_ = std::make_unique<Buffer>(longestSent);
}

Replay::~Replay() = default;

int Replay::run() {
    constexpr int kDescriptors = 1024;
    int descriptors[kDescriptors];  // the replay's for each of the library's
    std::fill(std::begin(descriptors), std::end(descriptors), -1);
    const auto mine = [&](int recorded) {
        return recorded >= 0 && recorded < kDescriptors ? descriptors[recorded] : -1;
    };

    int misses = 0;
    for (const Call& call : calls_) {
        int result = 0;
        switch (call.kind) {
            case Call::Kind::Stat: {
                struct stat status;
                result = stat(call.path.c_str(), &status);
                break;
            }
            case Call::Kind::Lstat: {
                struct stat status;
                result = lstat(call.path.c_str(), &status);
                break;
            }
            case Call::Kind::Open:
                result = open(call.path.c_str(), call.flags, call.mode);
                if (call.descriptor >= 0 && call.descriptor < kDescriptors) {
                    descriptors[call.descriptor] = result;
                }
                break;
            case Call::Kind::Fstat: {
                struct stat status;
                result = fstat(mine(call.descriptor), &status);
                break;
            }
            case Call::Kind::Pread:
                result = static_cast<int>(
                    pread(mine(call.descriptor), readBack_.data(), call.length, call.offset));
                break;
            case Call::Kind::Ioctl: {
                Buffer& buffer = *ioctlBuffer_;
                std::memcpy(buffer.bytes, call.sent.data(), call.sent.size());
                if (call.code == kFirmwareCode) {
                    const auto area = static_cast<std::uint32_t>(
                        reinterpret_cast<std::uintptr_t>(buffer.bytes + kFirmwareHeaderSize));
                    std::memcpy(buffer.bytes + kFirmwareDataAddress, &area, sizeof area);
                }
                result = ioctl(mine(call.descriptor), call.code, buffer.bytes);
                break;
            }
            case Call::Kind::Close: result = close(mine(call.descriptor)); break;
            case Call::Kind::Semop: {
                sembuf operation{0, call.semaphoreChange, call.semaphoreFlags};
                result = semop(call.semaphore, &operation, 1);
                break;
            }
        }
        if ((result < 0) != call.failed) ++misses;
    }
    return misses;
}

std::string Replay::summary() const {
    static constexpr const char* kNames[] = {"stat",  "open",  "fstat", "pread",
                                             "ioctl", "close", "semop", "lstat"};
    std::map<int, int> counts;
    for (const Call& call : calls_) ++counts[static_cast<int>(call.kind)];
    std::string text;
    for (const auto& [kind, count] : counts) {
        if (!text.empty()) text += ", ";
        text += std::to_string(count) + " " + kNames[kind];
    }
    return text;
}

}  // namespace bench::calls

using bench::calls::Call;
using bench::calls::noted;
using Kind = bench::calls::Call::Kind;

// The stand-ins. Each hands on to the simulator's function, or the C library's where the
// simulator has none, and then writes down what the library asked and what it got.

#define CALLER __builtin_return_address(0)

extern "C" {

int stat(const char* name, struct stat* status) noexcept {
    return noted(CALLER, NEXT(stat)(name, status), [&] { return Call{Kind::Stat, name}; });
}

int stat64(const char* name, struct stat64* status) noexcept {
    return noted(CALLER, NEXT(stat64)(name, status), [&] { return Call{Kind::Stat, name}; });
}

int lstat(const char* name, struct stat* status) noexcept {
    return noted(CALLER, NEXT(lstat)(name, status), [&] { return Call{Kind::Lstat, name}; });
}

int lstat64(const char* name, struct stat64* status) noexcept {
    return noted(CALLER, NEXT(lstat64)(name, status), [&] { return Call{Kind::Lstat, name}; });
}

int fstat(int descriptor, struct stat* status) noexcept {
    return noted(CALLER, NEXT(fstat)(descriptor, status),
                 [&] { return Call{.kind = Kind::Fstat, .descriptor = descriptor}; });
}

int fstat64(int descriptor, struct stat64* status) noexcept {
    return noted(CALLER, NEXT(fstat64)(descriptor, status),
                 [&] { return Call{.kind = Kind::Fstat, .descriptor = descriptor}; });
}

// A function cannot hand on its variable arguments, so each form of open() takes its mode itself.
#define OPEN_AND_NOTE(function)                                                 \
    va_list rest;                                                               \
    va_start(rest, flags);                                                      \
    const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; \
    const unsigned mode = creates ? va_arg(rest, unsigned) : 0;                 \
    va_end(rest);                                                               \
    const int descriptor = NEXT(function)(name, flags, mode);                   \
    return noted(CALLER, descriptor, [&] {                                      \
        return Call{Kind::Open, name, descriptor, flags, mode};                 \
    })

int open(const char* name, int flags, ...) { OPEN_AND_NOTE(open); }
int open64(const char* name, int flags, ...) { OPEN_AND_NOTE(open64); }

ssize_t pread(int descriptor, void* buffer, size_t length, off_t offset) {
    return noted(CALLER, NEXT(pread)(descriptor, buffer, length, offset), [&] {
        return Call{
            .kind = Kind::Pread, .descriptor = descriptor, .length = length, .offset = offset};
    });
}

ssize_t pread64(int descriptor, void* buffer, size_t length, off64_t offset) {
    return noted(CALLER, NEXT(pread64)(descriptor, buffer, length, offset), [&] {
        return Call{
            .kind = Kind::Pread, .descriptor = descriptor, .length = length, .offset = offset};
    });
}

int ioctl(int descriptor, unsigned long code, ...) noexcept {
    va_list rest;
    va_start(rest, code);
    void* buffer = va_arg(rest, void*);
    va_end(rest);

    // The bytes are copied before the call, which writes the reply over them.
    std::vector<std::uint8_t> sent;
    if (bench::calls::isRecording(CALLER)) {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        sent.assign(bytes, bytes + bench::calls::lengthSent(code, buffer));
    }
    return noted(CALLER, NEXT(ioctl)(descriptor, code, buffer), [&] {
        return Call{
            .kind = Kind::Ioctl, .descriptor = descriptor, .code = code, .sent = std::move(sent)};
    });
}

int close(int descriptor) {
    return noted(CALLER, NEXT(close)(descriptor),
                 [&] { return Call{.kind = Kind::Close, .descriptor = descriptor}; });
}

// The library changes its one semaphore by one operation at a time.
int semop(int semaphore, sembuf* operations, size_t count) noexcept {
    return noted(CALLER, NEXT(semop)(semaphore, operations, count), [&] {
        return Call{.kind = Kind::Semop,
                    .semaphore = semaphore,
                    .semaphoreChange = count ? operations[0].sem_op : short{0},
                    .semaphoreFlags = count ? operations[0].sem_flg : short{0}};
    });
}

}  // extern "C"
