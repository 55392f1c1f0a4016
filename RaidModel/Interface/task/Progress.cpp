/*
 * Holds one task's state and writes it as a single XML element. The target is either a logical
 * drive ID or a device address, and writeTo() writes just one of them, preferring the ID.
 */
#include "RaidModel/Interface/task/Progress.h"

#include "RaidModel/Interface/xml/XMLWriter.h"

Progress::Progress(EnumTaskType type, std::uint32_t logicalDrive, EnumTaskState status,
                   std::uint32_t percent)
    : type_(type), logicalDrive_(logicalDrive), status_(status), percent_(percent) {}

Progress::Progress(EnumTaskType type, const Addr& device, EnumTaskState status,
                   std::uint32_t percent)
    : Progress(type, MAX_LONG, status, percent) {
    // The logical drive stays MAX_LONG even if the address names one, unlike after
    // setDeviceAddr().
    device_ = device;
}

void Progress::setDeviceAddr(const Addr& device) {
    device_ = device;
    logicalDrive_ = device.getLogicalDriveID();
}

void Progress::writeTo(Writer* writer) const {
    writer->addTag("<Progress ");
    writer->writeULong("type", codeOf(type_));
    if (isSet(logicalDrive_)) {
        writer->writeULong("logicalDrive", logicalDrive_);
    } else {
        writer->writeAddr(device_);
    }
    writer->writeULong("status", codeOf(status_));
    writer->writeULong("percent", percent_);
    writer->writeULong("furtherInformation", furtherInformation_);
    writer->writeInt("priority", codeOf(priority_));
    // Written as signed: 4294967295 comes out as -1.
    writer->writeInt("taskID", taskID_);
    writer->addTag(" />");
}

std::string Progress::toXML() const {
    XMLWriter writer;
    writeTo(&writer);
    return writer.str();
}
