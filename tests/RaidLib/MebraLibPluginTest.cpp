#include <malloc.h>

#include <gmock/gmock.h>

#include "tests/RaidLib/TestFamily.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"
#include "tests/support/RetMatchers.h"

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

constexpr char kErrorLog[] = "/var/log/krerror.txt";

/// The error entries written since the last call.
std::string takeErrors() {
    const std::string entries = readFile(kErrorLog);
    writeFile(kErrorLog);
    return entries;
}

struct Operation {
    const Addr& target;
    const char* name;
    Ret (*call)(MebraLibPlugin&, const Addr&);
    const char* forwarded;
};

#define CALL(operation, ...)             \
#operation, [](MebraLibPlugin & lib, \
                   const Addr& addr) { return lib.operation(addr __VA_OPT__(, ) __VA_ARGS__); }

char* handedOut = nullptr;
char* handedOutCsv = nullptr;
constexpr auto kLog = EnumLogTypeRequest(11);

const Operation kOperations[] = {
    {kController, CALL(createLogicalDrive, given.spec), "createLogicalDrive(spec)"},
    {kController, CALL(getControllerConfiguration, given.image), "getConfiguration(image)"},
    {kController, CALL(clearControllerLog, EnumLogTypeRequest(11)), "clearControllerLog(11)"},
    {kController, CALL(setDataScrubActive, true), "setDataScrubActive(1)"},
    {kController, CALL(setDataScrubRate, EnumPriorityLevel(11)), "setDataScrubLevel(11)"},
    {kController, CALL(setDataScrubRate, 11), "setDataScrubRate(11)"},
    {kController, CALL(pauseResumeIO, 11), "pauseResumeIO(11)"},
    {kDisk, CALL(upgradeSASDriveMicrocode, given.text, 12, 13),
     "upgradeSASDriveFirmware(text, 12, 13)"},
    {kDisk, CALL(upgradeSATADriveMicrocode, given.text, 12, 13),
     "upgradeSATADriveFirmware(text, 12, 13)"},
    {kController, CALL(isControllerPaused, given.flag), "isPaused(flag)"},
    {kController, CALL(setAutoFailover, true), "setAutoFailoverEnabled(1)"},
    {kController, CALL(resetController), "resetController()"},
    {kController,
     CALL(setControllerPhysicalDriveCache, EnumHardDriveCacheMode(11), EnumHardDriveCacheMode(12)),
     "setPhysicalDriveCache(11, 12)"},
    {kController, CALL(setDefaultLDTaskPriority, EnumPriorityLevel(11), true),
     "setDefaultLDTaskPriority(11, 1)"},
    {kController, CALL(setPerformanceMode, EnumPerformanceMode(11)), "setPerformanceMode(11)"},
    {kController, CALL(setPMControllerStayAwakePeriod, 11, 12, 13, 14),
     "setPMStayAwakePeriod(11, 12, 13, 14)"},
    {kController, CALL(setPMControllerSpinupLimits, 11, 12), "setPMSpinupLimits(11, 12)"},
    {kController, CALL(clearControllerNvsRam), "clearNvsRam()"},
    {kLogicalDrive, CALL(setLogicalDriveName, given.text), "setName(text)"},
    {kLogicalDrive,
     CALL(setLogicalDriveCache, EnumLogicalDriveCacheMode(11), EnumLogicalDriveCacheMode(12)),
     "setCache(11, 12)"},
    {kLogicalDrive, CALL(initializeLogicalDrive, EnumInitMethod(11), EnumPriorityLevel(12)),
     "initializeLogicalDrive(11, 12)"},
    {kLogicalDrive, CALL(deleteLogicalDrive), "deleteLogicalDrive()"},
    {kArray, CALL(deleteArray), "deleteArray()"},
    {kLogicalDrive, CALL(setStripeSize, EnumStripeSize(11)), "setStripeSize(11)"},
    {kLogicalDrive, CALL(increaseLogicalDriveSize, given.chunks, EnumPriorityLevel(12)),
     "increaseSize(chunks, 12)"},
    {kLogicalDrive, CALL(modifyLogicalDrive, given.spec), "modify(spec)"},
    {kLogicalDrive, CALL(setLogicalDriveBootable, true), "setBootable(1)"},
    {kLogicalDrive,
     CALL(setLogicalDriveState, EnumLogicalDeviceState(11), EnumLogicalDeviceFOCmd(12), 13),
     "setState(11, 12, 13)"},
    {kLogicalDrive, CALL(setPMLogicalDriveEnabled, true), "setPMEnabled(1)"},
    {kLogicalDrive, CALL(setPMLogicalDriveTimers, 11, 12, 13), "setPMTimers(11, 12, 13)"},
    {kDisk, CALL(createJBOD), "createJBOD()"},
    {kDisk, CALL(deleteJBOD), "deleteJBOD()"},
    {kDisk, CALL(setDeviceState, EnumPhysicalDeviceState(11)), "setState(11)"},
    {kDisk, CALL(createGlobalHotSpare), "createGlobalHotSpare()"},
    {kDisk, CALL(createCandidateHotSpare), "createCandidateHotSpare()"},
    {kDisk, CALL(createAssignedHotSpare, given.addresses), "createAssignedHotSpare(addresses)"},
    {kDisk, CALL(deleteHotSpare), "deleteHotSpare()"},
    {kDisk, CALL(deleteAssignedHotSpare, given.addresses), "deleteAssignedHotSpare(addresses)"},
    {kDisk, CALL(initializeHardDrive), "initializeHardDrive()"},
    {kController, CALL(initializeHardDriveSet, given.addresses, true),
     "initializeHardDriveSet(addresses, 1)"},
    {kController, CALL(protectHardDriveSet, given.addresses, true, false),
     "protectHardDriveSet(addresses, 1, 0)"},
    {kDisk, CALL(scsiPassThruCommand, given.scsi), "scsiPassThruCommand(scsi)"},
    {kDisk, CALL(sataPassThruCommand, given.sata), "sataPassThruCommand(sata)"},
    {kDisk, CALL(downHardDrive, true), "downHardDrive(1)"},
    {kController, CALL(abortTask, 11), "abortTask(11)"},
    {kController, CALL(testAllSpares), "testAllSpares()"},
    {kLogicalDrive, CALL(createSnapshot, given.target, true), "createSnapshot(target, 1)"},
    {kLogicalDrive, CALL(removeSnapshot), "removeSnapshot()"},
    {kController, CALL(setCopyBack, true), "setCopyBack(1)"},
    {kDisk, CALL(startDiskDiagnostic, EnumDiskDiagType(11)), "startDiskDiagnostic(11)"},
    {kDisk, CALL(abortDiskDiagnostic), "abortDiskDiagnostic()"},
    {kDisk, CALL(getDiskDiagnosticProgress, given.diagnostic),
     "getDiskDiagnosticProgress(diagnostic)"},
    {kDisk, CALL(getDiskDiagnosticResults, given.diagnostic),
     "getDiskDiagnosticResults(diagnostic)"},
    {kController, CALL(startControllerDiagnostic, EnumAdapterDiagType(11)),
     "startControllerDiagnostic(11)"},
    {kController, CALL(startBatteryCalibration), "startBatteryCalibration()"},
    {kController, CALL(clearPPITable), "clearPPITable()"},
    {kController, CALL(addDriveToTavroCachePool, given.addresses),
     "addDriveToTavroCachePool(addresses)"},
    {kController, CALL(removeDriveFromTavroCachePool, given.addresses),
     "removeDriveFromTavroCachePool(addresses)"},
    {kLogicalDrive, CALL(setTavroPreferredCache, EnumTavroCachePreferredSetting(11)),
     "setTavroPreferredCache(11)"},
    {kController, CALL(setTavroCacheFetchRate, 11), "setTavroCacheFetchRate(11)"},
    {kController, CALL(setTavroCacheRWFactor, 11, 12), "setTavroCacheRWFactor(11, 12)"},
    {kController, CALL(setSataNCQ, true), "setSataNCQ(1)"},
    {kController, CALL(getSmartStats, given.text, given.size), "getSmartStats(text, size)"},
    {kController, CALL(setStatisticDataCollectionMode, true), "setStatisticDataCollectionMode(1)"},
    {kController, CALL(resetStatisticsCounters), "resetStatisticsCounters()"},

    // Those that change or drop an argument, or choose by it.
    {kController, CALL(syncRescan), "scanForDrives(0)"},
    {kController, CALL(asyncRescan), "scanForDrives(1)"},
    {kController, CALL(upgradeControllerFirmware, given.text, true),
     "upgradeControllerFirmware(text, 0)"},
    {kController, CALL(setControllerConfiguration, EnumConfigurationSource(1), given.image),
     "setConfiguration(image)"},
    {kLogicalDrive, CALL(synchronizeLogicalDrive, true), "synchronize()"},
    {kLogicalDrive, CALL(synchronizeLogicalDrive, false), "verify()"},
    {kDisk, CALL(setPhysicalDriveCache, EnumHardDriveCacheMode(0)), "setWriteCacheEnable(1)"},
    {kDisk, CALL(setPhysicalDriveCache, EnumHardDriveCacheMode(3)), "setWriteCacheEnable(0)"},
    {kDisk, CALL(configureATAPassword, given.text, true), "setATASecurePassword(text)"},
    {kDisk, CALL(configureATAPassword, given.text, false), "clearATASecurePassword(text)"},
    {kDisk, CALL(startHardDriveTask, EnumHardDriveTask(11)), "startTask(11, null)"},
    {kDisk, CALL(startTask, EnumTaskType(5), given.text), "startTask(1, null)"},
    {kDisk, CALL(startTask, EnumTaskType(4), given.text), "startTask(2, null)"},
    {kDisk, CALL(startTask, EnumTaskType(1), given.text), "startTask(3, null)"},
    {kDisk, CALL(startTask, EnumTaskType(13), given.text), "startTask(4, text)"},
    {kLogicalDrive, CALL(startTask, EnumTaskType(5), nullptr), "verify()"},
    {kLogicalDrive, CALL(startTask, EnumTaskType(4), nullptr), "synchronize()"},
    {kLogicalDrive, CALL(startTask, EnumTaskType(1), nullptr), "initializeLogicalDrive(1, 2)"},

    // Those that take several classes.
    {kController, CALL(setAlarmState, EnumAlarmState(3)), "setAlarmState(3)"},
    {kSafteEnclosure, CALL(setAlarmState, EnumAlarmState(3)), "setAlarmState(3)"},
    {kSesEnclosure, CALL(setAlarmState, EnumAlarmState(3)), "setAlarmState(3)"},
    {kDisk, CALL(identifyDevice, EnumIdentifyOption(0)), "identifyDevice(1)"},
    {kLogicalDrive, CALL(identifyDevice, EnumIdentifyOption(1)), "identifyDevice(0)"},
    {kChannel, CALL(identifyDevice, EnumIdentifyOption(7)), "identifyDevice(0)"},
    {kSesEnclosure, CALL(setITNexusLossTime, 2000), "setITNexusLossTime(2000)"},
    {kSafteEnclosure, CALL(setDeviceState, EnumPhysicalDeviceState(11)), "setState(11)"},
    {kSafteEnclosure, CALL(scsiPassThruCommand, given.scsi), "scsiPassThruCommand(scsi)"},
    {kSafteEnclosure, CALL(sataPassThruCommand, given.sata), "sataPassThruCommand(sata)"},
    {kSesEnclosure, CALL(setSesControlBytes, 1, 2, 3, 4),
     "sendDiagnosticPage(16909060, 0)"},  // 0x01020304
    {kSesFan, CALL(setSesControlBytes, 1, 2, 3, 4), "sendDiagnosticPage(0, 16909060)"},
    {kController, CALL(setTaskPriority, 11, EnumPriorityLevel(1)), "setTaskPriority(11, 1)"},
    {kLogicalDrive, CALL(setTaskPriority, 11, EnumPriorityLevel(1)), "setTaskPriority(11, 1)"},
    {kController, CALL(getTasks, given.tasks), "getProgress(tasks)"},
    {kDisk, CALL(getTasks, given.tasks), "getProgress(tasks)"},
    {kLogicalDrive, CALL(getTasks, given.tasks), "getProgress(tasks)"},

    // Those that fill or hand out something.
    {kController, CALL(getTasks, &handedOut), "getProgress(other)"},
    {kController, CALL(getEvents, 11, &handedOut), "getEvents(11)"},
    {kController, CALL(getEvents, 11, given.records), "getEvents(11, records)"},
    {kController, CALL(getEvents, given.events), "getEvents(events)"},
    {kController, CALL(getControllerLog, kLog, given.text, given.size),
     "getControllerLog(11, text, size)"},
    {kController, CALL(getControllerLog, kLog, given.text, given.size, given.csv, given.csvSize),
     "getControllerLog(11, text, size, csv, csvSize)"},
    {kController, CALL(getControllerLog, kLog, &handedOut, &given.size),
     "getControllerLog(11, other, 2097664)"},
    {kController, CALL(getControllerLog, kLog, &handedOut, &given.size, &handedOutCsv, nullptr),
     "getControllerLog(11, other, 3146240, null, 3146240)"},
};

