#include "foundation/ApiErrorTexts.h"
#include "foundation/Ret.h"

namespace {

// The two refusals that have a text of their own.
constexpr std::uint32_t kDriverMismatch = 30, kDriverFileMissing = 31;

const char* refusalText(std::uint32_t apiCode) {
    switch (apiCode) {
        case kDriverMismatch:
            return "Specified driver(s) do not match any currently installed device.";
        case kDriverFileMissing: return "Specified driver file does not exist.";
        default: return nullptr;
    }
}

const char* familyText(std::int32_t code) {
    switch (code) {
        case Ret::kNotSupported: return "The requested action is not supported";
        case Ret::kResourceFailure: return "Unsupported Error (resource failure)";
        case Ret::kBusy: return "Unsupported Error (busy failure)";
        case Ret::kTimedOut: return "The requested action has timed out";
        case Ret::kParameterLimit: return "Unsupported Error (parameter limit failure)";
        case Ret::kGeneralFailure: return "Unsupported Error (general failure)";
        case Ret::kMoreInfo: return "Unsupported Error (more info)";
        case Ret::kUninitialized: return "Unsupported Error (uninitialized)";
        case Ret::kObjectNotFound: return "Unsupported Error (object not found)";
        case Ret::kException: return "Unsupported Error (exception thrown)";
        case Ret::kOutputOverflow: return "Unsupported Error (output overflow)";
        case Ret::kDebugOverflow: return "Unsupported Error (debug overflow)";
        case Ret::kInvalidCommand: return "Unsupported Error (invalid command/buffer)";
        case Ret::kParseError: return "Unsupported Error (parse error)";
        default: return "Unsupported Error (unknown failure)";
    }
}

}  // namespace

char* Ret::getErrorMessage(char* text) const {
    const auto write = [text](const char* fixed, const char* format = "", std::uint32_t code = 0) {
        if (fixed) {
            std::snprintf(text, kMaxErrorMessage, "%s", fixed);
        } else {
            std::snprintf(text, kMaxErrorMessage, format, code);
        }
        return text;
    };

    switch (return_) {
        case kBadParameter:
            return write(refusalText(apiReturn_), "Parameter Check failure occured (0x%x)",
                         apiReturn_);
        case kIoctlFailure: return write(nullptr, "IOCTL failure occurred (0x%x)", ioctlReturn_);
        case kApiFailure:
            return write(apiErrorText(apiReturn_), "API failure occurred (0x%x)", apiReturn_);
        default: return write(familyText(return_));
    }
}
