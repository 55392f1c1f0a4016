#include "tests/support/CapturedStream.h"

#include <cstdlib>
#include <utility>

#include <gtest/gtest.h>

#include "foundation/Diagnostics.h"

std::string printedBy(const std::function<void(FILE*)>& print) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    print(stream);
    std::fclose(stream);
    std::string result(text, size);
    std::free(text);
    return result;
}

std::string diagnosticsOf(std::uint32_t flags, const std::function<void()>& action) {
    const std::uint32_t before = std::exchange(universalDebugFlag, flags);
    testing::internal::CaptureStderr();
    action();
    universalDebugFlag = before;
    return testing::internal::GetCapturedStderr();
}
