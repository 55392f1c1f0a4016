#pragma once

#include <cstdint>

#include "RaidModel/Interface/enclosure/safte/EnclosureItem.h"

/// A temperature sensor of a SAF-TE enclosure.
class SafteTempSensor : public EnclosureItem {
public:
    static constexpr char kTypeName[] = "SafteTempSensor";
    static constexpr char kElementName[] = "TempSensor";

    SafteTempSensor(Enclosure* enclosure, std::int32_t temperature, bool outOfRange,
                    std::uint32_t itemNumber);
    SafteTempSensor(Enclosure* enclosure, std::uint32_t itemNumber, SimpleXmlParser& parser);
    ~SafteTempSensor() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || EnclosureItem::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kElementName; }
    void writeTo(Writer* writer) const override;
    using EnclosureItem::build;
    virtual void build(SimpleXmlParser& parser);

    /// In degrees Celsius or Fahrenheit, as the enclosure's configuration says.
    std::int32_t getTemperature() const { return temperature_; }
    bool getOutOfRange() const { return outOfRange_; }

    /// Takes the temperature from a byte of the status buffer.
    void setTemperature(std::uint8_t reading);

private:
    std::int32_t temperature_ = MAX_LONG;
    bool outOfRange_ = false;
};