class Dispatcher : public testing::Test {
protected:
    Dispatcher() { lib.getSystemConfig(); }
    ~Dispatcher() override {
        lib.freeBuffer(std::exchange(handedOut, nullptr));
        lib.freeBuffer(std::exchange(handedOutCsv, nullptr));
    }

    TestLib lib;
};

TEST_F(Dispatcher, RefusesWhatItCannotAddressWithAnEntryAndCallsNothing) {
    TestLib unbuilt;
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        EXPECT_EQ(operation.call(unbuilt, operation.target), Ret(-2));
        EXPECT_THAT(takeErrors(), EndsWith(" *** Bad Parameter: curSystem==NULL ***\n"));

        EXPECT_EQ(operation.call(lib, Addr(0, 0xA, 0xB, 0xC, MAX_LONG)), Ret(-12));
        EXPECT_THAT(
            takeErrors(),
            EndsWith(" *** Object Not Found (adapterID=0x00000000, channelID=0x0000000c, "
                     "deviceID=0x7fffffff, logicalDriveID=0x0000000b, arrayID=0x0000000a) ***\n"));

        EXPECT_EQ(operation.call(lib, kOtherObject), Ret(-2));
        const std::string entry = takeErrors();
        EXPECT_THAT(entry, HasSubstr(": MebraLibMethods.cpp: Line #: "));
        EXPECT_THAT(entry, HasSubstr(std::string(" MebraLib::") + operation.name + "("));
        EXPECT_THAT(
            entry,
            EndsWith(
                " *** Bad Parameter: addrIN identified invalid object type, paramValue=0 ***\n"));
    }
    EXPECT_THAT(script.calls, IsEmpty());
}

