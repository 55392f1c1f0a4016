// A C++ host linked against the library gets its operator new, and with it the library's heap for
// its own containers.

#include <dlfcn.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "RaidLib/JavaInterface/Lifecycle.h"
#include "RaidLib/MebraLib.h"
#include "simulator/Simulator.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"
#include "tests/support/RetMatchers.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Gives the path of the loaded file that contains the address, or an empty string if there is
// none.
std::string objectHolding(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
}

TEST(LinkedHost, ContainersThrowWhenTheyCannotHaveTheirSizeAndLibraryTextsAreArrayDeleted) {
    SKIP_WITHOUT_OWN_HEAP();
    using New = void* (*)(std::size_t);
    // The cast picks the one-argument overload. This is an ASSERT because the rest would say
    // nothing about the library's heap if another operator new were in use.
    ASSERT_THAT(objectHolding(reinterpret_cast<const void*>(static_cast<New>(&operator new))),
                HasSubstr("libMebraVelk.so"))
        << "the host's operator new is the library's";

    std::vector<std::uint8_t> bytes;
    if constexpr (sizeof(std::size_t) == 8) {
        // 16 << 40 is 2 to the power of 44, which needs a 64-bit size. Being volatile, it is
        // hidden from the optimizer.
        const volatile std::size_t sixteenTiB = std::size_t{16} << 40;
        EXPECT_THROW(bytes.resize(sixteenTiB), std::bad_alloc);
    }
    {
        // An ordinary size, which fails only because of the forced shortage.
        const auto shortage = FailingAllocations::atLeast(4096);
        EXPECT_THROW(bytes.resize(4096), std::bad_alloc);
    }
    // A resize that throws leaves the vector as it was.
    EXPECT_TRUE(bytes.empty());

    sim::addController().addDisks(2);
    MebraLib* lib = GetMebraVelk("host");
    ASSERT_NE(lib, nullptr);
    char* text = nullptr;
    ASSERT_THAT(lib->getSystemConfig(&text), IsSuccess());
    writeFile("/var/log/krerror.txt");
    delete[] text;
    EXPECT_THAT(readFile("/var/log/krerror.txt"), Not(HasSubstr("did not make")));
}

}  // namespace
