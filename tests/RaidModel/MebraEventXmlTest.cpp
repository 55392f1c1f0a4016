#include <gmock/gmock.h>

#include "RaidModel/Interface/xml/XMLWriter.h"
#include "foundation/MebraEvent.h"

namespace {

TEST(MebraEventXml, HoldsTheNumberAndTheEscapedAttributes) {
    MebraEvent event;
    event.eventNumber = 7;
    event.attributes.Append("state", "a<b");

    XMLWriter writer;
    event.MebraEventToXML(writer);
    MebraEvent().MebraEventToXML(writer);
    EXPECT_EQ(writer.str(),
              "<event eventNumber=\"7\" state=\"a&lt;b\"/>\n"
              "<event eventNumber=\"0\"/>\n");
}

}  // namespace
