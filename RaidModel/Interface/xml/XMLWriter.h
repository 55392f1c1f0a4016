#pragma once

#include <string>
#include <string_view>

#include "RaidModel/Interface/xml/Writer.h"
#include "foundation/HandedTexts.h"

class Addr2;

/// Writes XML text into a growing buffer.
///
/// When memory runs out, the writer drops the rest and remembers it. Nobody may use the text unless
/// isComplete(); str() and handOver() see to that.
class XMLWriter : public Writer {
public:
    XMLWriter() = default;
    /// Takes over the array that `*text` holds, if any, and keeps `*text` pointing at the current
    /// buffer. The buffer goes with the writer: copy the text first, and never free it. The first
    /// output gives the array taken over back (see HandedTexts); if it finds no memory, `*text` is
    /// null. Without output, the array stays in `*text`.
    explicit XMLWriter(char** text)
        : takenOver_(*text, "the text in the pointer of a call"), published_(text) {}
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;
    ~XMLWriter() override { delete[] buffer_; }

    void writeChar(const char* name, char value) override;
    void writeUChar(const char* name, unsigned char value) override { writeChar(name, value); }
    void writeLong(const char* name, std::int32_t value) override { writeI64(name, value); }
    void writeULong(const char* name, std::uint32_t value) override { writeU64(name, value); }
    void writeShort(const char* name, std::int16_t value) override { writeI64(name, value); }
    void writeUShort(const char* name, std::uint16_t value) override { writeU64(name, value); }
    void writeInt(const char* name, std::int32_t value) override { writeI64(name, value); }
    void writeUInt(const char* name, std::uint32_t value) override { writeU64(name, value); }
    void writeUIntHex(const char* name, std::uint32_t value) override;
    void writeFloat(const char* name, float value) override { writeDouble(name, value); }
    void writeDouble(const char* name, double value) override;
    void writeU64(const char* name, std::uint64_t value) override;
    void writeI64(const char* name, std::int64_t value) override;
    void writeBlockT(const char* name, std::uint64_t value) override { writeU64(name, value); }
    void writeBool(const char* name, bool value) override;
    /// Escapes markup, and writes "DELIM" for each control character.
    void writeString(const char* name, const char* value) override;
    void writeASCIIString(const char* name, char* value) override;

    void writeObject(const RaidObject* object) override;
    void writeObject(const RaidObject& object) override { writeObject(&object); }
    void writeObject(const Addr* addr) override;
    void writeObject(const Addr& addr) override { writeObject(&addr); }
    void writeAddr(const Addr* addr) override { writeIDs(*addr, IDs::SetOnly); }
    void writeAddrDefinedIDsOnly(const Addr& addr) override { writeAddr(&addr); }
    void writeAddr(const Addr& addr) override { writeAddr(&addr); }
    void writeTree(const RaidObject* root) override;
    void writeTree(const RaidObject& root) override { writeTree(&root); }
    void writeRawString(const char* text) override;
    void writeBinary(const char* name, const char* bytes, std::uint32_t count) override;
    void addTag(const char* text) override { append(text); }

    // The "All" forms write unset IDs too, and the "2" forms the library type first.
    virtual void writeObject(const Addr2* addr);
    virtual void writeObject(const Addr2& addr) { writeObject(&addr); }
    virtual void writeAddrAll(const Addr* addr) { writeIDs(*addr, IDs::All); }
    virtual void writeAddrAll(const Addr& addr) { writeAddrAll(&addr); }
    virtual void writeAddr2(const Addr2* addr);
    virtual void writeAddr2(const Addr2& addr) { writeAddr2(&addr); }
    virtual void writeAddr2All(const Addr2* addr);
    virtual void writeAddr2All(const Addr2& addr) { writeAddr2All(&addr); }

    /// The buffer's size in bytes, and the text's length.
    virtual std::uint32_t getBuffSize() const { return capacity_; }
    virtual std::uint32_t getStrSize() const { return length_; }

    bool isComplete() const { return complete_; }

    /// A copy of the text; empty unless it is complete.
    std::string str() const;

    /// The same as handOverText() with the text, when it is complete. Answers
    /// false and leaves `*target` alone when the text is not complete or cannot be copied.
    /// `target` must not be the pointer that the writer keeps pointing at its own buffer.
    [[nodiscard]] bool handOver(char** target) const;

private:
    enum class IDs { SetOnly, All };

    void writeIDs(const Addr& addr, IDs which);
    void writeAttribute(const char* name, std::string_view value);
    void openAttribute(const char* name);
    void appendIndent(std::uint32_t limit);
    void append(std::string_view text);
    void append(char character) { append({&character, 1}); }
    bool grow(std::uint64_t needed);
    void releaseTakenOver();
    static char GetHexDigit(char byte, bool high);

    char* buffer_ = nullptr;
    GivenBackText takenOver_{nullptr, ""};  ///< A caller's text, given back by the first output.
    char** published_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t length_ = 0;
    std::uint32_t indent_ = 0;
    bool complete_ = true;
};

/// Stores a new array with `text`, of at least `minSize` bytes, in `*target`, notes it as handed
/// out, and gives back the array that was there (HandedTexts::release). Answers false and leaves
/// `*target` alone when there is no memory.
[[nodiscard]] bool handOverText(std::string_view text, char** target, std::size_t minSize = 0);
