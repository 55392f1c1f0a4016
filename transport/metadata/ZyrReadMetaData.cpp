#include "transport/metadata/ZyrReadMetaData.h"

#include "transport/metadata/ZyrMetaData.h"

namespace {

constexpr std::uint8_t kMetaDataPage = 1;

}  // namespace

ZyrReadMetaData::ZyrReadMetaData(int adapterID, const _LDTree& path, int length)
    : LinuxZyronaCommand(adapterID, path, length, "ZyrReadMetaData") {}

Ret ZyrReadMetaData::readFromArray(ZyrMetaData& record) {
    return read(Opcode::ModeSense10, record, "Result of ReadMetaData page retrieval = %d\n",
                "ZyrReadMetaData (readFromArray) output buffer\n");
}

Ret ZyrReadMetaData::readFromDevice(ZyrMetaData& record) {
    return read(Opcode::ReadMetaData, record, "Result of page retrieval = %d\n",
                "ZyrReadMetaData (readFromDevice) output buffer\n");
}

Ret ZyrReadMetaData::read(Opcode opcode, ZyrMetaData& record, const char* result,
                          const char* replyTitle) {
    issue(reading(CommandBlock::ten(opcode).page(kMetaDataPage).transferLength(getInputLength())),
          {.request = {"\n\nInput buffer\n", ZyronaRequest::kSize, Rows::Bytes},
           .result = result,
           .reply = {replyTitle, kWholeDump}});
    if (isCommandOK()) record.copyFrom(reply());
    return ret;
}
