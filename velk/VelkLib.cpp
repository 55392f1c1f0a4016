#include "velk/VelkLib.h"

#include <map>

#include "RaidLib/MebraLibMethods.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "RaidModel/Interface/xml/XMLWriter.h"
#include "foundation/LogicalDriveSpec.h"
#include "foundation/MebraEventCollection.h"
#include "transport/scsi/ZyrSCSIPassthrough.h"
#include "velk/VelkSystem.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkCDROMDrive.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/device/VelkTapeDrive.h"
#include "velk/enclosure/VelkEnclosure.h"
#include "velk/enclosure/VelkSES2EnclosureDevice.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

/// By adapter ID, the number of the next event to deliver in a collection. It outlives the tree and
/// the library object.
std::map<std::uint32_t, std::uint32_t> AdapterEventCounter;

MebraDebugTracer trace(const char* scope, DebugMask mask = MEBRA_DEBUG_TRACE) {
    return MebraDebugTracer(EnumMebraLibType::Velk, mask, scope);
}

Addr controllerOf(const Addr& addr) { return Addr(addr.getAdapterID()); }

/// A text that could not be handed out, for want of memory.
Ret noRoomForText(ApiCall::Where where = ApiCall::Where::current()) {
    return ApiCall(EnumMebraLibType::Velk).noResource("*xmlINOUT = new char[buffSize]", where);
}

/// Keeps a later success from hiding a failure.
void keepLastFailure(Ret& outcome, const Ret& ret) {
    if (failed(ret) || succeeded(outcome)) outcome = ret;
}

Ret appendTask(VelkBasicLogicalDrive& drive, ProgressCollection& tasks) {
    Progress task;
    const Ret ret = drive.getProgress(task);
    tasks.add(task);
    return ret;
}

Ret setLossTimeOfAll(Adapter& adapter, unsigned short time) {
    Ret outcome;
    for (PhysicalDevice* device : allOf<PhysicalDevice>(&adapter)) {
        if (device->getInterfaceType() == EnumChannelType::SAS &&
            device->isITNexusLossTimeChangeable()) {
            keepLastFailure(outcome, device->setITNexusLossTime(time));
        }
    }
    return outcome;
}

Ret copyPath(RaidObject* object, _LDTree& path) {
    const ByClass pathOf{
        [](VelkHardDrive& drive) { return drive.getLogicalPath(); },
        [](auto& other) { return other.getPath(); },
    };
    const auto copy = [&](auto& node) {
        path = pathOf(node);
        return Ret();
    };
    return tryAs<VelkAdapter, VelkBasicLogicalDrive, VelkHardDrive>(object, copy)
        .value_or(badParameter());
}

}  // namespace

VelkLib::VelkLib() : MebraLibPlugin(EnumMebraLibType::Velk) {
    const auto scope = trace("VelkLib::VelkLib()", MEBRA_DEBUG_TRACE_IMPL_CONSTRUCT);
}

VelkLib::~VelkLib() {
    const auto scope = trace("VelkLib::~VelkLib()", MEBRA_DEBUG_TRACE_IMPL_CONSTRUCT);
}

System* VelkLib::newSystem() { return new (std::nothrow) VelkSystem; }

RaidObject* VelkLib::find(const Addr& addr) const {
    return curSystem ? curSystem->getObject(addr) : nullptr;
}

template <typename... Nodes, typename Operation>
Ret VelkLib::serve(const char* scopeName, const Addr& addr, Operation operation) {
    const auto scope = trace(scopeName);
    return ApiCall(EnumMebraLibType::Velk).guard([&] {
        return tryAs<Nodes...>(find(addr), operation).value_or(badParameter());
    });
}

// Controllers

Ret VelkLib::createLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& specIN) {
    return serve<VelkAdapter>("VelkLib::createLogicalDrive()", controllerOf(addrIN),
                              [&](VelkAdapter& adapter) {
                                  LogicalDriveSpec spec = specIN;
                                  return adapter.createLogicalDrive(addrIN, spec);
                              });
}

