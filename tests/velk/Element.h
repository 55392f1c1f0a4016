#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

/// An element of one of the library's documents, with all below it.
///
/// Attributes are asked for as in "state=4 vendor='KAVREL  '": quotes are for values with blanks.
struct Element {
    /// The document's root. Entities stay as they are.
    static Element parse(std::string text);

    /// An attribute's value, or "(absent)".
    std::string operator[](const std::string& name) const;

    /// The elements below this one that have the tag and the attributes, in document order.
    std::vector<Element> all(std::string_view wantedTag, std::string_view wanted = "") const;
    /// The one such element. Where there is none, or several, the test fails.
    Element only(std::string_view wantedTag, std::string_view wanted = "") const;
    /// One attribute of each element below that has the tag.
    std::vector<std::string> valuesOf(std::string_view wantedTag, const std::string& name) const;

    std::string tag;
    std::map<std::string, std::string> attributes;
    std::vector<Element> children;
};

void PrintTo(const Element& element, std::ostream* out);

/// An element with these attributes, whatever others it has.
testing::Matcher<const Element&> Has(std::string_view wanted);