TEST_F(Dispatcher, ForwardsTheArgumentsAndReturnsTheWholeAnswerWithoutAnEntry) {
    Ret answer(-5);
    answer.setSenseKey(4);
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        script = {.calls = {}, .answers = {answer}};
        EXPECT_EQ(operation.call(lib, operation.target), answer);
        EXPECT_THAT(script.calls, ElementsAre(operation.forwarded));
    }
    EXPECT_EQ(takeErrors(), "");
}

TEST_F(Dispatcher, LetsNoExceptionOut) {
    script.throws = true;
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        EXPECT_EQ(operation.call(lib, operation.target), Ret(-13));
        EXPECT_THAT(takeErrors(), EndsWith(" *** Exception Caught ***\n"));
    }
}

TEST_F(Dispatcher, DoesNotClaimToHaveStartedATaskItDoesNotKnow) {
    EXPECT_EQ(lib.startTask(kLogicalDrive, EnumTaskType(2), nullptr), Ret(-1));
    EXPECT_EQ(lib.startTask(kDisk, EnumTaskType(2), nullptr), Ret(-1));
    EXPECT_THAT(script.calls, IsEmpty());
}

TEST_F(Dispatcher, ALaterSuccessDoesNotHideADeviceThatRefusedItsLossTime) {
    Ret successWithDetail;
    successWithDetail.setUnsignedReturn(1);
    script.answers = {Ret(-4), Ret(-1), successWithDetail};
    EXPECT_EQ(lib.setITNexusLossTime(kController, 5), Ret(-1));
    EXPECT_EQ(script.calls.size(), 3u);

    script.answers = {successWithDetail};
    EXPECT_EQ(lib.setITNexusLossTime(kController, 5), successWithDetail);
}

