#pragma once

// A controller family whose objects only record what they are asked to do.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RaidLib/MebraLibPlugin.h"
#include "RaidModel/Interface/System.h"
#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "RaidModel/Interface/logical/Array.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "tests/support/Hex.h"

inline const Addr kController(0);
inline const Addr kArray(0, 1, MAX_LONG, MAX_LONG, MAX_LONG);
inline const Addr kLogicalDrive = Addr::ofLogicalDrive(0, 2);
inline const Addr kChannel(0, MAX_LONG, MAX_LONG, 3, MAX_LONG);
inline const Addr kDisk = Addr::ofDevice(0, 3, 4);
inline const Addr kSafteEnclosure = Addr::ofDevice(0, 3, 7);
inline const Addr kSesEnclosure = Addr::ofDevice(0, 3, 8);
inline const Addr kSesFan = [] {
    Addr fan = kSesEnclosure;
    fan.setItemID(1);
    return fan;
}();
/// An object of a class that no operation takes.
inline const Addr kOtherObject(0, MAX_LONG, MAX_LONG, MAX_LONG, MAX_LONG, MAX_I64, MAX_LONG, 9);

/// What tests pass by reference. The record shows such an argument by its name here.
inline struct Arguments {
    LogicalDriveSpec spec;
    std::vector<ChunkSpec> chunks;
    Buffer image;
    AddrCollection addresses;
    Addr target;
    SCSICommand scsi;
    SATACommand sata;
    DISK_DIAGNOSTIC_STATE diagnostic;
    ProgressCollection tasks;
    std::vector<GenericRecord> records;
    MebraEventCollection events{0, 0, 0};
    bool flag = false;
    unsigned long size = 0, csvSize = 0;
    char text[8] = "", csv[8] = "";

    std::string nameOf(const void* argument) const {
        const std::pair<const void*, const char*> names[] = {
            {&spec, "spec"},     {&chunks, "chunks"},
            {&image, "image"},   {&addresses, "addresses"},
            {&target, "target"}, {&scsi, "scsi"},
            {&sata, "sata"},     {&diagnostic, "diagnostic"},
            {&tasks, "tasks"},   {&records, "records"},
            {&events, "events"}, {&flag, "flag"},
            {&size, "size"},     {&csvSize, "csvSize"},
            {text, "text"},      {csv, "csv"},
            {nullptr, "null"},
        };
        for (const auto& [address, name] : names) {
            if (address == argument) return name;
        }
        return "other";
    }
} given;

/// What the family's objects were asked, and how they answer.
inline struct Script {
    std::vector<std::string> calls;
    std::deque<Ret> answers;  ///< When these are used up, the answer is success.
    bool throws = false;
} script;

template <typename Argument>
std::string show(const Argument& argument) {
    const std::string name = given.nameOf(&argument);
    if constexpr (std::is_pointer_v<Argument>) {
        return given.nameOf(argument);
    } else if constexpr (std::is_scalar_v<Argument>) {
        return name != "other" ? name : std::to_string(static_cast<long long>(argument));
    } else {
        return name;
    }
}

template <typename... Parameters>
Ret record(const char* operation, const Parameters&... arguments) {
    std::string list;
    ((list += (list.empty() ? "" : ", ") + show(arguments)), ...);
    script.calls.push_back(operation + ("(" + list + ")"));
    if (script.throws) throw std::runtime_error("the model throws");
    if (script.answers.empty()) return Ret();
    const Ret answer = script.answers.front();
    script.answers.pop_front();
    return answer;
}

struct TestAdapter : Adapter {
    TestAdapter() { properties.alarmState = EnumAlarmState::Muted; }

