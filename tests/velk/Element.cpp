/*
 * Turns the library's XML into a tree of elements and lets tests search it and match attributes.
 * Element::parse() builds the tree, all() walks it, and only() and valuesOf() rest on all().
 * Searches and the matcher from Has() share differences(), so a list of wanted attributes means
 * the same in both.
 */
#include "tests/velk/Element.h"

#include <iomanip>
#include <sstream>

#include "foundation/xml/SimpleXmlParser.h"

namespace {

/// The attributes that are not as wanted, with the values they have.
std::string differences(const Element& element, std::string_view wanted) {
    std::istringstream list{std::string(wanted)};
    std::string found, name, value;
    // Reads up to the equals sign, then a value that is either quoted or ends at the next blank.
    // In "state=4 model='A B '" the second value keeps its blanks.
    while (std::getline(list >> std::ws, name, '=') && list >> std::quoted(value, '\'')) {
        if (element[name] != value) found += " " + name + "='" + element[name] + "'";
    }
    // The loop also ends on text it cannot read. Without this check the rest of the list would go
    // unchecked.
    if (!list.eof()) ADD_FAILURE() << "cannot read the attributes " << wanted;
    return found;
}

MATCHER_P(HasAttributes, wanted, (negation ? "lacks one of " : "has ") + wanted) {
    const std::string found = differences(arg, wanted);
    if (!found.empty()) *result_listener << "which has" << found;
    return found.empty();
}

}  // namespace

Element Element::parse(std::string text) {
    Element top;
    std::vector<Element*> open{&top};
    SimpleXmlParser parser(text.data(), text.size());
    while (parser.parseNext()) {
        if (parser.foundStartTag()) {
            // Only the innermost open element gains children, so a vector that moves its contents
            // when it grows holds none of the elements pointed to in open.
            open.push_back(&open.back()->children.emplace_back());
            open.back()->tag = parser.getTag();
        }
        // Must stand between the other two: a value belongs to the element just opened, and an end
        // tag in the same step would close it.
        if (parser.getValue()) open.back()->attributes[parser.getName()] = parser.getValue();
        if (parser.foundEndTag() && open.size() > 1) open.pop_back();
    }
    EXPECT_EQ(open.size(), 1u) << "an element is not closed";
    EXPECT_EQ(top.children.size(), 1u) << "a document has one root";
    return top.children.empty() ? top : top.children.front();
}

std::string Element::operator[](const std::string& name) const {
    return attributes.contains(name) ? attributes.at(name) : "(absent)";
}

std::vector<Element> Element::all(std::string_view wantedTag, std::string_view wanted) const {
    std::vector<Element> found;
    for (const Element& child : children) {
        // Taken before its own descendants, which keeps the document order.
        if (child.tag == wantedTag && differences(child, wanted).empty()) found.push_back(child);
        std::ranges::move(child.all(wantedTag, wanted), std::back_inserter(found));
    }
    return found;
}

Element Element::only(std::string_view wantedTag, std::string_view wanted) const {
    const std::vector<Element> found = all(wantedTag, wanted);
    EXPECT_EQ(found.size(), 1u) << "elements <" << wantedTag << " " << wanted << ">";
    // EXPECT_EQ does not end the test, so an empty element is returned instead of reading the
    // front of an empty vector.
    return found.empty() ? Element() : found.front();
}

std::vector<std::string> Element::valuesOf(std::string_view wantedTag,
                                           const std::string& name) const {
    std::vector<std::string> values;
    for (const Element& element : all(wantedTag)) values.push_back(element[name]);
    return values;
}

void PrintTo(const Element& element, std::ostream* out) {
    *out << "<" << element.tag;
    for (const char* name : {"controllerID", "logicalDriveID", "channelID", "deviceID"}) {
        if (element.attributes.contains(name)) *out << " " << name << "=" << element[name];
    }
    *out << " ...>";
}

testing::Matcher<const Element&> Has(std::string_view wanted) {
    // The matcher keeps its own copy of the text, since it can outlive what the view points to.
    return HasAttributes(std::string(wanted));
}
