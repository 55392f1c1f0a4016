#pragma once

#include <cerrno>

/// Makes a system call again for as long as one of the host's signals interrupts it.
template <typename Call>
auto retryOnSignal(Call call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}