Ret VelkLib::setControllerConfiguration(const Addr& addrIN, EnumConfigurationSource sourceIN,
                                        const Buffer& imageIN) {
    const auto restore = [&](VelkAdapter& adapter) {
        if (sourceIN != EnumConfigurationSource::Snapshot) return badParameter();

        // The form that takes a constant buffer is the model's, which restores nothing.
        Buffer snapshot = imageIN;
        if (snapshot.getSize() != imageIN.getSize()) return Ret(Ret::kResourceFailure);
        return adapter.setConfiguration(snapshot);
    };
    return serve<VelkAdapter>("VelkLib::setControllerConfiguration()", controllerOf(addrIN),
                              restore);
}

Ret VelkLib::getControllerConfiguration(const Addr& addrIN, Buffer& imageOUT) {
    return serve<VelkAdapter>(
        "VelkLib::getControllerConfiguration()", controllerOf(addrIN),
        [&](VelkAdapter& adapter) { return adapter.getConfiguration(imageOUT); });
}

Ret VelkLib::upgradeControllerFirmware(const Addr& addrIN, const char* pathIN, bool forceIN) {
    const ByClass upgrade{
        [&](PhysicalDevice& device) { return device.upgradeFirmware(pathIN, forceIN); },
        [&](VelkAdapter& adapter) { return adapter.upgradeControllerFirmware(pathIN, forceIN); },
    };
    return serve<PhysicalDevice, VelkAdapter>(
        "VelkLib::upgradeControllerFirmware()", addrIN,
        [&](auto& target) { return pathIN ? upgrade(target) : badParameter(); });
}

Ret VelkLib::syncRescan(const Addr& addrIN) {
    return serve<VelkAdapter>("VelkLib::syncRescan()", addrIN,
                              [](VelkAdapter& adapter) { return adapter.scanForDrives(false); });
}

Ret VelkLib::asyncRescan(const Addr& addrIN) {
    return serve<VelkAdapter>("VelkLib::asyncRescan()", addrIN,
                              [](VelkAdapter& adapter) { return adapter.scanForDrives(true); });
}

Ret VelkLib::testAllSpares(const Addr& addrIN) {
    return serve<Adapter>("VelkLib::testAllSpares()", addrIN,
                          [](Adapter& adapter) { return adapter.testAllSpares(); });
}

// Events

Ret VelkLib::getEvents(const Addr& addrIN, unsigned long startEventNumberIN, char** xmlINOUT) {
    return serve<VelkAdapter>("VelkLib::getEvents(ULONG startEventNumberIN, ...)", addrIN,
                              [&](VelkAdapter& adapter) {
                                  if (!xmlINOUT) return badParameter();

                                  std::string xml;
                                  const Ret ret = adapter.getEvents(startEventNumberIN, xml);
                                  return handOverText(xml, xmlINOUT) ? ret : noRoomForText();
                              });
}

Ret VelkLib::getEvents(const Addr& addrIN, MebraEventCollection& eventsINOUT) {
    return serve<VelkAdapter>(
        "VelkLib::getEvents(MebraEventCollection &)", addrIN, [&](VelkAdapter& adapter) {
            std::uint32_t& cursor = AdapterEventCounter[adapter.getAdapterID()];
            const std::uint32_t before = eventsINOUT.NumEntries();
            const Ret ret = adapter.getEvents(cursor, eventsINOUT);
            const std::uint32_t after = eventsINOUT.NumEntries();
            if (after > before) cursor = eventsINOUT[after - 1].eventNumber + 1;
            return ret;
        });
}

// Logical drives

Ret VelkLib::setLogicalDriveName(const Addr& addrIN, const char* nameIN) {
    return serve<LogicalDrive>("VelkLib::setLogicalDriveName()", addrIN, [&](LogicalDrive& drive) {
        return nameIN ? drive.setName(nameIN) : badParameter();
    });
}

Ret VelkLib::setLogicalDriveCache(const Addr& addrIN, EnumLogicalDriveCacheMode,
                                  EnumLogicalDriveCacheMode writeModeIN) {
    return serve<VelkBasicLogicalDrive>(
        "VelkLib::setLogicalDriveCache()", addrIN, [&](VelkBasicLogicalDrive& drive) {
            return drive.setWriteCacheEnable(writeModeIN == EnumLogicalDriveCacheMode::On);
        });
}

