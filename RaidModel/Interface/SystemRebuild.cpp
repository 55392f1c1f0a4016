#include "RaidModel/Interface/System.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "foundation/xml/SimpleXmlParser.h"

// Not by readElement(): the caller holds the root, and keeps the controllers that were complete
// when the parser threw.
void System::buildChildren(SimpleXmlParser& parser) {
    while (parser.parseNext()) {
        if (parser.tagIs(serializedName())) {
            if (parser.foundEndTag()) return;
            attributes.Append(parser.getName(), parser.getValue());
        } else if (parser.foundStartTag() && parser.tagIs(Adapter::kElementName)) {
            addChild(makeRebuilt<Adapter>(parser).release());
        }
    }
}
