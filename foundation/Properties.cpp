#include "foundation/Properties.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "foundation/Unset.h"

namespace {

// A longer line is taken for several.
constexpr int kMaxLine = 254;

std::string_view keyOf(const Property& property) { return property.getKey(); }

// Those of the entries low to high that exist.
template <typename Table>
auto entriesOf(Table& table, std::int32_t low, std::int32_t high) {
    const std::size_t end =
        high < 0 ? 0 : std::min(static_cast<std::size_t>(high) + 1, table.size());
    return std::span(table).first(end).subspan(std::min<std::size_t>(std::max(low, 0), end));
}

}  // namespace

Properties::Properties(const char* path) {
    if (loadTableFromFile(path)) quicksort(0, MAX_LONG);
}

bool Properties::loadTableFromFile(const char* path) {
    FILE* file = path ? std::fopen(path, "re") : nullptr;
    if (!file) return false;
    for (char line[kMaxLine + 1]; std::fgets(line, sizeof line, file);) addLine(line);
    std::fclose(file);
    loaded_ = true;
    return true;
}

void Properties::addLine(char* line) {
    const char* equals = std::strchr(line, '=');
    if (!equals) return;
    char* key = line + std::strspn(line, "\t");
    key[std::strcspn(key, " \t=")] = '\0';
    addProperty(key, equals + 1);
}

void Properties::addProperty(const char* key, const char* value) {
    table_.emplace_back(key, value);
    sorted_ = false;
}

void Properties::quicksort(std::int32_t low, std::int32_t high) {
    std::ranges::sort(entriesOf(table_, low, high), {}, keyOf);
    sorted_ = std::ranges::is_sorted(table_, {}, keyOf);
}

Property* Properties::getProperty(const char* key) const { return getProperty(key, 0, MAX_LONG); }

Property* Properties::getProperty(const char* key, std::int32_t low, std::int32_t high) const {
    if (!loaded_ || !key) return Property().clone();
    const std::string_view wanted = key;
    const auto entries = entriesOf(table_, low, high);
    const auto found = sorted_ ? std::ranges::lower_bound(entries, wanted, {}, keyOf)
                               : std::ranges::find(entries, wanted, keyOf);
    return found != entries.end() && keyOf(*found) == wanted ? found->clone() : Property().clone();
}
