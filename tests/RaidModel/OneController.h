#pragma once

#include <list>
#include <string>

#include <gtest/gtest.h>

#include "RaidModel/Interface/channel/SASChannel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "foundation/xml/SimpleXmlParser.h"
#include "tests/RaidModel/PlainSystem.h"

/// Controller 0, which reserves 10 sectors at the start of each drive and 20 at the end, and its
/// SAS channel 1.
class OneController : public testing::Test {
protected:
    struct ReservingAdapter : Adapter {
        ReservingAdapter() {
            addr.setAdapterID(0);
            properties.reservedInBeginning = 10;
            properties.reservedInEnd = 20;
        }
    };

    template <typename Node>
    static Node& add(RaidObject& parent, Node* node) {
        parent.addChild(node);
        return *node;
    }

    template <typename Drive = HardDrive>
    Drive* newDrive(Channel* bus, std::uint32_t id, std::uint64_t size = 1000) {
        return new Drive(&adapter, bus, id, size, EnumPhysicalDeviceState::Ready, "Vendor", "Model",
                         "Serial", "1.0", false, EnumHardDriveCacheMode::Enabled, true, false,
                         false, "FRU", true);
    }

    template <typename Drive = HardDrive>
    Drive& addDrive(std::uint32_t id, std::uint64_t size = 1000) {
        return add(channel, newDrive<Drive>(&channel, id, size));
    }

    LogicalDrive& addLogicalDrive(std::uint32_t id) {
        return add(adapter, new LogicalDrive(&adapter, id));
    }

    static Chunk* newChunk(RaidObject& provider, LogicalDrive* consumer, std::uint64_t start,
                           std::uint64_t count) {
        return new Chunk(&provider, consumer, start, count, EnumChunkType::Data, 0,
                         EnumChunkState::Okay, MAX_LONG, MAX_LONG);
    }

    static Chunk& addChunk(LogicalDrive& consumer, RaidObject& provider, std::uint64_t start,
                           std::uint64_t count) {
        return add(consumer, newChunk(provider, &consumer, start, count));
    }

    /// A parser on the first item of `text`, which is kept for as long as the tree.
    SimpleXmlParser& parse(std::string text) {
        std::string& kept = texts_.emplace_back(std::move(text));
        parser_.attach(kept.data(), kept.size());
        parser_.parseNext();
        return parser_;
    }

private:
    std::list<std::string> texts_;
    SimpleXmlParser parser_;
    PlainSystem root_;

protected:
    Adapter& adapter = add<Adapter>(root_, new ReservingAdapter);
    Channel& channel = add<Channel>(adapter, new SASChannel(&adapter, 1, EnumSpeed::SAS3000));
};
