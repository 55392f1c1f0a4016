// MebraLibPlugin: tasks and events.

#include "RaidLib/MebraLibMethods.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/xml/XMLWriter.h"

namespace {

/// What the array with an event document holds beyond the text.
constexpr std::size_t kEventTextSlack = 4;

Ret startOn(HardDrive& drive, EnumTaskType type, char* text) {
    switch (type) {
        case EnumTaskType::Verify: return drive.startTask(EnumHardDriveTask::Verify, nullptr);
        case EnumTaskType::Synchronize:
            return drive.startTask(EnumHardDriveTask::VerifyAndRepair, nullptr);
        case EnumTaskType::Initialize: return drive.startTask(EnumHardDriveTask::Clear, nullptr);
        case EnumTaskType::SecureErase:
            return drive.startTask(EnumHardDriveTask::SecureErase, text);
        default: return notSupported();
    }
}

Ret startOn(LogicalDrive& drive, EnumTaskType type, char*) {
    switch (type) {
        case EnumTaskType::Verify: return drive.verify();
        case EnumTaskType::Synchronize: return drive.synchronize();
        case EnumTaskType::Initialize:
            return drive.initializeLogicalDrive(EnumInitMethod::Normal, EnumPriorityLevel::Low);
        default: return notSupported();
    }
}

}  // namespace

Ret MebraLibPlugin::abortTask(const Addr& addrIN, unsigned long taskIDIN) {
    return forwardTo<Adapter>("MebraLib::abortTask()", addrIN,
                              [&](Adapter& adapter) { return adapter.abortTask(taskIDIN); });
}

Ret MebraLibPlugin::startTask(const Addr& addrIN, EnumTaskType typeIN, char* textIN) {
    return forwardTo<HardDrive, LogicalDrive>("MebraLib::startTask()", addrIN, [&](auto& drive) {
        return startOn(drive, typeIN, textIN);
    });
}

Ret MebraLibPlugin::startHardDriveTask(const Addr& addrIN, EnumHardDriveTask taskIN) {
    return forwardTo<HardDrive>("MebraLib::startHardDriveTask()", addrIN,
                                [&](HardDrive& drive) { return drive.startTask(taskIN, nullptr); });
}

Ret MebraLibPlugin::setTaskPriority(const Addr& addrIN, unsigned long taskIDIN,
                                    EnumPriorityLevel priorityIN) {
    return forwardTo<Adapter, LogicalDrive>(
        "MebraLib::setTaskPriority()", addrIN,
        [&](auto& owner) { return owner.setTaskPriority(taskIDIN, priorityIN); });
}

Ret MebraLibPlugin::getTasks(const Addr& addrIN, ProgressCollection& tasksINOUT) {
    return forwardTo<Adapter, HardDrive, LogicalDrive>(
        "MebraLib::getTasks(ProgressCollection &)", addrIN,
        [&](auto& owner) { return owner.getProgress(tasksINOUT); });
}

Ret MebraLibPlugin::getTasks(const Addr& addrIN, char** xmlINOUT) {
    const MebraDebugTracer scope(getMebraLibType(), MEBRA_DEBUG_TRACE,
                                 "MebraLib::getTasks(char**)");
    const ApiCall call(getMebraLibType());
    return call.guard([&] {
        if (!xmlINOUT) return call.badParameter("xmlINOUT == NULL");

        ProgressCollection tasks;
        const Ret ret = getTasks(addrIN, tasks);

        // After a failure the caller still gets a document, an empty one.
        XMLWriter writer;
        writer.writeRawString("<ProgressCollection>\n");
        if (succeeded(ret)) tasks.writeTo(&writer);
        writer.writeRawString("\n</ProgressCollection>");
        return writer.handOver(xmlINOUT) ? ret : call.noResource("*xmlINOUT = new char[buffSize]");
    });
}

Ret MebraLibPlugin::getEvents(const Addr& addrIN, unsigned long startEventNumberIN,
                              char** xmlINOUT) {
    return forwardTo<Adapter>("MebraLib::getEvents(char**)", addrIN, [&](Adapter& adapter) {
        const ApiCall call(getMebraLibType());
        if (!xmlINOUT) return call.badParameter("xmlINOUT == NULL");

        std::string xmlEvents;
        const Ret ret = adapter.getEvents(startEventNumberIN, xmlEvents);
        if (failed(ret)) return ret;
        if (handOverText(xmlEvents, xmlINOUT, xmlEvents.size() + kEventTextSlack)) return ret;
        return call.noResource("pBuffer = new char[xmlEvents.size()+4]");
    });
}

Ret MebraLibPlugin::getEvents(const Addr& addrIN, unsigned long startEventNumberIN,
                              std::vector<GenericRecord>& eventsINOUT) {
    return forwardTo<Adapter>(
        "MebraLib::getEvents(const ADDR_T& addr, ULONG startEventNumberIN, vector<GENERIC_RECORD>& "
        "eventsINOUT)",
        addrIN,
        [&](Adapter& adapter) { return adapter.getEvents(startEventNumberIN, eventsINOUT); });
}

Ret MebraLibPlugin::getEvents(const Addr& addrIN, MebraEventCollection& eventsINOUT) {
    return forwardTo<Adapter>(
        "MebraLib::getEvents(MebraEventCollection &)", addrIN,
        [&](Adapter& adapter) { return adapter.getEvents(eventsINOUT); }, MEBRA_DEBUG_TRACE_LEVEL2);
}