    Ret createLogicalDrive(const LogicalDriveSpec& a) override { return record(__func__, a); }
    Ret getConfiguration(Buffer& a) override { return record(__func__, a); }
    Ret setConfiguration(const Buffer& a) override { return record(__func__, a); }
    Ret scanForDrives(bool a) override { return record(__func__, a); }
    Ret testAllSpares() override { return record(__func__); }
    Ret initializeHardDriveSet(AddrCollection& a, bool b) override {
        return record(__func__, a, b);
    }
    Ret protectHardDriveSet(AddrCollection& a, bool b, bool c) override {
        return record(__func__, a, b, c);
    }
    Ret clearPPITable() override { return record(__func__); }
    Ret clearNvsRam() override { return record(__func__); }
    Ret abortTask(std::uint32_t a) override { return record(__func__, a); }
    Ret setTaskPriority(std::uint32_t a, EnumPriorityLevel b) override {
        return record(__func__, a, b);
    }
    Ret setDefaultLDTaskPriority(EnumPriorityLevel a, bool b) override {
        return record(__func__, a, b);
    }
    Ret setDataScrubActive(bool a) override { return record(__func__, a); }
    Ret setDataScrubRate(EnumPriorityLevel a) override { return record("setDataScrubLevel", a); }
    Ret setDataScrubRate(std::uint32_t a) override { return record(__func__, a); }
    Ret setCopyBack(bool a) override { return record(__func__, a); }
    Ret clearControllerLog(EnumLogTypeRequest a) override { return record(__func__, a); }
    Ret getSmartStats(char* a, unsigned long& b) override { return record(__func__, a, b); }
    Ret setStatisticDataCollectionMode(bool a) override { return record(__func__, a); }
    Ret resetStatisticsCounters() override { return record(__func__); }
    Ret setAlarmState(EnumAlarmState a) override { return record(__func__, a); }
    Ret setAutoFailoverEnabled(bool a) override { return record(__func__, a); }
    Ret pauseResumeIO(std::uint32_t a) override { return record(__func__, a); }
    Ret isPaused(bool& a) override { return record(__func__, a); }
    Ret resetController() override { return record(__func__); }
    Ret upgradeControllerFirmware(const char* a, bool b) override { return record(__func__, a, b); }
    Ret startControllerDiagnostic(EnumAdapterDiagType a) override { return record(__func__, a); }
    Ret startBatteryCalibration() override { return record(__func__); }
    Ret setPhysicalDriveCache(EnumHardDriveCacheMode a, EnumHardDriveCacheMode b) override {
        return record(__func__, a, b);
    }
    Ret addDriveToTavroCachePool(AddrCollection& a) override { return record(__func__, a); }
    Ret removeDriveFromTavroCachePool(AddrCollection& a) override { return record(__func__, a); }
    Ret setTavroCacheFetchRate(std::uint32_t a) override { return record(__func__, a); }
    Ret setTavroCacheRWFactor(std::uint32_t a, std::uint32_t b) override {
        return record(__func__, a, b);
    }
    Ret setPerformanceMode(EnumPerformanceMode a) override { return record(__func__, a); }
    Ret setSataNCQ(bool a) override { return record(__func__, a); }
    Ret setPMStayAwakePeriod(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                             std::uint8_t d) override {
        return record(__func__, a, b, c, d);
    }
    Ret setPMSpinupLimits(std::uint32_t a, std::uint32_t b) override {
        return record(__func__, a, b);
    }
    Ret getEvents(std::uint32_t a, std::vector<GenericRecord>& b) override {
        return record(__func__, a, b);
    }
    Ret getEvents(MebraEventCollection& a) override { return record(__func__, a); }
    Ret getEvents(std::uint32_t a, std::string& xml) override {
        xml = "<EventLog/>";
        return record(__func__, a);
    }
    Ret getProgress(ProgressCollection& tasks) override {
        tasks.add(Progress(EnumTaskType::Verify, 2, EnumTaskState::Running, 40));
        return record(__func__, tasks);
    }
    Ret getControllerLog(EnumLogTypeRequest a, char* b, unsigned long& c) override {
        return record(__func__, a, b, c);
    }
    Ret getControllerLog(EnumLogTypeRequest a, char* b, unsigned long& c, char* d,
                         unsigned long& e) override {
        const Ret ret = record(__func__, a, b, c, d, e);
        if (d) e = std::snprintf(d, 4, "a,b");
        return ret;
    }
};

struct TestDisk : HardDrive {
    Ret setWriteCacheEnable(bool a) override { return record(__func__, a); }
    Ret initializeHardDrive() override { return record(__func__); }
    Ret downHardDrive(bool a) override { return record(__func__, a); }
    Ret startDiskDiagnostic(EnumDiskDiagType a) override { return record(__func__, a); }
    Ret abortDiskDiagnostic() override { return record(__func__); }
    Ret getDiskDiagnosticProgress(DISK_DIAGNOSTIC_STATE& a) override { return record(__func__, a); }
    Ret getDiskDiagnosticResults(DISK_DIAGNOSTIC_STATE& a) override { return record(__func__, a); }
    Ret startTask(EnumHardDriveTask a, char* b) override { return record(__func__, a, b); }
    Ret createGlobalHotSpare() override { return record(__func__); }
    Ret createAssignedHotSpare(const AddrCollection& a) override { return record(__func__, a); }
    Ret createCandidateHotSpare() override { return record(__func__); }
    Ret deleteHotSpare() override { return record(__func__); }
    Ret deleteAssignedHotSpare(const AddrCollection& a) override { return record(__func__, a); }
    Ret createJBOD() override { return record(__func__); }
    Ret deleteJBOD() override { return record(__func__); }
    Ret upgradeSATADriveFirmware(const char* a, std::uint32_t b, std::uint8_t c) override {
        return record(__func__, a, b, c);
    }
    Ret upgradeSASDriveFirmware(const char* a, std::uint32_t b, std::uint8_t c) override {
        return record(__func__, a, b, c);
    }
    Ret setATASecurePassword(const char* a) override { return record(__func__, a); }
    Ret clearATASecurePassword(const char* a) override { return record(__func__, a); }
    Ret setState(EnumPhysicalDeviceState a) override { return record(__func__, a); }
    Ret scsiPassThruCommand(SCSICommand& a) override { return record(__func__, a); }
    Ret sataPassThruCommand(SATACommand& a) override { return record(__func__, a); }
    Ret identifyDevice(bool a) override { return record(__func__, a); }
    Ret setITNexusLossTime(std::uint16_t a) override { return record(__func__, a); }
    Ret getProgress(ProgressCollection& a) override { return record(__func__, a); }
};