Ret VelkLib::initializeLogicalDrive(const Addr& addrIN, EnumInitMethod methodIN,
                                    EnumPriorityLevel priorityIN) {
    return serve<VelkBasicLogicalDrive>(
        "VelkLib::initializeLogicalDrive()", addrIN,
        [&](VelkBasicLogicalDrive& drive) { return drive.initialize(methodIN, priorityIN); });
}

Ret VelkLib::synchronizeLogicalDrive(const Addr& addrIN, bool repairIN) {
    return serve<LogicalDrive>(
        "VelkLib::synchronizeLogicalDrive()", addrIN,
        [&](LogicalDrive& drive) { return repairIN ? drive.synchronize() : drive.verify(); });
}

Ret VelkLib::deleteLogicalDrive(const Addr& addrIN) {
    return serve<LogicalDrive>("VelkLib::deleteLogicalDrive()", addrIN,
                               [](LogicalDrive& drive) { return drive.deleteLogicalDrive(); });
}

Ret VelkLib::setLogicalDriveBootable(const Addr& addrIN, bool bootableIN) {
    return serve<LogicalDrive>("VelkLib::setLogicalDriveBootable()", addrIN,
                               [&](LogicalDrive& drive) { return drive.setBootable(bootableIN); });
}

Ret VelkLib::setLogicalDriveState(const Addr& addrIN, EnumLogicalDeviceState stateIN) {
    return serve<VelkBasicLogicalDrive>(
        "VelkLib::setLogicalDriveState()", addrIN,
        [&](VelkBasicLogicalDrive& drive) { return drive.setState(stateIN); });
}

Ret VelkLib::getTasks(const Addr& addrIN, char** xmlINOUT) {
    return serve<VelkBasicLogicalDrive>(
        "VelkLib::getTasks(char** xmlINOUT)", addrIN, [&](VelkBasicLogicalDrive& drive) {
            if (!xmlINOUT) return badParameter();

            ProgressCollection tasks;
            const Ret ret = appendTask(drive, tasks);
            XMLWriter writer;
            tasks.writeDocument(&writer);
            return writer.handOver(xmlINOUT) ? ret : noRoomForText();
        });
}

Ret VelkLib::getTasks(const Addr& addrIN, ProgressCollection& tasksINOUT) {
    return serve<VelkBasicLogicalDrive>(
        "VelkLib::getTasks()", addrIN,
        [&](VelkBasicLogicalDrive& drive) { return appendTask(drive, tasksINOUT); });
}

Ret VelkLib::setTaskPriority(const Addr& addrIN, unsigned long taskIDIN,
                             EnumPriorityLevel priorityIN) {
    return serve<LogicalDrive>("VelkLib::setTaskPriority()", addrIN, [&](LogicalDrive& drive) {
        return drive.setTaskPriority(taskIDIN, priorityIN);
    });
}

Ret VelkLib::abortTask(const Addr& addrIN, unsigned long taskIDIN) {
    return serve<VelkBasicLogicalDrive>(
        "VelkLib::abortTask()", addrIN,
        [&](VelkBasicLogicalDrive& drive) { return drive.abortTask(taskIDIN); });
}

// Devices

Ret VelkLib::setPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode modeIN) {
    return serve<HardDrive>("VelkLib::setPhysicalDriveCache()", addrIN, [&](HardDrive& drive) {
        return drive.setWriteCacheEnable(modeIN == EnumHardDriveCacheMode::Enabled);
    });
}

Ret VelkLib::setDeviceState(const Addr& addrIN, EnumPhysicalDeviceState stateIN) {
    return serve<PhysicalDevice>("VelkLib::setDeviceState()", addrIN,
                                 [&](PhysicalDevice& device) { return device.setState(stateIN); });
}

Ret VelkLib::downHardDrive(const Addr& addrIN, bool downIN) {
    const auto scope = trace("VelkLib::downHardDrive()");
    return setDeviceState(
        addrIN, downIN ? EnumPhysicalDeviceState::Failed : EnumPhysicalDeviceState::Online);
}

Ret VelkLib::createGlobalSpare(const Addr& addrIN) {
    const auto scope = trace("VelkLib::createGlobalSpare()");
    return setDeviceState(addrIN, EnumPhysicalDeviceState::HotSpare);
}

