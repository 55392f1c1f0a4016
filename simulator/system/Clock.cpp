// The sandbox's clock, and the C library's functions that read it or sleep.

#include <sys/select.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <ctime>

#include "simulator/Sandbox.h"
#include "simulator/system/Next.h"

using std::chrono::microseconds;
using std::chrono::seconds;

namespace {

std::atomic<bool> frozen;
std::atomic<microseconds::rep> offset;  // from the real time, or from 1970 once frozen
std::atomic<bool> skipping;
std::atomic<microseconds::rep> skipped;

bool skip(microseconds sleep) {
    if (!skipping) return false;
    skipped += sleep.count();
    sim::sandbox::advanceClock(sleep);
    return true;
}

}  // namespace

namespace sim::sandbox {

microseconds now() {
    const auto real = std::chrono::system_clock::now().time_since_epoch();
    return microseconds(offset) + (frozen ? microseconds(0) : floor<microseconds>(real));
}

void advanceClock(microseconds by) { offset += by.count(); }

void freezeClock(microseconds at) {
    offset = at.count();
    frozen = true;
}

void skipSleeps(bool skip) { skipping = skip; }
microseconds skippedSleep() { return microseconds(skipped); }

}  // namespace sim::sandbox

extern "C" {

time_t time(time_t* result) noexcept {
    const auto now = static_cast<time_t>(floor<seconds>(sim::sandbox::now()).count());
    if (result) *result = now;
    return now;
}

int gettimeofday(timeval* result, void* zone) noexcept {
    const int status = NEXT(gettimeofday)(result, zone);
    const microseconds now = sim::sandbox::now();
    result->tv_sec = static_cast<time_t>(floor<seconds>(now).count());
    result->tv_usec = static_cast<suseconds_t>((now % seconds(1)).count());
    return status;
}

unsigned sleep(unsigned duration) { return skip(seconds(duration)) ? 0 : NEXT(sleep)(duration); }

int usleep(useconds_t duration) {
    return skip(microseconds(duration)) ? 0 : NEXT(usleep)(duration);
}

int select(int count, fd_set* reading, fd_set* writing, fd_set* failing, timeval* limit) {
    const bool isSleep = limit && (count == 0 || (!reading && !writing && !failing));
    if (isSleep && skip(seconds(limit->tv_sec) + microseconds(limit->tv_usec))) {
        *limit = {};
        return 0;
    }
    return NEXT(select)(count, reading, writing, failing, limit);
}

}  // extern "C"