struct TestLogicalDrive : LogicalDrive {
    Ret synchronize() override { return record(__func__); }
    Ret verify() override { return record(__func__); }
    Ret setName(const char* a) override { return record(__func__, a); }
    Ret setState(EnumLogicalDeviceState a, EnumLogicalDeviceFOCmd b, std::uint32_t c) override {
        return record(__func__, a, b, c);
    }
    Ret setBootable(bool a) override { return record(__func__, a); }
    Ret setCache(EnumLogicalDriveCacheMode a, EnumLogicalDriveCacheMode b) override {
        return record(__func__, a, b);
    }
    Ret initializeLogicalDrive(EnumInitMethod a, EnumPriorityLevel b) override {
        return record(__func__, a, b);
    }
    Ret deleteLogicalDrive() override { return record(__func__); }
    Ret identifyDevice(bool a) override { return record(__func__, a); }
    Ret setTaskPriority(std::uint32_t a, EnumPriorityLevel b) override {
        return record(__func__, a, b);
    }
    Ret increaseSize(const std::vector<ChunkSpec>& a, EnumPriorityLevel b) override {
        return record(__func__, a, b);
    }
    Ret setStripeSize(EnumStripeSize a) override { return record(__func__, a); }
    Ret modify(const LogicalDriveSpec& a) override { return record(__func__, a); }
    Ret createSnapshot(const Addr& a, bool b) override { return record(__func__, a, b); }
    Ret removeSnapshot() override { return record(__func__); }
    Ret setPMEnabled(bool a) override { return record(__func__, a); }
    Ret setPMTimers(std::uint32_t a, std::uint32_t b, std::uint32_t c) override {
        return record(__func__, a, b, c);
    }
    Ret setTavroPreferredCache(EnumTavroCachePreferredSetting a) override {
        return record(__func__, a);
    }
    Ret getProgress(ProgressCollection& a) override { return record(__func__, a); }
};

struct TestArray : Array {
    Ret deleteArray() override { return record(__func__); }
};

struct TestChannel : Channel {
    Ret identifyDevice(bool a) override { return record(__func__, a); }
};

template <typename Base>
struct TestEnclosure : Base {
    Ret setAlarmState(EnumAlarmState a) override { return record(__func__, a); }
    Ret setITNexusLossTime(std::uint16_t a) override { return record(__func__, a); }
    Ret setState(EnumPhysicalDeviceState a) override { return record(__func__, a); }
    Ret scsiPassThruCommand(SCSICommand& a) override { return record(__func__, a); }
    Ret sataPassThruCommand(SATACommand& a) override { return record(__func__, a); }
};

/// Has the enclosure element and then a fan.
struct TestSesEnclosure : TestEnclosure<SES2EnclosureDevice> {
    void addElements() {
        setConfigurationPage(
            Buffer(hex("01 00 00 10 00 00 00 00  00 00 02 00  0E 01 00 00  03 01 00 00")));
        setStatusPage(Buffer(hex("02")));
        initSESData();
    }

    Ret sendDiagnosticPage(EnumSESPageCodes, const std::uint8_t* page,
                           std::uint32_t size) override {
        constexpr std::size_t kEnclosure = 12, kFan = 20;
        const ByteView bytes(page, size);
        return record(__func__, bytes.be32(kEnclosure), bytes.be32(kFan));
    }
};

/// One controller with an object at each of the addresses above.
inline void addTestController(System& system) {
    const auto add = [](RaidObject& parent, RaidObject* child, const Addr& addr) {
        static_cast<Addr&>(child->editAddr()) = addr;
        parent.addChild(child);
        return child;
    };
    RaidObject* controller = add(system, new TestAdapter, kController);
    add(*controller, new TestArray, kArray);
    add(*controller, new TestLogicalDrive, kLogicalDrive);
    add(*controller, new RaidObject, kOtherObject);
    RaidObject* channel = add(*controller, new TestChannel, kChannel);
    add(*channel, new TestDisk, kDisk);
    add(*channel, new TestEnclosure<Enclosure>, kSafteEnclosure);
    auto* ses = new TestSesEnclosure;
    add(*channel, ses, kSesEnclosure);
    ses->addElements();
}

class TestLib : public MebraLibPlugin {
public:
    TestLib() : MebraLibPlugin(EnumMebraLibType::Velk) {}

    System* newSystem() override { return makeRoot(); }

    std::function<System*()> makeRoot = [this] { return new Root(*this); };
    std::function<void(System&)> fillRoot = addTestController;
    int builds = 0;

private:
    struct Root : System {
        explicit Root(TestLib& lib) : System(EnumMebraLibType::Velk), lib(lib) {}

        void buildChildren(MebraLib*, Ret&) override {
            ++lib.builds;
            lib.fillRoot(*this);
        }
        std::uint32_t getControllerCount(MebraLib*, Ret&) override { return getChildCount() + 100; }

        TestLib& lib;
    };
};
