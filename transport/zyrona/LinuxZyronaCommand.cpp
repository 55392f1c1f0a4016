#include "transport/zyrona/LinuxZyronaCommand.h"

#include <cstdio>

#include "transport/zyrona/FixedSense.h"

namespace {

constexpr std::uint32_t kRequestCode = 0xAAAA;

}  // namespace

LinuxZyronaCommand::LinuxZyronaCommand(int adapterID, const _LDTree& path, int dataSize,
                                       const char* name)
    : LinuxCommand(adapterID, kRequestCode, lengthFor(ZyronaRequest::kSize, dataSize)),
      classTrace_(name),
      path_(path),
      inputLength_(dataSize),
      outputLength_(dataSize) {}

void LinuxZyronaCommand::setupBuffer() {
    buffer().fill(0);
    refused_ = false;
}

Ret LinuxZyronaCommand::sendCommand() {
    if (refused_) return ret;
    LinuxCommand::sendCommand();
    setZyronaReplyCodes();
    return ret;
}

void LinuxZyronaCommand::setZyronaReplyCodes() {
    const ZyronaRequest header = getZyronaRequest();
    const std::uint16_t status = header.getRQ_Status();
    ret.setAPIReturn(status);
    if (status != ZyronaRequest::kGood && status != ZyronaRequest::kAlsoGood) {
        ret.setReturn(Ret::kApiFailure);
    } else if (ret.getIOCTLReturn() != 0) {
        ret.setReturn(Ret::kIoctlFailure);
    }

    const FixedSense sense(header.getRQ_SenseData());
    const bool hasSense =
        status == ZyronaRequest::kCheckCondition || status == ZyronaRequest::kGeneratedSense;
    if (!hasSense || sense.key() == 0) return;
    ret.setSenseDataError(sense.responseCode());
    ret.setSenseKey(sense.key());
    ret.setSenseCode(sense.asc());
    ret.setSenseCodeQualifier(sense.ascq());
}

ZyronaRequest::Fields LinuxZyronaCommand::reading(const CommandBlock& cdb) const {
    return {cdb, Direction::In, static_cast<std::size_t>(getInputLength())};
}

ZyronaRequest::Fields LinuxZyronaCommand::writing(const CommandBlock& cdb, ByteView data) const {
    return {cdb, Direction::Out, static_cast<std::size_t>(getOutputLength()), data};
}

ZyronaRequest::Fields LinuxZyronaCommand::exchanging(const CommandBlock& cdb, ByteView data) const {
    return {cdb, Direction::Both, static_cast<std::size_t>(getOutputLength()), data};
}

ZyronaRequest::Fields LinuxZyronaCommand::withoutData(const CommandBlock& cdb) {
    return {.cdb = cdb, .direction = Direction::Out, .bufferCount = 0};
}

ZyronaRequest::Fields LinuxZyronaCommand::readingPage(std::uint8_t page,
                                                      std::uint8_t portion) const {
    return reading(CommandBlock::ten(Opcode::ModeSense10)
                       .page(page)
                       .subpage(portion)
                       .transferLength(getInputLength()));
}

Ret LinuxZyronaCommand::issue(const Fields& fields, const Trace& trace) {
    build(fields);
    return transmit(trace);
}

void LinuxZyronaCommand::build(const Fields& fields) {
    setupBuffer();
    if (buffer().empty()) return;  // the send will report that

    const _LDTree& path = fields.path ? *fields.path : path_;
    if (!fits(fields, path)) {
        refuse();
        return;
    }

    // Not getZyronaData().data(), which is null for an empty area. IoctlBuffer makes it fit.
    const auto dataAddress =
        reinterpret_cast<std::uintptr_t>(buffer().data()) + ZyronaRequest::kSize;
    getZyronaRequest().fill(fields, path, static_cast<std::uint32_t>(dataAddress));
    getZyronaData().setBytes(0, fields.data);
}

bool LinuxZyronaCommand::fits(const Fields& fields, const _LDTree& path) const {
    const std::size_t room = getZyronaData().size();
    return fields.dataLength <= room && fields.data.size() <= room && !fields.cdb.bytes().empty() &&
           path.isValid();
}

Ret LinuxZyronaCommand::refuse() {
    setupBuffer();  // nothing of an earlier reply must pass for this request's
    refused_ = true;
    return ret = badParameter();
}

Ret LinuxZyronaCommand::transmit(const Trace& trace) {
    if (refused_) return ret;

    const auto show = [](const Dump& dump, ByteView bytes) {
        if (!dump.title) return;
        std::fputs(dump.title, stderr);
        hexDump(stderr, bytes.sub(0, dump.size), dump.rows);
    };
    if (trace.always || isOn(Diagnostic::Requests)) show(trace.request, buffer());
    ret = sendCommand();
    if (trace.always || isOn(Diagnostic::Transport)) {
        std::fprintf(stderr, trace.result, ret.getIOCTLReturn());
    }
    if (isOn(Diagnostic::Replies) && isCommandOK()) show(trace.reply, reply());
    return ret;
}
