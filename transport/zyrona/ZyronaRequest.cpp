#include "transport/zyrona/ZyronaRequest.h"

#include "foundation/Enums.h"

void ZyronaRequest::fill(const Fields& fields, const _LDTree& path,
                         std::uint32_t dataAddress) const {
    constexpr std::uint8_t kInEveryRequest = 3;
    const ByteView cdb = fields.cdb.bytes();

    bytes_.setBytes(RQ_Path, path.bytes());
    bytes_.setU8(RQ_Direction, codeOf(fields.direction));
    bytes_.setU8(RQ_Constant, kInEveryRequest);
    bytes_.setBytes(RQ_CDB, cdb);
    bytes_.setLe16(RQ_CDBLength, cdb.size());
    bytes_.setLe16(RQ_Timeout, fields.timeout);
    bytes_.setLe16(RQ_SenseLength, fields.senseLength);
    bytes_.setLe16(RQ_BufferCount, fields.bufferCount);
    bytes_.setLe32(RQ_DataAddress, dataAddress);
    bytes_.setLe32(RQ_DataLength, fields.dataLength);
}
