#pragma once

#include "RaidModel/Interface/xml/Writer.h"
#include "foundation/LDPathUtils.h"

/// Writes the "LDPath" attribute. Different paths can print alike, so the text is no key.
inline void writeLDPath(Writer* writer, const _LDTree& path) {
    char text[48];
    writer->writeString("LDPath", LDPathUtils::sPrintPath(path, text, sizeof text));
}
