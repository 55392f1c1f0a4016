/*
 * Moves one position through the text and writes a NUL over the byte that ends a tag, name or
 * value, so that pointers into the text serve as strings. parseNext() picks the way on from the
 * last item: after an attribute it stays inside the tag, otherwise it looks for the next '<'. The
 * read functions then set the flags and pointers of the new item. tag_ outlives its item, so that
 * further attributes and "/>" can still name their element.
 */
#include "foundation/xml/SimpleXmlParser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/NumberText.h"

bool SimpleXmlParser::parseNext() {
    name_ = value_ = nullptr;
    // A start tag without attributes has already passed its '>', so kAttribute alone means that
    // the tag is still open.
    const bool insideTag = (std::exchange(flags_, 0) & kAttribute) != 0;
    if (saved_ != '\0') *position_ = std::exchange(saved_, '\0');

    const bool found = insideTag ? readInsideTag() : readTag();
    // A start tag cut off by the end of the text may have set kStartTag already.
    if (!found) flags_ = 0;
    return found;
}

bool SimpleXmlParser::readTag() {
    if (!skipTo('<')) return false;
    termInc();
    if (!ok()) return false;
    return is('/') ? readEndTag() : readStartTag();
}

bool SimpleXmlParser::readStartTag() {
    tag_ = readName(">/");
    if (!tag_) return false;
    flags_ |= kStartTag;

    if (!endNameAtWhiteSpace()) return true;
    if (isnot('>')) return readInsideTag();
    termInc();
    return true;
}

bool SimpleXmlParser::readEndTag() {
    inc();
    if (!ok()) return false;
    tag_ = readName(">");
    if (!tag_) return false;
    flags_ |= kEndTag;

    // Has to be read before termInc() overwrites it. In "</a >" the name ends at the space, so the
    // '>' is still to be found.
    const bool closed = is('>');
    termInc();
    if (!closed && skipTo('>')) inc();
    return true;
}

bool SimpleXmlParser::readInsideTag() {
    if (!skipWhiteSpace()) return false;
    if (is('/')) return readEmptyElementClose();
    if (isnot('>')) return readAttribute();
    // The '>' is no item of its own, so reading goes on to the next tag.
    termInc();
    return readTag();
}

bool SimpleXmlParser::readEmptyElementClose() {
    // Taken before the "/" is passed: "<a/ >" throws with offset 2.
    const std::uint32_t offset = ptr() - buf();
    termInc();
    if (!ok() || isnot('>')) {
        tag_ = nullptr;
        if (ok()) throw SimpleXmlException('/', offset);
        return false;
    }
    inc();
    flags_ |= kEmptyTag | kEndTag;
    return true;
}

bool SimpleXmlParser::readAttribute() {
    name_ = readName("=/>");
    if (!name_) return false;
    flags_ |= kAttribute;

    if (!endNameAtWhiteSpace()) return true;
    if (is('=')) {
        termInc();
        readValue();
    } else {
        // The name ends at a byte that is still to be read, such as the '>' in "<a b>", so that
        // byte is saved for the next parseNext() to put back.
        popTerm();
    }
    return true;
}

void SimpleXmlParser::readValue() {
    if (!skipWhiteSpace()) return;
    const char quote = ch();
    if (quote != '"' && quote != '\'') throw SimpleXmlException(quote, ptr() - buf());
    inc();

    const char* const value = ptr();
    // Without a closing quote the position is at the end of the text and value_ stays null.
    if (!skipTo(quote)) return;
    termInc();
    value_ = value;
}

// Stops at white space or one of `stops`. A name that runs into the end of the text has no byte
// left for its NUL, and so is no name.
const char* SimpleXmlParser::readName(std::string_view stops) {
    const char* const name = ptr();
    while (ok() && !whiteSpace() && stops.find(ch()) == std::string_view::npos) inc();
    return ok() ? name : nullptr;
}

bool SimpleXmlParser::endNameAtWhiteSpace() {
    if (!whiteSpace()) return true;
    termInc();
    return skipWhiteSpace();
}

bool SimpleXmlParser::skipTo(char stop) {
    position_ = std::find(position_, end_, stop);
    return ok();
}

bool SimpleXmlParser::skipWhiteSpace() {
    while (ok() && whiteSpace()) inc();
    return ok();
}

void SimpleXmlParser::popTerm() { saved_ = std::exchange(*position_, '\0'); }

bool SimpleXmlParser::tagIs(const char* text) const { return tag_ && std::strcmp(tag_, text) == 0; }

bool SimpleXmlParser::nameIs(const char* text) const {
    return name_ && std::strcmp(name_, text) == 0;
}

int SimpleXmlParser::base() const {
    // "0x1F" reads as 31, while "010" is decimal 10, not octal.
    return std::string_view(digits()).starts_with("0x") ? kHexadecimalBase : kDecimalBase;
}

std::uint32_t SimpleXmlParser::getULONG() const { return parseUInt32(digits(), base()); }
std::int32_t SimpleXmlParser::getLONG() const { return parseInt32(digits(), base()); }

std::uint64_t SimpleXmlParser::getULONGLONG() const {
    return std::strtoull(digits(), nullptr, base());
}

std::int64_t SimpleXmlParser::getLONGLONG() const {
    return std::strtoll(digits(), nullptr, base());
}

double SimpleXmlParser::getDOUBLE() const { return std::strtod(digits(), nullptr); }
