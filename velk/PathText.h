#pragma once

#include "RaidModel/Interface/xml/Writer.h"
#include "foundation/LDPathUtils.h"

/// Writes the "LDPath" attribute. Different paths can print alike, so the text is no key.
inline void writeLDPath(Writer* writer, const _LDTree& path) {
    constexpr std::size_t kTextSize = 48;  // the document's room, not the longest path's
    char text[kTextSize];
    writer->writeString("LDPath", LDPathUtils::sPrintPath(path, text, sizeof text));
}
