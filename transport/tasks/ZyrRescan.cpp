#include "transport/tasks/ZyrRescan.h"

namespace {

constexpr std::size_t kAsynchronous = 5;
constexpr std::uint16_t kTimeout = 360;

}  // namespace

ZyrRescan::ZyrRescan(int adapterID, const _LDTree& path, bool asynchronous)
    : LinuxZyronaCommand(adapterID, path, kSectorSize, "ZyrRescan") {
    send(asynchronous);
}

Ret ZyrRescan::send(bool asynchronous) {
    Fields fields =
        withoutData(CommandBlock::twelve(Opcode::Rescan).u8(kAsynchronous, asynchronous));
    fields.timeout = kTimeout;
    return issue(fields, {.request = {"\n\nInput buffer (ZyrRescan)\n", kBriefDump},
                          .result = "Result of rescan = %d\n"});
}
