#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/Enums.h"
#include "foundation/FixedText.h"
#include "foundation/GenericRecord.h"
#include "foundation/os/UnixLocker.h"

/// The newest 99 records of a history, oldest first, in a file that all processes share and that
/// outlives them. It takes no lock, so use it inside a traced scope.
///
/// No failure is reported, but when memory runs out for the list, std::bad_alloc is thrown before
/// the file is touched: the room that the history may need in the process is made by the first
/// question of the process about the path, and nothing is allocated once a file was touched. A
/// file that cannot be read leaves the list as it was last read. A file that is not this user's
/// alone to write (a folder, a link, a pipe, another user's file, one that others may write, one
/// with a second name), or that cannot be replaced, is left alone: the history moves on to a
/// folder that only this user can enter, "/var/lock/MebraVelk-<effective user>"; where that fails
/// too, to "/run/MebraVelk" for root or "/run/user/<user>/MebraVelk" for another user, in which
/// no other user can make a name; and where that fails as well, into the process's memory. An
/// error entry says so, once for each place left. The history starts there with the newest record
/// that this process last read, so that its user can go on from it. Every read looks in the
/// farthest places first, so that all processes of the user follow a history that one of them
/// moved, also after the name that moved it has gone. A file is replaced through a temporary name
/// with a random part, made anew (O_EXCL), which nobody can plant first.
class ShMem {
public:
    /// Where a history lives, in the order in which it moves on: its file in /var/lock, shared by
    /// every process; a file of the same name in the library's folder for the user in /var/lock;
    /// the same in the library's folder where no other user can make names; the process.
    enum class Place : std::uint8_t { Shared, OwnFolder, SafeFolder, Process };

    /// The store "/var/lock/MebraShMem-<type><suffix>". `suffix` may be null.
    ShMem(EnumAdapterType type, const char* suffix);
    explicit ShMem(const char* path);

    /// Reads the file again.
    std::int32_t getRecordCount();
    /// The same, and shows the list without a copy. The view lasts until the file is next read.
    std::span<const GenericRecord> readRecords();

    /// These copy from the list as it was last read, and give zeros where there is no such record.
    void getRecord(GenericRecord* out, std::int32_t index) const;
    void getFirstRecord(GenericRecord* out) const { getRecord(out, 0); }
    void getLastRecord(GenericRecord* out) const { getRecord(out, count_ - 1); }

    /// Reads the file again, appends a copy of the record, and replaces the file.
    void addRecord(const GenericRecord* record);

private:
    static constexpr std::int32_t kCapacity = 99;
    static constexpr std::size_t kPathSize = 512;

    void makeRoom();
    void _readFile();
    const char* readFrom(const char* file);
    void _addRecord(const GenericRecord& record);
    void _writeFile();
    Place follow();
    void leave(Place place, const char* file, const char* why);
    /// Where the history of this store lies at `place`, but for the process.
    const FixedText<kPathSize>& fileAt(Place place) const;
    void noteNewest() const;
    void startFromNewest();

    FixedText<kPathSize> path_;
    /// Named once, since every read asks whether the history has moved there.
    FixedText<kPathSize> inOwnFolder_, inSafeFolder_;
    UnixLocker locker_;  ///< Never taken: the scope around us holds the same semaphore.
    std::unique_ptr<GenericRecord[]> records_;  ///< Null until there is a record to hold.
    std::int32_t count_ = 0;
};
