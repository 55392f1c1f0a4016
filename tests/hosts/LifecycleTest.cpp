/*
 * Follows the library object that hosts share through raidLib, from its creation by name, through
 * failed allocations, to its deletion at unload. The native methods are called directly with a
 * FakeVm, whose function table catches the return code they set. The tests work on process-wide
 * state: raidLib, the application name and the error log. The first two hold only where nothing
 * has created the shared object before them.
 */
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

// Declared by hand, so name and parameters must match the library's definition. With C linkage the
// linker compares names only and would not notice different parameters.
extern "C" jobject Java_com_kavrel_sysmgt_tervex_dataproc_VelkDataProc_constructDLL(JNIEnv*,
                                                                                    jobject);
extern "C" jobject Java_com_kavrel_sysmgt_tervex_dataproc_VelkDataProc_getControllerCount(JNIEnv*,
                                                                                          jobject,
                                                                                          jobject);

namespace {

/// Just enough of a VM to catch a native method's return code: in a real one, the library's
/// allocations cannot be made to fail.
struct FakeVm {
    // Entries that are not set here stay null, so a native method that calls any other JNI
    // function crashes.
    FakeVm() {
        functions.ExceptionCheck = [](JNIEnv*) -> jboolean { return false; };
        functions.DeleteLocalRef = [](JNIEnv*, jobject) {};
        // One dummy address answers for each class, object and method.
        functions.FindClass = [](auto...) { return &anything; };
        functions.GetObjectClass = [](auto...) { return &anything; };
        functions.GetMethodID = [](auto...) { return reinterpret_cast<jmethodID>(&anything); };
        functions.NewObjectV = [](auto...) -> jobject { return &anything; };
        // Only iReturnCode is found, so a value set through a valid field ID is the return code.
        functions.GetFieldID = [](JNIEnv*, jclass, const char* name, const char*) {
            return std::string_view(name) == "iReturnCode" ? reinterpret_cast<jfieldID>(&anything)
                                                           : nullptr;
        };
        functions.SetIntField = [](JNIEnv*, jobject, jfieldID, jint value) { returnCode = value; };
    }

    // Static because lambdas that become plain C function pointers cannot capture the object.
    static inline jint returnCode = 0;
    static inline _jclass anything;
    JNINativeInterface_ functions{};
    // Points into this same object, so a copied FakeVm would still use the table of the one it was
    // copied from.
    JNIEnv env{&functions};
};

jint constructDLL() {
    FakeVm vm;
    Java_com_kavrel_sysmgt_tervex_dataproc_VelkDataProc_constructDLL(&vm.env, nullptr);
    return FakeVm::returnCode;
}

TEST(Lifecycle, HostsShareOneObjectAndTheLastNameHolds) {
    const sim::Controller& controller = sim::addController();
    EXPECT_EQ(raidLib, nullptr);
    EXPECT_STREQ(pMebraLibAppName, "JNI");

    MebraLib* lib = GetMebraVelk("seventeen letters");
    ASSERT_NE(lib, nullptr);
    // Names are cut to eight characters.
    EXPECT_STREQ(pMebraLibAppName, "seventee");
    ReleaseMebraVelk();
    // The same pointer after a release shows that releasing did not replace the shared object.
    EXPECT_EQ(GetMebraVelk("two"), lib);
    EXPECT_STREQ(pMebraLibAppName, "two");
    EXPECT_EQ(GetMebraVelk(nullptr), lib);
    EXPECT_STREQ(pMebraLibAppName, "DYNAMIC");
    // Nothing so far has sent the controller a request: getting the object does not build a tree.
    EXPECT_THAT(controller.log, testing::IsEmpty());
}

TEST(Lifecycle, AFailedCreationIsLoggedAndTriedAgain) {
    SKIP_WITHOUT_OWN_HEAP();
    {
        // The size aims the failure at the object itself. The shortage ends with the block, so the
        // checks and the second attempt can allocate.
        const auto shortage = FailingAllocations::nth(1, sizeof(VelkLib));
        GetMebraVelk("host");
    }
    EXPECT_EQ(raidLib, nullptr);
    EXPECT_THAT(readFile("/var/log/krerror.txt"),
                testing::HasSubstr("*** Resource Error: raidLib = new ML_LIB; ***"));
    EXPECT_NE(GetMebraVelk("host"), nullptr);
}

// Each round fails a later allocation and compares the code with what is left behind: -9 without
// an object, -3 with an object but no tree, 0 with both. A successful controller count is taken as
// proof of a tree.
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
    // The set is sorted, hence this order. It also proves that eight rounds were enough to meet
    // all three outcomes.
    EXPECT_THAT(codes, testing::ElementsAre(-9, -3, 0));
}

// A C++ exception that reached the VM would end the process.
TEST(Lifecycle, ANativeMethodAnswersMinus3WhenMemoryRunsOutInIt) {
    FakeVm vm;
    // Here "value" is found as well, so that the method gets as far as SetLongField, which throws
    // in its midst.
    vm.functions.GetFieldID = [](JNIEnv*, jclass, const char* name, const char*) {
        const bool known =
            std::string_view(name) == "iReturnCode" || std::string_view(name) == "value";
        return known ? reinterpret_cast<jfieldID>(&FakeVm::anything) : nullptr;
    };
    vm.functions.SetLongField = [](auto...) { throw std::bad_alloc(); };
    writeFile("/var/log/krerror.txt");
    Java_com_kavrel_sysmgt_tervex_dataproc_VelkDataProc_getControllerCount(&vm.env, nullptr,
                                                                           &FakeVm::anything);
    EXPECT_EQ(FakeVm::returnCode, -3);
    EXPECT_THAT(readFile("/var/log/krerror.txt"),
                testing::HasSubstr("*** Resource Error: std::bad_alloc ***"));
}

// constructDLL() puts a new object into raidLib although one exists, and leaves the old one to its
// holder, here the unique_ptr. The SDK object goes at the end of the inner block, and both others
// must still work after that.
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

    // Called directly, in place of unloading the library. The tree built above gives the object
    // counter something to come down from.
    my_fini();
    EXPECT_EQ(raidLib, nullptr);
    EXPECT_EQ(globalRaidObjectCounter, 0u);
    EXPECT_EQ(pMebraLibGlobalThreadLocker, nullptr);
}

}  // namespace
