#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

/// The answer of every operation: a return code, and whatever detail the failing layer had in hand.
/// A plain value of fourteen 32-bit words. All zero means success.
class Ret {
public:
    /// The return codes.
    enum Code : std::int32_t {
        kSuccess = 0,
        kNotSupported = -1,
        kBadParameter = -2,  ///< The API return code may say which check refused.
        kResourceFailure = -3,
        kIoctlFailure = -4,  ///< The ioctl return code is the errno.
        kApiFailure = -5,    ///< The API return code is the firmware's or the driver's status.
        kBusy = -6,
        kTimedOut = -7,
        kParameterLimit = -8,
        kGeneralFailure = -9,
        kMoreInfo = -10,
        kUninitialized = -11,
        kObjectNotFound = -12,
        kException = -13,
        kOutputOverflow = -14,
        kDebugOverflow = -15,
        kInvalidCommand = -16,
        kParseError = -100,
    };

    /// Room for the longest text of getErrorMessage() and its NUL.
    static constexpr std::size_t kMaxErrorMessage = 277;

    constexpr Ret() = default;
    constexpr explicit Ret(std::int32_t code) : return_(code) {}

    bool operator==(const Ret&) const = default;

    void clear() { *this = Ret(); }

    std::int32_t getReturn() const { return return_; }
    std::int32_t getAPIReturn() const { return apiReturn_; }
    std::int32_t getIOCTLReturn() const { return ioctlReturn_; }
    std::uint32_t getRetryNumber() const { return retryNumber_; }
    std::uint32_t getUnsignedReturn() const { return unsignedReturn_; }
    std::int32_t getSignedReturn() const { return signedReturn_; }
    std::uint32_t getIOCStatus() const { return iocStatus_; }
    std::uint32_t getIOCLogInfo() const { return iocLogInfo_; }
    std::uint32_t getSCSIState() const { return scsiState_; }
    std::uint32_t getSCSIStatus() const { return scsiStatus_; }
    std::uint32_t getSenseDataError() const { return senseDataError_; }
    std::uint32_t getSenseKey() const { return senseKey_; }
    std::uint32_t getSenseCode() const { return senseCode_; }
    std::uint32_t getSenseCodeQualifier() const { return senseCodeQualifier_; }

    // Each setter leaves the words that it does not name as they are.
    void setReturn(std::int32_t code) { return_ = code; }
    void setAPIReturn(std::int32_t code) { apiReturn_ = code; }
    void setIOCTLReturn(std::int32_t code) { ioctlReturn_ = code; }
    void setUnsignedReturn(std::uint32_t value) { unsignedReturn_ = value; }
    void setSenseDataError(std::uint32_t value) { senseDataError_ = value; }
    void setSenseKey(std::uint32_t value) { senseKey_ = value; }
    void setSenseCode(std::uint32_t value) { senseCode_ = value; }
    void setSenseCodeQualifier(std::uint32_t value) { senseCodeQualifier_ = value; }

    void setException() { return_ = kException; }
    void setResource() { return_ = kResourceFailure; }
    void setObjectNotFound() { return_ = kObjectNotFound; }
    void setBadParam(std::int32_t value) {
        return_ = kBadParameter;
        signedReturn_ = value;
    }

    /// Writes the English text of this result into `text`, which must hold kMaxErrorMessage bytes,
    /// and returns `text`.
    char* getErrorMessage(char* text) const;

    /// Lists the words on `stream`, all but the IOC and SCSI ones.
    void debug(FILE* stream) const;

private:
    std::int32_t return_ = kSuccess;
    std::int32_t apiReturn_ = 0;
    std::int32_t ioctlReturn_ = 0;
    std::uint32_t retryNumber_ = 0;
    std::uint32_t unsignedReturn_ = 0;
    std::int32_t signedReturn_ = 0;
    std::uint32_t iocStatus_ = 0;
    std::uint32_t iocLogInfo_ = 0;
    std::uint32_t scsiState_ = 0;
    std::uint32_t scsiStatus_ = 0;
    std::uint32_t senseDataError_ = 0;
    std::uint32_t senseKey_ = 0;
    std::uint32_t senseCode_ = 0;
    std::uint32_t senseCodeQualifier_ = 0;
};

static_assert(sizeof(Ret) == 56);

inline bool succeeded(const Ret& ret) { return ret.getReturn() == Ret::kSuccess; }
inline bool failed(const Ret& ret) { return !succeeded(ret); }

/// The answer of an operation that the addressed object cannot perform.
constexpr Ret notSupported() { return Ret(Ret::kNotSupported); }

/// The answer to a request that a check refused.
constexpr Ret badParameter() { return Ret(Ret::kBadParameter); }
