#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/Addr2.h"

/// An ordered list of addresses, held as copies and therefore without their chunk IDs.
template <typename Address>
class AddressList {
public:
    AddressList() = default;
    AddressList(std::initializer_list<Address> addresses) : addresses_(addresses) {}

    bool operator==(const AddressList&) const = default;

    void addAddr(const Address& addr) { addresses_.push_back(addr); }
    std::uint32_t getAddrCount() const { return addresses_.size(); }

    auto begin() const { return addresses_.begin(); }
    auto end() const { return addresses_.end(); }

protected:
    Address& at(std::uint32_t index) { return addresses_[index]; }

private:
    std::vector<Address> addresses_;
};

class AddrCollection : public AddressList<Addr> {
public:
    using AddressList::AddressList;

    /// An index past the end gives the unset address.
    Addr getAddr(std::uint32_t index) const {
        return index < getAddrCount() ? begin()[index] : Addr();
    }
};

class Addr2Collection : public AddressList<Addr2> {
public:
    using AddressList::AddressList;

    /// `index` must be below getAddrCount().
    Addr2& getAddr(std::uint32_t index) { return at(index); }
};
