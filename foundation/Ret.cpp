#include "foundation/Ret.h"

void Ret::debug(FILE* stream) const {
    std::fprintf(stream,
                 " -------------------------------------------------------------\n"
                 "(DEBUG) Return structure details:\n"
                 "   GetReturnCode()=0x%x\n"
                 "   GetAPIReturnCode()=0x%x\n"
                 "   GetIOCTLReturnCode()=0x%x\n"
                 "   GetRetryNumber()=Ox%x\n"
                 "   GetUnsignedReturnValue()=0x%x\n"
                 "   GetSignedReturnValue()=0x%x\n"
                 "   getSenseDataError()=0x%x\n"
                 "   getSenseKey()=0x%x\n"
                 "   getSenseCode()=0x%x\n"
                 "   getSenseCodeQualifier()=0x%x\n"
                 " --------------------------------------------------------------\n",
                 return_, apiReturn_, ioctlReturn_, retryNumber_, unsignedReturn_, signedReturn_,
                 senseDataError_, senseKey_, senseCode_, senseCodeQualifier_);
}
