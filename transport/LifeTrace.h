#pragma once

#include "foundation/Diagnostics.h"

/// As a member, writes the construction and destruction lines of a request or page class.
class LifeTrace {
public:
    /// `name` must outlive the object. With a null name nothing is written.
    explicit LifeTrace(const char* name) : name_(name) {
        if (name_) diagnose(Diagnostic::Construction, "Constructing %s command\n", name_);
    }
    LifeTrace(const LifeTrace& other) : LifeTrace(other.name_) {}
    LifeTrace& operator=(const LifeTrace&) = default;
    ~LifeTrace() {
        if (name_) diagnose(Diagnostic::Destruction, "Destructing %s command\n", name_);
    }

    const char* name() const { return name_; }

private:
    const char* name_;
};
