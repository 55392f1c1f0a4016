#pragma once

#include <string>

#include "foundation/xml/SimpleXmlParser.h"
#include "tests/RaidModel/PlainSystem.h"

/// A tree rebuilt from a document, together with the text that it points into.
struct Rebuilt {
    explicit Rebuilt(std::string document) : text(std::move(document)) {
        SimpleXmlParser parser(text.data(), text.size());
        root.buildChildren(parser);
    }

    Adapter& adapter() const { return *root.getAdapter(0); }

    std::string text;
    PlainSystem root;
};
