#include "transport/metadata/ZyrWriteMetaData.h"

#include "transport/metadata/ZyrMetaData.h"

ZyrWriteMetaData::ZyrWriteMetaData(int adapterID, const _LDTree& path, int length)
    : LinuxZyronaCommand(adapterID, path, kSectorSize, "ZyrWriteMetaData"), length_(length) {}

Ret ZyrWriteMetaData::writeToDevice(const ZyrMetaData& record) {
    if (length_ <= 0 || length_ > kSectorSize) return refuse();

    // For a record that does not fill its sector, the firmware is told one byte more than is sent.
    const int statedLength = getOutputLength() + (length_ < kSectorSize ? 1 : 0);
    return issue(writing(CommandBlock::ten(Opcode::WriteMetaData).transferLength(statedLength),
                         record.getMD()),
                 {.request = {"ZyrWriteMetaData input buffer\n", ZyronaRequest::kSize + length_},
                  .result = "Result of ZyrWriteMetaData writeToDevice operation = %d\n"});
}
