#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Property.h"

/// A table of messages, read from a file of key=value lines.
class Properties {
public:
    /// Without a readable file, every lookup gives an empty property.
    explicit Properties(const char* path);

    /// Appends the file's entries. False if it cannot be opened.
    bool loadTableFromFile(const char* path);

    void addProperty(const char* key, const char* value);

    /// Sorts the entries `low` to `high` by key. Lookups are faster while the whole table is
    /// sorted.
    void quicksort(std::int32_t low, std::int32_t high);

    /// A copy of the entry, or an empty property, for the caller to own. Null if memory is short.
    Property* getProperty(const char* key) const;

    /// The same, among the entries `low` to `high`.
    Property* getProperty(const char* key, std::int32_t low, std::int32_t high) const;

private:
    void addLine(char* line);

    std::vector<Property> table_;
    bool loaded_ = false;
    bool sorted_ = false;
};
