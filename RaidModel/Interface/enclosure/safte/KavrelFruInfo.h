#pragma once

#include <string>

/// What identifies a field-replaceable unit.
class KavrelFruInfo {
public:
    const char* getPartNum() const { return partNum_.c_str(); }
    const char* getSerialNum() const { return serialNum_.c_str(); }
    const char* getVendor() const { return vendor_.c_str(); }
    const char* getDateOfManufacture() const { return dateOfManufacture_.c_str(); }
    const char* getType() const { return type_.c_str(); }

    void setPartNum(const char* text) { partNum_ = text; }
    void setSerialNum(const char* text) { serialNum_ = text; }
    void setDateOfManufacture(const char* text) { dateOfManufacture_ = text; }
    void setType(const char* text) { type_ = text; }

private:
    std::string partNum_;
    std::string serialNum_;
    std::string vendor_;
    std::string dateOfManufacture_;
    std::string type_;
};
