#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The system calls by which the library reaches its controllers, its files and its lock: stat,
/// lstat, open, fstat, pread, ioctl, close and semop. This program stands in front of the simulator
/// for them, so that it can write down those that the library makes and make exactly the same again
/// itself. Those of the simulator, the C library and this program are not written down.
namespace bench::calls {

/// One call as the library made it, with the bytes that an ioctl sent.
struct Call {
    enum class Kind { Stat, Open, Fstat, Pread, Ioctl, Close, Semop, Lstat };

    Kind kind;
    std::string path{};   ///< of a stat, lstat or open
    int descriptor = -1;  ///< that the call used, or that an open answered
    int flags = 0;
    unsigned mode = 0;
    unsigned long code = 0;            ///< of an ioctl
    std::vector<std::uint8_t> sent{};  ///< an ioctl's buffer as it went down
    std::size_t length = 0;            ///< of a pread
    long long offset = 0;
    int semaphore = 0;
    short semaphoreChange = 0, semaphoreFlags = 0;
    bool failed = false;  ///< whether the library's call answered -1
};

/// Writes down the library's calls while it lives. One at a time.
class Recording {
public:
    Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording();

    std::vector<Call> calls() const;
};

/// Makes recorded calls again: the same calls with the same bytes, in the same order, on the
/// simulator's current state. It holds the buffers, ready before the first run.
class Replay {
public:
    explicit Replay(std::vector<Call> calls);
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;
    ~Replay();

    /// Answers how many of the calls failed where the library's had not; 0 is what a fair
    /// comparison needs.
    int run();

    /// "12 stat, 12 open, ..."
    std::string summary() const;

private:
    struct Buffer;

    std::vector<Call> calls_;
    std::unique_ptr<Buffer> ioctlBuffer_;  // used again by each ioctl, as the library does
    std::vector<std::uint8_t> readBack_;   // as long as the longest pread
};

/// The start and end of the library's code, which tell its calls from the others.
bool isInLibrary(const void* address);

}  // namespace bench::calls
