#pragma once

#include <cstdint>
#include <optional>

#include "RaidModel/Interface/RaidObject.h"
#include "RaidModel/Interface/enclosure/safte/KavrelFruInfo.h"

class Enclosure;

/// One element of a SAF-TE enclosure. Make items with `new`: every public constructor, here and in
/// the subclasses, ends by handing the item to its enclosure as the last child.
class EnclosureItem : public RaidObject {
public:
    static constexpr char kTypeName[] = "EnclosureItem";

    enum class ITEM_TYPE : std::int32_t { Slot = 1, PowerSupply = 2, Fan = 3, TempSensor = 4 };

    /// `itemNumber` counts the items of one kind; the item ID counts all the enclosure's children.
    EnclosureItem(Enclosure* enclosure, ITEM_TYPE type, std::uint32_t itemNumber);
    ~EnclosureItem() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    /// Takes the type, the number and the FRU texts from `attributes`.
    virtual void build();

    ITEM_TYPE getItemType() const { return type_; }
    std::uint32_t getItemNum() const { return number_; }

protected:
    /// Leaves the item outside the tree. The subclass calls join() once it is complete, so that the
    /// enclosure files it under its own class.
    EnclosureItem(ITEM_TYPE type, std::uint32_t itemNumber);
    void join(Enclosure* enclosure);

    /// Collects the attributes of the item's element and takes those of this class.
    void readItem(SimpleXmlParser& parser);

private:
    ITEM_TYPE type_;
    std::uint32_t number_;
    std::optional<KavrelFruInfo> fru_;
};