TEST_F(Dispatcher, OnlyAControllerTellsItsAlarmState) {
    EnumAlarmState state = EnumAlarmState::None;
    EXPECT_EQ(lib.getAlarmState(kSesEnclosure, state), Ret(-2));
    EXPECT_EQ(state, EnumAlarmState::None);
    EXPECT_EQ(lib.getAlarmState(kController, state), Ret());
    EXPECT_EQ(state, EnumAlarmState::Muted);
}

TEST_F(Dispatcher, HandsOutATasksDocumentEvenAfterAFailure) {
    EXPECT_THAT(lib.getTasks(kController, &handedOut), IsSuccess());
    EXPECT_STREQ(handedOut,
                 "<ProgressCollection>\n<Progress  type=\"5\" logicalDrive=\"2\" status=\"2\" "
                 "percent=\"40\" furtherInformation=\"0\" priority=\"2\" taskID=\"2147483647\" "
                 "/>\n</ProgressCollection>");

    script.answers = {Ret(-4)};
    EXPECT_THAT(lib.getTasks(kController, &handedOut), HasCode(-4));
    EXPECT_STREQ(handedOut, "<ProgressCollection>\n\n</ProgressCollection>");

    EXPECT_THAT(lib.getTasks(kController, nullptr), HasCode(-2));
    EXPECT_THAT(takeErrors(), HasSubstr("xmlINOUT == NULL"));
}

