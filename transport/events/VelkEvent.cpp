#include "transport/events/VelkEvent.h"

namespace {

// Sense data
constexpr std::uint8_t kCurrentDescriptors = 0x72, kDeferredDescriptors = 0x73;
constexpr std::size_t kFixedKey = 2, kFixedLba = 3, kFixedAsc = 12;
constexpr std::size_t kDescriptorKey = 1, kDescriptorAsc = 2, kDescriptorLba = 10;

// A port's details
constexpr std::size_t kPortNumber = 0, kPortState = 1, kSasFlags = 2, kWwn = 4, kWwnSize = 16;

ByteView portDetails(const _EventLog& record) { return {&record.path, sizeof record.path}; }

}  // namespace

bool _EventLog::hasDescriptors() const {
    return sense[0] == kCurrentDescriptors || sense[0] == kDeferredDescriptors;
}

EventCategory _EventLog::category() const {
    return hasDescriptors() ? EventCategory{sense[kDescriptorKey]} : fixedCategory();
}

EventCode _EventLog::code() const {
    return hasDescriptors() ? EventCode{sense[kDescriptorAsc]} : fixedCode();
}

std::uint64_t _EventLog::lba() const {
    const ByteView bytes(sense);
    return hasDescriptors() ? bytes.be64(kDescriptorLba) : bytes.be32(kFixedLba);
}

EventCategory _EventLog::fixedCategory() const { return EventCategory{sense[kFixedKey]}; }
EventCode _EventLog::fixedCode() const { return EventCode{sense[kFixedAsc]}; }

bool _EventLog::isPortEvent() const {
    return code() >= EventCode::LogicalDriveProbeFailed &&
           code() <= EventCode::AdapterProtocolAutoConfigFailed;
}

std::uint8_t _EventLog::portNumber() const { return portDetails(*this).u8(kPortNumber); }
std::uint8_t _EventLog::portState() const { return portDetails(*this).u8(kPortState); }
std::uint16_t _EventLog::sasFlags() const { return portDetails(*this).le16(kSasFlags); }
std::string_view _EventLog::wwn() const { return portDetails(*this).text(kWwn, kWwnSize); }