Ret VelkLib::deleteSpare(const Addr& addrIN) {
    const auto scope = trace("VelkLib::deleteSpare()");
    return setDeviceState(addrIN, EnumPhysicalDeviceState::Ready);
}

Ret VelkLib::createDedicatedSpare(const Addr& addrIN, const AddrCollection& logicalDrivesIN) {
    Addr spareAddr = addrIN;
    spareAddr.setArrayID(MAX_LONG);
    spareAddr.setLogicalDriveID(MAX_LONG);

    return serve<VelkHardDrive>(
        "VelkLib::createDedicatedSpare()", spareAddr, [&](VelkHardDrive& spare) {
            // A spare's record names one array.
            if (logicalDrivesIN.getAddrCount() > 1) return badParameter(Refusal::NoSuchDrive);
            Ret outcome;
            bool servesAny = false;
            for (const Addr& entry : logicalDrivesIN) {
                RaidObject* object =
                    find(Addr::ofLogicalDrive(entry.getAdapterID(), entry.getLogicalDriveID()));
                if (!object) return badParameter();
                if (auto* drive = objectCast<VelkBasicLogicalDrive>(object)) {
                    keepLastFailure(outcome, spare.createAssignedHotSpare(drive));
                    servesAny = true;
                }
            }
            return servesAny ? outcome : badParameter();
        });
}

Ret VelkLib::identifyDevice(const Addr& addrIN, EnumIdentifyOption optionIN) {
    return serve<PhysicalDevice, LogicalDrive, Adapter>(
        "VelkLib::identifyDevice()", addrIN, [&](auto& target) {
            // Taken as "off", another number would put out a light that the host meant to keep.
            if (optionIN != EnumIdentifyOption::On && optionIN != EnumIdentifyOption::Off) {
                return badParameter();
            }
            return target.identifyDevice(optionIN == EnumIdentifyOption::On);
        });
}

Ret VelkLib::setITNexusLossTime(const Addr& addrIN, unsigned short timeIN) {
    return serve<PhysicalDevice, Adapter>(
        "VelkLib::setITNexusLossTime()", addrIN,
        ByClass{
            [&](PhysicalDevice& device) { return device.setITNexusLossTime(timeIN); },
            [&](Adapter& adapter) { return setLossTimeOfAll(adapter, timeIN); },
        });
}

Ret VelkLib::scsiPassThruCommand(const Addr& addrIN, SCSICommand& commandINOUT) {
    const auto send = [&](const auto& device, const _LDTree& path) {
        return ZyrSCSIPassthrough(device.getAdapterID(), path, commandINOUT).send();
    };
    const ByClass passThrough{
        // A host's command may write. It goes to the drive that the address names, not to another
        // that sits at that drive's port since drives were moved.
        [&](VelkHardDrive& drive) {
            if (!portReachesDrive(drive).value_or(false)) return badParameter(Refusal::DriveInUse);
            return send(drive, drive.getPhysicalPath());
        },
        [&](auto& other) { return send(other, other.getPath()); },
    };
    return serve<VelkHardDrive, VelkCDROMDrive, VelkEnclosure, VelkSES2EnclosureDevice,
                 VelkTapeDrive>("VelkLib::scsiPassThruCommand()", addrIN, passThrough);
}

Ret VelkLib::setAlarmState(const Addr& addrIN, EnumAlarmState stateIN) {
    return serve<SES2EnclosureDevice>(
        "VelkLib::setAlarmState()", addrIN,
        [&](SES2EnclosureDevice& enclosure) { return enclosure.setAlarmState(stateIN); });
}

// Paths

Ret VelkLib::getPath(const Addr& addrIN, _LDTree& pathOUT) {
    const auto scope = trace("VelkLib::getPath(Addr& addrIN,LDTree& path)");
    return copyPath(find(addrIN), pathOUT);
}

Ret VelkLib::getPath(RaidObject* objIN, _LDTree& pathOUT) {
    const auto scope = trace("VelkLib::getPath(RaidObject* objIN,LDTree& path)");
    return copyPath(objIN, pathOUT);
}
