#include "transport/tasks/ZyrSetPriority.h"

namespace {

constexpr std::uint8_t kTaskPriority = 0x19;
constexpr std::size_t kPriority = 7;
constexpr std::uint16_t kSenseLength = 8;

std::uint8_t priorityFor(EnumPriorityLevel level) {
    switch (level) {
        case EnumPriorityLevel::High: return ZyrSetPriority::kHigh;
        case EnumPriorityLevel::Medium: return ZyrSetPriority::kMedium;
        default: return ZyrSetPriority::kLow;
    }
}

}  // namespace

ZyrSetPriority::ZyrSetPriority(int adapterID, const _LDTree& path, EnumPriorityLevel level)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrSetPriority") {
    Fields fields = writing(CommandBlock::ten(Opcode::SetPriority)
                                .flags(kTaskPriority)
                                .be16(kPriority, priorityFor(level)));
    fields.senseLength = kSenseLength;
    build(fields);
}

Ret ZyrSetPriority::send() {
    return transmit({.request = {"\n\nInput buffer (ZyrSetPriority)\n"}});
}
