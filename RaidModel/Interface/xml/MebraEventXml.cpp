/*
 * Writes an event as one self-closing element: its number first, then its named attributes,
 * escaped.
 */
#include "RaidModel/Interface/xml/XMLWriter.h"
#include "foundation/MebraEvent.h"

void MebraEvent::MebraEventToXML(XMLWriter& writer) const {
    writer.addTag("<event");
    writer.writeULong("eventNumber", eventNumber);
    for (const auto& [name, value] : attributes) writer.writeString(name, value);
    writer.addTag("/>\n");
}
