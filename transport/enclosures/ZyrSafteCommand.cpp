#include "transport/enclosures/ZyrSafteCommand.h"

namespace {

// This processor's configuration and status records are one byte shorter than the standard's.
constexpr std::string_view kShortRecordProcessor = "SUPER   GEM";

constexpr std::uint8_t kSafteMode = 0x01;
constexpr std::size_t kBufferID = 2, kTransferLength = 6;
constexpr std::uint8_t kConfigurationBuffer = 0, kStatusBuffer = 1, kSlotStatusBuffer = 4;
constexpr std::size_t kSlotOperationSize = 64;
constexpr std::uint8_t kSlotOperation = 0x12, kIdentifyOn = 0x04, kIdentifyOff = 0x00;
constexpr std::size_t kSlotEntrySize = 4, kSlotState = 3;

constexpr std::size_t kReplyDump = 64, kSlotStatusDump = 256;
constexpr char kWriteResult[] = "Result of page write = %d\n";

CommandBlock bufferBlock(Opcode opcode, std::size_t length) {
    return CommandBlock::ten(opcode).flags(kSafteMode).be24(kTransferLength, length);
}

std::uint32_t hashOfSlots(ByteView entries) {
    constexpr std::uint32_t kMultiplier = 101;
    std::uint32_t hash = 0;
    for (std::size_t entry = 0; entry < entries.size(); entry += kSlotEntrySize) {
        hash = hash * kMultiplier + entries.u8(entry + kSlotState);
    }
    return hash;
}

}  // namespace

ZyrSafteCommand::ZyrSafteCommand(int adapterID, const _LDTree& path, int dataSize, bool readNow,
                                 const char* enclosureVPD)
    : LinuxZyronaCommand(adapterID, path, dataSize, "ZyrSafteCommand"),
      enclosureVPD_(enclosureVPD) {
    if (!readNow) return;
    records_.emplace();
    initSafteConfig();
    if (isCommandOK()) initSafteStatus();
}

void ZyrSafteCommand::initSafteConfig() {
    if (!records_) {
        refuse();
        return;
    }
    issue(bufferRead(kConfigurationBuffer, recordLength(SAFTE_CONFIG::kSize)),
          {.request = {"\nZyrSafteCommand (getSafteConfig) input buffer\n", kBriefDump},
           .reply = {"ZyrSafteCommand (getSafteConfig) output buffer\n", kReplyDump}});
    if (isCommandOK()) records_->config.initFieldsFromData(reply());
}

void ZyrSafteCommand::initSafteStatus() {
    if (!records_) {
        refuse();
        return;
    }
    issue(bufferRead(kStatusBuffer, recordLength(records_->config.getStatusLength())),
          {.request = {"\nZyrSafteCommand (getSafteStatus) input buffer\n", kBriefDump},
           .reply = {"ZyrSafteCommand (getSafteStatus) output buffer\n", kReplyDump}});
    if (isCommandOK()) records_->status.initFieldsFromData(records_->config, reply());
}

Ret ZyrSafteCommand::identify(bool on, int deviceID) {
    if (!isCommandOK()) return ret;
    if (!records_) return badParameter();
    const std::uint32_t slot = records_->status.getSlotNumberFromDeviceID(deviceID);
    if (!isSet(slot)) return badParameter();
    return identifySlot(on, slot);
}

Ret ZyrSafteCommand::identifySlot(bool on, std::uint32_t slot) {
    if (!isCommandOK()) return ret;
    if (slot > UINT8_MAX) return badParameter();
    const std::uint8_t operation[kSlotOperationSize] = {
        kSlotOperation, static_cast<std::uint8_t>(slot), on ? kIdentifyOn : kIdentifyOff};
    return issue(bufferWrite(operation),
                 {.request = {"\nZyrSafteCommand (identify) input buffer\n", kBriefDump},
                  .result = kWriteResult});
}

Ret ZyrSafteCommand::writeSlotStatus(ByteView bytes) {
    build(bufferWrite(bytes));
    diagnoseBytes(Diagnostic::Requests, "\nZyrSafteCommand (writeSlotStatus) input buffer\n",
                  getZyronaData().sub(0, kSlotStatusDump));
    return transmit({.result = kWriteResult});
}

Ret ZyrSafteCommand::readSlotStatus() {
    if (!records_) return badParameter();
    const std::size_t length = kSlotEntrySize * records_->config.getDeviceSlotCount();
    issue(bufferRead(kSlotStatusBuffer, length),
          {.request = {"\nZyrSafteCommand (readSlotStatus) input buffer\n", kSlotStatusDump},
           .result = "Result of page read = %d\n",
           .reply = {"ZyrSafteCommand (readSlotStatus) output buffer\n", kReplyDump}});
    if (!isCommandOK()) return ret;

    slotRecords_ = Buffer(reply().sub(0, length));
    slotHash_ = hashOfSlots(slotRecords_.view());
    diagnose(Diagnostic::Replies, "Slot hash = %d\n", static_cast<std::int32_t>(slotHash_));
    return ret;
}

ByteView ZyrSafteCommand::slotRecord(std::uint16_t slot) const {
    return slotRecords_.view().sub(slot * kSlotEntrySize, kSlotEntrySize);
}

ZyrSafteCommand::Fields ZyrSafteCommand::bufferRead(std::uint8_t bufferID, std::size_t length) {
    return toDevice(bufferBlock(Opcode::ReadBuffer, length).u8(kBufferID, bufferID), Direction::In,
                    length);
}

ZyrSafteCommand::Fields ZyrSafteCommand::bufferWrite(ByteView bytes) {
    return toDevice(bufferBlock(Opcode::WriteBuffer, bytes.size()), Direction::Out, bytes.size(),
                    bytes);
}

std::size_t ZyrSafteCommand::recordLength(std::size_t length) const {
    return enclosureVPD_.view().starts_with(kShortRecordProcessor) ? length - 1 : length;
}
