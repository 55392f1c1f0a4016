#include <jni.h>

#include <set>

#include <gmock/gmock.h>

#include "RaidLib/JavaInterface/Lifecycle.h"
#include "RaidLib/JavaInterface/MebraLibSDK.h"
#include "RaidModel/Interface/RaidObject.h"
#include "foundation/log/DebugStates.h"
#include "simulator/Simulator.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"
#include "tests/support/RetMatchers.h"
#include "velk/VelkLib.h"

extern "C" jobject Java_com_kavrel_sysmgt_tervex_dataproc_VelkDataProc_constructDLL(JNIEnv*,
                                                                                    jobject);

namespace {

/// Calls the native method with just enough of a VM to catch its return code: in a real one, the
/// library's allocations cannot be made to fail.
jint constructDLL() {
    static jint returnCode;
    static _jclass anything;
    JNINativeInterface_ vm{};
    vm.ExceptionCheck = [](JNIEnv*) -> jboolean { return false; };
    vm.DeleteLocalRef = [](JNIEnv*, jobject) {};
    vm.FindClass = [](auto...) { return &anything; };
    vm.GetObjectClass = [](auto...) { return &anything; };
    vm.GetMethodID = [](auto...) { return reinterpret_cast<jmethodID>(&anything); };
    vm.NewObjectV = [](auto...) -> jobject { return &anything; };
    vm.GetFieldID = [](JNIEnv*, jclass, const char* name, const char*) {
        return std::string_view(name) == "iReturnCode" ? reinterpret_cast<jfieldID>(&anything)
                                                       : nullptr;
    };
    vm.SetIntField = [](JNIEnv*, jobject, jfieldID, jint value) { returnCode = value; };

    JNIEnv env{&vm};
    Java_com_kavrel_sysmgt_tervex_dataproc_VelkDataProc_constructDLL(&env, nullptr);
    return returnCode;
}

TEST(Lifecycle, HostsShareOneObjectAndTheLastNameHolds) {
    const sim::Controller& controller = sim::addController();
    EXPECT_EQ(raidLib, nullptr);
    EXPECT_STREQ(pMebraLibAppName, "JNI");

    MebraLib* lib = GetMebraVelk("seventeen letters");
    ASSERT_NE(lib, nullptr);
    EXPECT_STREQ(pMebraLibAppName, "seventee");
    ReleaseMebraVelk();
    EXPECT_EQ(GetMebraVelk("two"), lib);
    EXPECT_STREQ(pMebraLibAppName, "two");
    EXPECT_EQ(GetMebraVelk(nullptr), lib);
    EXPECT_STREQ(pMebraLibAppName, "DYNAMIC");
    EXPECT_THAT(controller.log, testing::IsEmpty());
}

TEST(Lifecycle, AFailedCreationIsLoggedAndTriedAgain) {
    SKIP_WITHOUT_OWN_HEAP();
    {
        const auto shortage = FailingAllocations::nth(1, sizeof(VelkLib));
        GetMebraVelk("host");
    }
    EXPECT_EQ(raidLib, nullptr);
    EXPECT_THAT(readFile("/var/log/krerror.txt"),
                testing::HasSubstr("*** Resource Error: raidLib = new ML_LIB; ***"));
    EXPECT_NE(GetMebraVelk("host"), nullptr);
}

TEST(Lifecycle, ConstructDLLReportsAMissingObjectOrTree) {
    SKIP_WITHOUT_OWN_HEAP();
    std::set<jint> codes;
    for (std::size_t n = 1; n <= 8; ++n) {
        jint code;
        {
            const auto shortage = FailingAllocations::nth(n);
            code = constructDLL();
        }
        unsigned long count;
        const bool hasTree = raidLib && succeeded(raidLib->getControllerCount(count));
        EXPECT_EQ(code, hasTree ? 0 : raidLib ? -3 : -9);
        codes.insert(code);
    }
    EXPECT_THAT(codes, testing::ElementsAre(-9, -3, 0));
}

TEST(Lifecycle, ObjectsOfOtherOwnersAreLeftAlone) {
    const std::unique_ptr<MebraLib> first(GetMebraVelk("host"));
    EXPECT_EQ(constructDLL(), 0);
    EXPECT_NE(raidLib, first.get());
    {
        const krSDK::MebraLibSDK own;
        EXPECT_NE(own.getLibHandle(), raidLib);
        EXPECT_THAT(own.getLibHandle()->getSystemConfig(), IsSuccess());
    }
    EXPECT_THAT(first->getSystemConfig(), IsSuccess());
    EXPECT_THAT(raidLib->getSystemConfig(), IsSuccess());
}

TEST(Lifecycle, UnloadDeletesTheSharedObjectWithItsTree) {
    sim::addController().addDisks(2);
    ASSERT_THAT(GetMebraVelk("host")->getSystemConfig(), IsSuccess());

    my_fini();
    EXPECT_EQ(raidLib, nullptr);
    EXPECT_EQ(globalRaidObjectCounter, 0u);
    EXPECT_EQ(pMebraLibGlobalThreadLocker, nullptr);
}

}  // namespace
