#include "transport/HexDump.h"

namespace {

constexpr std::size_t kWordRow = 4, kByteRow = 8;

void dumpWords(std::FILE* stream, ByteView bytes, bool withText) {
    for (std::size_t offset = 0; offset < bytes.size(); offset += kWordRow) {
        const ByteView row = bytes.sub(offset);
        std::fprintf(stream, "%2zx: %08x", offset, row.le32(0));
        if (withText) {
            std::fprintf(stream, " : %c%c%c%c", row.u8(3), row.u8(2), row.u8(1), row.u8(0));
        }
        std::fputc('\n', stream);
    }
}

void dumpBytes(std::FILE* stream, ByteView bytes, bool reversed) {
    for (std::size_t offset = 0; offset < bytes.size(); offset += kByteRow) {
        const ByteView row = bytes.sub(offset, kByteRow);
        std::fprintf(stream, "%2zx: ", offset);
        for (std::size_t i = 0; i < row.size(); ++i) {
            std::fprintf(stream, " %02x", row.u8(reversed ? row.size() - 1 - i : i));
        }
        std::fputc('\n', stream);
    }
}

}  // namespace

void hexDump(std::FILE* stream, ByteView bytes, Rows rows) {
    if (rows == Rows::Words || rows == Rows::WordsAndText) {
        dumpWords(stream, bytes, rows == Rows::WordsAndText);
    } else {
        dumpBytes(stream, bytes, rows == Rows::BytesReversed);
    }
}

void diagnoseBytes(Diagnostic bits, const char* title, ByteView bytes, Rows rows) {
    if (!isOn(bits)) return;
    std::fputs(title, stderr);
    hexDump(stderr, bytes, rows);
}
