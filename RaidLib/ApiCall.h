#pragma once

#include "foundation/Addr.h"
#include "foundation/Enums.h"
#include "foundation/Ret.h"

/// How one operation of the API fails: each function writes an error entry that names the caller's
/// file and line, and gives the answer that goes with it.
class ApiCall {
public:
    /// As std::source_location, which the fuzzers' compiler lacks.
    struct Where {
        const char* file;
        int line;
        static Where current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
            return {file, line};
        }
    };

    explicit ApiCall(EnumMebraLibType type) : type_(type) {}

    Ret badParameter(const char* what, Where where = Where::current()) const;
    Ret noTree(Where where = Where::current()) const;
    Ret notFound(const Addr& addr, Where where = Where::current()) const;
    Ret noResource(const char* what, Where where = Where::current()) const;

    /// What `body` answers, or -13 if it throws.
    template <typename Body>
    Ret guard(Body body, Where where = Where::current()) const {
        try {
            return body();
        } catch (...) {
            return exceptionCaught(where);
        }
    }

private:
    Ret exceptionCaught(Where where) const;

    EnumMebraLibType type_;
};
