#pragma once

#include <array>

#include "RaidModel/Interface/RaidObject.h"
#include "RaidModel/Interface/controller/FeatureEnum.h"

/// A controller's feature flags. 0 stands for a feature that is not offered, and only the others
/// are written to the document.
class AdapterFeatures : public RaidObject {
public:
    static constexpr char kTypeName[] = "AdapterFeatures";

    AdapterFeatures();
    AdapterFeatures(const AdapterFeatures& other);
    AdapterFeatures& operator=(const AdapterFeatures&) = delete;
    ~AdapterFeatures() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;

    /// An index that is no flag reads as 0 and cannot be set.
    virtual std::int32_t getFeature(FeatureEnum flag) const;
    virtual void setFeature(FeatureEnum flag, std::int32_t value);
    virtual void setAll(std::int32_t value);

    /// Sets the flags that a "Controller" element's attributes name. The others keep their values.
    virtual void initFromXML(const XmlAttributeList_C& list);

private:
    std::array<std::int32_t, kFeatureCount> flags_{};
};
