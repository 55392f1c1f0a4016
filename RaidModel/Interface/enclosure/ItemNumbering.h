#pragma once

#include <cstdint>

#include "RaidModel/Interface/RaidObject.h"

/// Gives the children of an enclosure their item IDs, from 0 in order of arrival.
class ItemNumbering {
public:
    /// What is already below `child` shares its ID. A null child takes none.
    void number(RaidObject* child) {
        if (child) stamp(*child, next_++);
    }

private:
    static void stamp(RaidObject& node, std::uint32_t itemID) {
        node.editAddr().setItemID(itemID);
        for (RaidObject* below : node.children()) stamp(*below, itemID);
    }

    std::uint32_t next_ = 0;
};
