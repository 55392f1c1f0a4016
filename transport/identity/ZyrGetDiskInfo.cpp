#include "transport/identity/ZyrGetDiskInfo.h"

ZyrGetDiskInfo::ZyrGetDiskInfo(int adapterID, const _LDTree& logicalDrivePath)
    : LinuxZyronaCommand(adapterID, logicalDrivePath, kSize, "ZyrGetDiskInfo") {
    send();
}

Ret ZyrGetDiskInfo::send() {
    issue(reading(CommandBlock::twelve(Opcode::GetDiskInfo).transferLength(getInputLength())),
          {.request = {"\n\nInput buffer\n", ZyronaRequest::kSize, Rows::Bytes},
           .result = "Result of disk info page retrieval = %d\n",
           .reply = {"ZyrGetDiskInfo output buffer\n", kSize}});
    if (isCommandOK()) reply().copyTo(record_.data(), record_.size());
    return ret;
}
