// MebraLibPlugin: a controller's logs and configuration image.

#include "RaidLib/MebraLibMethods.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "foundation/HandedTexts.h"

namespace {

constexpr std::uint32_t kOneTextCapacity = 0x200200, kTwoTextsCapacity = 0x300200;

/// A buffer for one text of a log, on its way to the caller.
class LogBuffer {
public:
    /// The text is wanted only if neither pointer is null. Takes the caller's old text back at
    /// once, before the new one is made (see GivenBackText).
    LogBuffer(char** textOut, unsigned long* sizeOut, std::uint32_t capacity)
        : textOut_(textOut),
          sizeOut_(sizeOut),
          old_(isWanted() ? *textOut : nullptr, "MebraLib::getControllerLog()"),
          size_(capacity) {}

    /// Makes the text, noted as one that the caller will hold. False when the text is wanted and
    /// there is no memory for it or its note.
    bool allocate() {
        if (!isWanted()) return true;
        text_.reset(new (std::nothrow) char[size_]);
        if (!text_) return false;
        text_[0] = '\0';
        admitted_ = HandedTexts::admit(text_.get());
        return admitted_;
    }

    char* text() const { return text_.get(); }
    unsigned long& size() { return size_; }

    /// Replaces the caller's buffer by this one or, if the controller failed, by null.
    void handOver(const Ret& outcome) {
        if (!isWanted()) return;
        *textOut_ = succeeded(outcome) ? text_.release() : nullptr;
        *sizeOut_ = succeeded(outcome) ? size_ : 0;
        old_.release();
    }

    ~LogBuffer() {
        if (text_ && admitted_) HandedTexts::forget(text_.get());
    }

private:
    bool isWanted() const { return textOut_ && sizeOut_; }

    char** textOut_;
    unsigned long* sizeOut_;
    GivenBackText old_;
    std::unique_ptr<char[]> text_;
    unsigned long size_;
    bool admitted_ = false;
};

}  // namespace

Ret MebraLibPlugin::getControllerConfiguration(const Addr& addrIN, Buffer& imageOUT) {
    return forwardTo<Adapter>("MebraLib::getControllerConfiguration()", addrIN,
                              [&](Adapter& adapter) { return adapter.getConfiguration(imageOUT); });
}

Ret MebraLibPlugin::clearControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN) {
    return forwardTo<Adapter>("MebraLib::clearControllerLog()", addrIN,
                              [&](Adapter& adapter) { return adapter.clearControllerLog(logIN); });
}

Ret MebraLibPlugin::setControllerConfiguration(const Addr& addrIN, EnumConfigurationSource,
                                               const Buffer& imageIN) {
    return forwardTo<Adapter>("MebraLib::setControllerConfiguration()", addrIN,
                              [&](Adapter& adapter) { return adapter.setConfiguration(imageIN); });
}

Ret MebraLibPlugin::getControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN, char* bufferOUT,
                                     unsigned long& sizeINOUT) {
    return forwardTo<Adapter>("MebraLib::getControllerLog(char *)", addrIN, [&](Adapter& adapter) {
        return adapter.getControllerLog(logIN, bufferOUT, sizeINOUT);
    });
}

Ret MebraLibPlugin::getControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN, char* xmlOUT,
                                     unsigned long& xmlSizeINOUT, char* csvOUT,
                                     unsigned long& csvSizeINOUT) {
    return forwardTo<Adapter>("MebraLib::getControllerLog(char *)", addrIN, [&](Adapter& adapter) {
        return adapter.getControllerLog(logIN, xmlOUT, xmlSizeINOUT, csvOUT, csvSizeINOUT);
    });
}

Ret MebraLibPlugin::getControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN,
                                     char** pBufferOUT, unsigned long* buffSizeOUT) {
    const ApiCall call(getMebraLibType());
    const auto readLog = [&](Adapter& adapter) {
        LogBuffer log(pBufferOUT, buffSizeOUT, kOneTextCapacity);
        if (!log.allocate()) return call.noResource("pBuffer = new char[buffSize]");
        const Ret ret = adapter.getControllerLog(logIN, log.text(), log.size());
        log.handOver(ret);
        return ret;
    };
    return withObject("MebraLib::getControllerLog(char **)", addrIN, [&](RaidObject& object) {
        if (!pBufferOUT) return call.badParameter("pBufferOUT==NULL");
        if (!buffSizeOUT) return call.badParameter("buffSizeOUT==NULL");
        return callAs<Adapter>(object, readLog);
    });
}

Ret MebraLibPlugin::getControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN, char** pXmlOUT,
                                     unsigned long* xmlSizeOUT, char** pCsvOUT,
                                     unsigned long* csvSizeOUT) {
    const ApiCall call(getMebraLibType());
    const auto readLog = [&](Adapter& adapter) {
        LogBuffer xml(pXmlOUT, xmlSizeOUT, kTwoTextsCapacity);
        LogBuffer csv(pCsvOUT, csvSizeOUT, kTwoTextsCapacity);
        if (!xml.allocate()) return call.noResource("pXMLBuffer = new char[buffSize]");
        if (!csv.allocate()) return call.noResource("pCSVBuffer = new char[buffSize]");
        const Ret ret =
            adapter.getControllerLog(logIN, xml.text(), xml.size(), csv.text(), csv.size());
        xml.handOver(ret);
        csv.handOver(ret);
        return ret;
    };
    return forwardTo<Adapter>("MebraLib::getControllerLog(char **, ULONG*, char**, ULONG *)",
                              addrIN, readLog);
}