TEST_F(Dispatcher, KeepsTheCallersEventTextWhenTheControllerFails) {
    EXPECT_THAT(lib.getEvents(kController, 0, &handedOut), IsSuccess());
    const char* const first = handedOut;
    EXPECT_STREQ(first, "<EventLog/>");

    script.answers = {Ret(-4)};
    EXPECT_THAT(lib.getEvents(kController, 0, &handedOut), HasCode(-4));
    EXPECT_EQ(handedOut, first);

    EXPECT_THAT(lib.getEvents(kController, 0, nullptr), HasCode(-2));
    EXPECT_THAT(takeErrors(), HasSubstr("xmlINOUT == NULL"));
}

TEST_F(Dispatcher, HandsOutALogOrNullInPlaceOfTheOldBuffer) {
    unsigned long size = 0;
    EXPECT_THAT(lib.getControllerLog(kController, kLog, nullptr, nullptr, &handedOut, &size),
                IsSuccess());
    EXPECT_STREQ(handedOut, "a,b");
    EXPECT_EQ(size, 3u);

    script.answers = {Ret(-1)};
    EXPECT_THAT(lib.getControllerLog(kController, kLog, &handedOut, &size), HasCode(-1));
    EXPECT_EQ(handedOut, nullptr);
    EXPECT_EQ(size, 0u);

    EXPECT_THAT(lib.getControllerLog(kDisk, kLog, nullptr, &size), HasCode(-2));
    EXPECT_THAT(takeErrors(), HasSubstr("pBufferOUT==NULL")) << "checked before the class";
    EXPECT_THAT(lib.getControllerLog(kController, kLog, &handedOut, nullptr), HasCode(-2));
    EXPECT_THAT(takeErrors(), HasSubstr("buffSizeOUT==NULL"));
}

TEST_F(Dispatcher, FreesTheXmlLogBufferWhenThereIsNoneForTheCsv) {
    SKIP_WITHOUT_OWN_HEAP();
    const auto heapInUse = [] { return mallinfo2().hblkhd + mallinfo2().uordblks; };
    const std::size_t before = heapInUse();
    Ret ret;
    {
        const auto shortage = FailingAllocations::nth(2, 0x300200);
        ret = lib.getControllerLog(kController, kLog, &handedOut, &given.size, &handedOutCsv,
                                   &given.csvSize);
    }
    EXPECT_THAT(ret, HasCode(-3));
    EXPECT_THAT(takeErrors(), HasSubstr("Resource Error: pCSVBuffer = new char[buffSize]"));
    EXPECT_EQ(handedOut, nullptr);
    EXPECT_LT(heapInUse(), before + 0x300200);
}

}  // namespace
