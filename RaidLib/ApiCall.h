#pragma once

#include <new>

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

    /// What `body` answers; -3 if memory runs out in it, or -13 if it throws anything else. The
    /// body must leave nothing half done when it throws: the tree is replaced only whole.
    template <typename Body>
    Ret guard(Body body, Where where = Where::current()) const {
        try {
            return body();
        } catch (const std::bad_alloc&) {
            return outOfMemory(where);
        } catch (...) {
            return exceptionCaught(where);
        }
    }

private:
    Ret outOfMemory(Where where) const;
    Ret exceptionCaught(Where where) const;

    EnumMebraLibType type_;
};
