#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "foundation/xml/SimpleXmlParser.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 64;

/// Far beyond any RAID level, and far short of the end of the host's stack.
constexpr int kMaxMemberDepth = 64;

}  // namespace

/// A document holds each chunk twice, below its hard drive and below its logical drive. This pairs
/// the two by their address and the consumer that they name.
class BasicLogicalDrive::ChunkLinker {
public:
    explicit ChunkLinker(const Adapter* adapter) {
        if (!adapter) return;
        for (const HardDrive* drive : adapter->descendants<HardDrive>()) {
            for (RaidObject* child : drive->children()) {
                if (Chunk* chunk = objectCast<Chunk>(child)) {
                    onDrives_.emplace(placeOf(*chunk), chunk);
                }
            }
        }
    }

    /// Gives `chunk` the drive of its last twin as provider.
    void link(Chunk& chunk) {
        for (auto [entry, end] = onDrives_.equal_range(placeOf(chunk)); entry != end; ++entry) {
            Chunk* twin = entry->second;
            if (!twin->isTwinOf(chunk)) continue;
            chunk.setProvider(twin->getParent());
            consumers_.emplace_back(twin, chunk.getConsumer());
        }
    }

    /// The drives' chunks learn their consumers last, because a parser error deletes those.
    void commit() const {
        for (const auto& [twin, consumer] : consumers_) twin->setConsumer(consumer);
    }

private:
    using Place = std::tuple<std::uint32_t, std::uint32_t, std::uint64_t>;

    static Place placeOf(const Chunk& chunk) {
        return {chunk.getChannelID(), chunk.getDeviceID(), chunk.getChunkID()};
    }

    std::multimap<Place, Chunk*> onDrives_;
    std::vector<std::pair<Chunk*, LogicalDrive*>> consumers_;
};

BasicLogicalDrive::BasicLogicalDrive(Adapter* adapter, SimpleXmlParser& parser) {
    const auto scope =
        traceScope("BasicLogicalDrive::BasicLogicalDrive(Adapter *, SimpleXmlParser &)");
    this->adapter = adapter;
    build(parser);
}

void BasicLogicalDrive::build(SimpleXmlParser& parser) {
    ChunkLinker linker(adapter);
    read(parser, linker, 0);
    linker.commit();
}

void BasicLogicalDrive::read(SimpleXmlParser& parser, ChunkLinker& linker, int depth) {
    attributes.setInitElements(kExpectedAttributes);
    readElement(parser, LogicalDrive::kTypeName, [&] {
        if (!parser.foundStartTag()) return;
        if (parser.tagIs(LogicalDrive::kTypeName)) {
            readMember(parser, linker, depth + 1);
        } else if (parser.tagIs(Chunk::kTypeName)) {
            readChunk(parser, linker);
        }
    });
    applyAttributes();
}

void BasicLogicalDrive::readMember(SimpleXmlParser& parser, ChunkLinker& linker, int depth) {
    if (depth > kMaxMemberDepth) throw SimpleXmlException('<', parser.getOffset());

    auto owned = makeRebuilt<BasicLogicalDrive>();
    BasicLogicalDrive& member = *owned;
    member.adapter = adapter;
    member.read(parser, linker, depth);

    // Added first, so that the member's chunks are filed here with their hard drives.
    addChild(owned.release());
    for (RaidObject* child : member.children()) {
        if (Chunk* chunk = objectCast<Chunk>(child)) {
            chunk->setConsumer(this);
            chunk->setProvider(&member);
        }
    }
}

void BasicLogicalDrive::readChunk(SimpleXmlParser& parser, ChunkLinker& linker) {
    auto chunk = makeRebuilt<Chunk>(nullptr, this, parser);
    linker.link(*chunk);
    addChild(chunk.release());
}
