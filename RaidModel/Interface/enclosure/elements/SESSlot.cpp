#include "RaidModel/Interface/enclosure/elements/SESSlot.h"

#include "RaidModel/Interface/xml/XmlFields.h"

void SESSlot::writeTo(Writer* writer) const {
    SESElement::writeTo(writer);
    writer->writeInt("protocolIdentifier", codeOf(protocolIdentifier));
}

void SESSlot::build() {
    SESElement::build();
    const FieldReader read(attributes);
    read("protocolIdentifier", protocolIdentifier);
}
