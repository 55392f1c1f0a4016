#pragma once

#include <cstdint>

/// Suspends the calling thread. A signal does not cut the sleep short.
void MilliSleep(std::int32_t milliseconds);
