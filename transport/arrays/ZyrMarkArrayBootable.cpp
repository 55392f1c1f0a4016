#include "transport/arrays/ZyrMarkArrayBootable.h"

ZyrMarkArrayBootable::ZyrMarkArrayBootable(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kSectorSize, "ZyrMarkArrayBootable") {}

Ret ZyrMarkArrayBootable::send(bool /*bootable*/) {
    return issue(withoutData(CommandBlock::ten(Opcode::MarkBootable)),
                 {.request = {"\n\nInput buffer (ZyrMarkArrayBootable)\n", kBriefDump}});
}
