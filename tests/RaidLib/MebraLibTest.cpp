#include <atomic>
#include <future>

#include <gmock/gmock.h>

#include "RaidLib/MebraLibInit.h"
#include "foundation/log/DebugStates.h"
#include "tests/RaidLib/TestFamily.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"
#include "tests/support/RetMatchers.h"

using namespace std::chrono_literals;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

class LibraryObject : public testing::Test {
protected:
    ~LibraryObject() override { lib.freeBuffer(xml); }

    TestLib lib;
    char* xml = nullptr;
};

TEST_F(LibraryObject, HandsOutAndLogsTheDocumentOfANewTree) {
    unsigned long count = 77;
    EXPECT_THAT(lib.getControllerCount(count), HasCode(-2));
    EXPECT_THAT(lib.getSystemConfig(nullptr), HasCode(-2));
    EXPECT_EQ(count, 77u);
    EXPECT_EQ(lib.getAdapter(0), nullptr);

    ASSERT_THAT(lib.getSystemConfig(&xml), IsSuccess());
    EXPECT_THAT(xml,
                StartsWith("<System typeName=\"System\" attachmentType=\"none\">\n    <Contr"));
    EXPECT_THAT(readFile("/var/log/krconfig.xml"), EndsWith(xml + std::string("\n")));
    EXPECT_EQ(lib.getNumAdapters(), 1u);
    EXPECT_THAT(lib.getControllerCount(count), IsSuccess());
    EXPECT_EQ(count, 101u) << "the family counts, not the tree";
}

TEST_F(LibraryObject, TheCacheServesOnlyATreeWithControllers) {
    lib.fillRoot = [](System&) {};
    lib.getCachedSystemConfig(&xml);
    EXPECT_STREQ(xml, "<System typeName=\"System\" attachmentType=\"none\"/>\n");
    lib.fillRoot = addTestController;
    lib.getCachedSystemConfig(&xml);
    lib.getCachedSystemConfig(&xml);
    EXPECT_EQ(lib.builds, 2);
    EXPECT_THAT(xml, HasSubstr("<Controller"));
    EXPECT_FALSE(fileExists("/var/log/krconfig.xml"));
}

TEST_F(LibraryObject, ABuildThatYieldsNoTreeKeepsTheOldOneAndLeaksNothing) {
    lib.getSystemConfig(&xml);
    const char* const text = xml;
    const Adapter* const adapter = lib.getAdapter(0);
    const std::uint32_t objects = globalRaidObjectCounter;

    EXPECT_THAT(lib.getSystemConfigForSingleAdapter(0), HasCode(-1));
    lib.fillRoot = [](System& system) {
        addTestController(system);
        throw std::runtime_error("half built");
    };
    EXPECT_THAT(lib.getSystemConfig(&xml), HasCode(-13));
    lib.makeRoot = [] { return nullptr; };
    EXPECT_THAT(lib.getSystemConfig(&xml), HasCode(-3));
    lib.makeRoot = []() -> System* { throw std::bad_alloc(); };
    EXPECT_THAT(lib.getSystemConfig(), HasCode(-3));
    EXPECT_THAT(readFile("/var/log/krerror.txt"),
                EndsWith("*** Resource Error: pNewSystem = newSystem() ***\n"));

    EXPECT_EQ(xml, text);
    EXPECT_EQ(lib.getAdapter(0), adapter);
    EXPECT_EQ(globalRaidObjectCounter, objects);
}

TEST_F(LibraryObject, NeverHandsOutADocumentWithAPieceMissing) {
    SKIP_WITHOUT_OWN_HEAP();
    lib.getSystemConfig(&xml);
    const char* const text = xml;
    const std::string whole = xml;
    for (std::size_t n = 1;; ++n) {
        Ret ret;
        {
            const auto shortage = FailingAllocations::nth(n, 512);
            ret = lib.getCachedSystemConfig(&xml);
            if (!shortage.struck()) break;
        }
        EXPECT_THAT(ret, HasCode(-3)) << "allocation " << n;
        EXPECT_EQ(xml, text);
    }
    EXPECT_EQ(xml, whole);

    Ret tasks;
    {
        const auto shortage = FailingAllocations::nth(1, 512);
        tasks = lib.getTasks(kController, &xml);
    }
    EXPECT_THAT(tasks, HasCode(-3));
    EXPECT_EQ(xml, whole);
}

TEST_F(LibraryObject, QueriesOfTheTreeWaitForAnotherThreadsBuild) {
    lib.getSystemConfig();
    std::future<void> queries[3];
    lib.fillRoot = [&](System&) {
        queries[0] = std::async(std::launch::async, [&] { lib.getNumAdapters(); });
        queries[1] = std::async(std::launch::async, [&] { lib.getAdapter(0); });
        queries[2] = std::async(std::launch::async, [&] {
            unsigned long count = 0;
            lib.getControllerCount(count);
        });
        for (auto& query : queries) EXPECT_EQ(query.wait_for(50ms), std::future_status::timeout);
    };
    lib.getSystemConfig();
}

TEST_F(LibraryObject, AProxyBuildPutsTheControllersIntoTheProxy) {
    const RefSystem proxy(lib.newSystem());
    EXPECT_THAT(lib.getSystemConfigWithProxy(proxy, &lib), IsSuccess());
    EXPECT_EQ(proxy->getNumAdapters(), 1u);
    EXPECT_EQ(lib.getNumAdapters(), 0u);
}

TEST(MebraLibInit, KeepsTheLockOfLoadAndOnlyTheFirstGuardShutsDown) {
    const osThreadLocker* const atLoad = pMebraLibGlobalThreadLocker;
    ASSERT_NE(atLoad, nullptr);
    {
        const MebraLibInit first;
        { const MebraLibInit second; }
        EXPECT_EQ(pMebraLibGlobalThreadLocker, atLoad);
    }
    EXPECT_EQ(pMebraLibGlobalThreadLocker, nullptr);
    EXPECT_EQ(findDebugState(EnumMebraLibType::Velk), nullptr);
}

}  // namespace
