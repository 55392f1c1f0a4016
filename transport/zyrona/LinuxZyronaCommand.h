#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/LDTree.h"
#include "transport/HexDump.h"
#include "transport/LifeTrace.h"
#include "transport/LinuxCommand.h"
#include "transport/zyrona/ZyronaRequest.h"

/// The base of the firmware's requests: a header and a data area, sent to the unit that a path
/// names. A request class states its own values and leaves the rest to issue():
///
///     Ret ZyrFailDrive::send() {
///         return issue(withoutData(CommandBlock::ten(Opcode::FailDrive)),
///                      {.request = {"\n\nInput buffer (ZyrFailDrive)\n", kBriefDump},
///                       .result = "Result of fail drive command = %d\n"});
///     }
class LinuxZyronaCommand : public LinuxCommand {
public:
    /// The size of most requests' data area.
    static constexpr int kUsualDataSize = 2048;
    static constexpr int kSectorSize = 512;

    /// `name` is that of the request class, for its construction and destruction lines.
    LinuxZyronaCommand(int adapterID, const _LDTree& path, int dataSize,
                       const char* name = nullptr);

    /// Sends the buffer as it stands. kApiFailure: the API return code is the firmware's status,
    /// and the sense words are set if it gave any.
    Ret sendCommand() override;
    virtual bool isCommandOK() const { return succeeded(ret); }

    /// Both start as the size of the data area.
    virtual int getInputLength() const { return inputLength_; }
    virtual int getOutputLength() const { return outputLength_; }
    void setInputLength(int length) { inputLength_ = length; }
    void setOutputLength(int length) { outputLength_ = length; }

    _LDTree getPath() const { return path_; }
    void setPath(const _LDTree& path) { path_ = path; }

    /// Zeroes header and data area.
    void setupBuffer();
    ZyronaRequest getZyronaRequest() const { return ZyronaRequest(buffer()); }
    MutableByteView getZyronaData() const { return buffer().sub(ZyronaRequest::kSize); }

    /// Adds the header's status and sense data to the outcome of the ioctl.
    void setZyronaReplyCodes();

protected:
    using Direction = ZyronaRequest::Direction;
    using Fields = ZyronaRequest::Fields;

    static constexpr std::uint16_t kDeviceTimeout = ZyronaRequest::kDeviceTimeout;

    /// How much a dump shows: the start, the header and the start of a metadata record, or all.
    static constexpr std::size_t kBriefDump = 128, kRecordDump = 732, kWholeDump = ByteView::kRest;

    /// A title and the first `size` bytes of something, or as many as it has. No title, no dump.
    struct Dump {
        const char* title = nullptr;
        std::size_t size = ZyronaRequest::kSize;
        Rows rows = Rows::Words;
    };

    /// What a request writes to standard error under the diagnostic bits. A title that holds values
    /// is written by its class, with diagnose() and diagnoseBytes() around transmit().
    struct Trace {
        Dump request = {};  ///< Of the whole buffer, before the send.
        const char* result = "Result of page retrieval = %d\n";  ///< Takes the ioctl return code.
        Dump reply = {};                                         ///< Of the data area, on success.
        bool always = false;  ///< The request dump and the result line ignore the bits.
    };

    /// A request that moves the whole data area, or `data` followed by zeros to the area's end.
    Fields reading(const CommandBlock& cdb) const;
    Fields writing(const CommandBlock& cdb, ByteView data = {}) const;
    Fields exchanging(const CommandBlock& cdb, ByteView data) const;
    static Fields withoutData(const CommandBlock& cdb);

    /// A command that the firmware passes on to a device, which gets the short time-out.
    static Fields toDevice(const CommandBlock& cdb, Direction direction, std::size_t length,
                           ByteView data = {}) {
        return {cdb, direction, length, data, kDeviceTimeout};
    }

    /// The read of one of the firmware's own pages.
    Fields readingPage(std::uint8_t page, std::uint8_t portion = 0) const;

    /// build(), then transmit().
    Ret issue(const Fields& fields, const Trace& trace);

    /// Zeroes the buffer and writes the request into it. A request that does not fit (its data or
    /// data length, its command block, its path) is refused as a whole: until the next build(),
    /// nothing is sent and the outcome is kBadParameter.
    void build(const Fields& fields);

    /// Refuses the request just as build() does, for a limit that only its class knows.
    Ret refuse();

    /// Sends what was built. May be repeated.
    Ret transmit(const Trace& trace);

    /// The data area if the last request succeeded; otherwise empty, so that every field reads 0.
    ByteView reply() const { return isCommandOK() ? getZyronaData() : ByteView(); }

private:
    bool fits(const Fields& fields, const _LDTree& path) const;

    LifeTrace baseTrace_{"LinuxZyronaCommand"};
    LifeTrace classTrace_;
    _LDTree path_;
    int inputLength_;
    int outputLength_;
    bool refused_ = false;
};
