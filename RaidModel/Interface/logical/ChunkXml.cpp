/*
 * Writes a chunk as an XML element, reads it back, and decides whether two elements describe the
 * same chunk. One field list, forEachField(), serves both directions, so names and order cannot
 * drift apart between writer and reader.
 */
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 10;
constexpr char kConsumerID[] = "consumerLogicalID";

template <typename Extent, typename Visitor>
void forEachField(Extent& extent, Visitor visit) {
    // The writer passes a const extent and the reader a mutable one, so constness tells the
    // direction.
    constexpr bool kReading = !std::is_const_v<Extent>;

    visit("startSector", extent.startSector);
    visit("numSectors", extent.numSectors);
    visit("reserved", extent.reserved);
    visit("group", extent.group);
    // While reading, the isSet() test is bypassed, since it would judge the value held before the
    // read and not the one in the element.
    if (kReading || isSet(extent.groupPosition)) visit("groupPosition", extent.groupPosition);
    if (kReading || isSet(extent.groupSize)) visit("groupSize", extent.groupSize);
    visit("chunkType", extent.chunkType);
    visit("chunkState", extent.chunkState);
}

}  // namespace

Chunk::Chunk(RaidObject* provider, LogicalDrive* consumer, SimpleXmlParser& parser) {
    const auto scope = traceScope("Chunk::Chunk(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(kExpectedAttributes);
    build(parser);
    // The links come from the caller, because the element names its consumer by ID only.
    setProvider(provider);
    setConsumer(consumer);
}

void Chunk::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    if (const LogicalDrive* consumer = getConsumer()) {
        writer->writeULong(kConsumerID, consumer->getLogicalDriveID());
    }
    forEachField(extent_, FieldWriter(writer));

    // Readers of the document know these three values under either name.
    writer->writeBlockT("startBlock", getStartSector());
    writer->writeBlockT("numBlocks", getNumSector());
    writer->writeULong("groupNum", getGroup());
}

bool Chunk::isTwinOf(const Chunk& other) const {
    if (getAddr2() != other.getAddr2()) return false;
    // An element that names no consumer is paired by its address alone.
    if (!attributes.Exists(kConsumerID) || !other.attributes.Exists(kConsumerID)) return true;
    // Compares the IDs stored in the elements, not the consumer links: the drive's chunk gets its
    // link only after the whole logical drive has been read. At one address, consumers 0 and 1
    // give two different chunks.
    return attributes.GetULong(kConsumerID) == other.attributes.GetULong(kConsumerID);
}

void Chunk::build(SimpleXmlParser& parser) {
    readElement(parser, serializedName());
    initBaseAttributes();
    forEachField(extent_, FieldReader(attributes));
}
