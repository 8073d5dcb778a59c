/*
 * Hands out one shared object per distinct 16-byte identifier from a process-wide table. Both
 * creation functions end in the same lookup under the table's lock, which makes the object on
 * first request.
 */
#include "platform/CFUUID.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// Compares the bytes in storage order, so two keys are equivalent exactly when operator== finds
// them equal.
struct BytesLess {
    bool operator()(const CFUUIDBytes &a, const CFUUIDBytes &b) const {
        return std::memcmp(&a, &b, sizeof(CFUUIDBytes)) < 0;
    }
};

// The identifier objects of the process. Never destroyed: factories and plug-in objects may
// still hold references while static objects are torn down at exit.
struct UUIDTable {
    std::mutex tableLock;
    std::map<CFUUIDBytes, std::unique_ptr<CFUUIDObject>, BytesLess> objects;
};

UUIDTable &Table() {
    // The language guarantees that a local static is initialised once, even when several threads
    // call first.
    static UUIDTable *table = new UUIDTable;
    return *table;
}

} // namespace

CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef, CFUUIDBytes bytes) {
    UUIDTable &table = Table();
    std::lock_guard<std::mutex> tableLocker(table.tableLock);
    // Indexing inserts an empty slot for a new identifier. If making the object throws, the slot
    // stays null and the next request fills it.
    std::unique_ptr<CFUUIDObject> &slot = table.objects[bytes];
    if (!slot)
        slot.reset(new CFUUIDObject{bytes});
    return slot.get();
}

CFUUIDRef CFUUIDGetConstantUUIDWithBytes(CFAllocatorRef allocator, std::uint8_t byte0,
                                         std::uint8_t byte1, std::uint8_t byte2, std::uint8_t byte3,
                                         std::uint8_t byte4, std::uint8_t byte5, std::uint8_t byte6,
                                         std::uint8_t byte7, std::uint8_t byte8, std::uint8_t byte9,
                                         std::uint8_t byte10, std::uint8_t byte11,
                                         std::uint8_t byte12, std::uint8_t byte13,
                                         std::uint8_t byte14, std::uint8_t byte15) {
    const CFUUIDBytes bytes = {byte0, byte1, byte2,  byte3,  byte4,  byte5,  byte6,  byte7,
                               byte8, byte9, byte10, byte11, byte12, byte13, byte14, byte15};
    return CFUUIDCreateFromUUIDBytes(allocator, bytes);
}

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) {
    if (!uuid)
        return CFUUIDBytes{};
    return uuid->bytes;
}
