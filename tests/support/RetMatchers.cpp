#include "tests/support/RetMatchers.h"

using testing::AllOf;
using testing::Matcher;
using testing::Property;

void PrintTo(const Ret& ret, std::ostream* out) {
    *out << "{return " << ret.getReturn() << ", API " << ret.getAPIReturn() << ", ioctl "
         << ret.getIOCTLReturn() << ", unsigned " << ret.getUnsignedReturn() << ", sense "
         << ret.getSenseKey() << '/' << ret.getSenseCode() << '/' << ret.getSenseCodeQualifier()
         << '}';
}

Matcher<const Ret&> HasCode(std::int32_t code) { return Property("return", &Ret::getReturn, code); }

Matcher<const Ret&> IsSuccess() { return HasCode(0); }

Matcher<const Ret&> IsRefusal(std::int32_t apiCode) {
    return AllOf(HasCode(-2), Property("API", &Ret::getAPIReturn, apiCode));
}
