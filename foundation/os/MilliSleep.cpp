/*
 * Sleeps in select() with no descriptors to watch, so that only the timeout or a signal can end a
 * call.
 */
#include "foundation/os/MilliSleep.h"

#include <sys/select.h>

#include "foundation/os/Interruptions.h"

void MilliSleep(std::int32_t milliseconds) {
    // 1500 ms becomes 1 s and 500000 µs, as the microseconds must stay below a million.
    constexpr std::int32_t kMillisecondsPerSecond = 1000, kMicrosecondsPerMillisecond = 1000;
    // An interrupted select() leaves the remaining time here.
    timeval left = {milliseconds / kMillisecondsPerSecond,
                    milliseconds % kMillisecondsPerSecond * kMicrosecondsPerMillisecond};
    retryOnSignal([&] { return select(0, nullptr, nullptr, nullptr, &left); });
}
