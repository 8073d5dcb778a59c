/*
 * Keeps a process-wide count of live instances per factory in one map guarded by one mutex. A
 * count never stays at zero: the entry goes with its last instance, so a missing entry means none
 * are alive.
 */
#include "platform/FactoryInstances.h"

#include <map>
#include <mutex>

namespace quorlex::platform {

namespace {

struct InstanceTable {
    std::mutex countsLock;
    std::map<Uuid, long> counts; // only factories with live instances
};

// Never destroyed: instances may remove themselves while static objects are torn down at exit.
InstanceTable &Instances() {
    static InstanceTable *table = new InstanceTable;
    return *table;
}

} // namespace

void AddInstanceForFactory(const Uuid &factory) {
    InstanceTable &table = Instances();
    std::lock_guard<std::mutex> countsLocker(table.countsLock);
    // The subscript creates a missing entry with 0, so a factory's first instance makes it 1.
    ++table.counts[factory];
}

bool RemoveInstanceForFactory(const Uuid &factory) {
    InstanceTable &table = Instances();
    std::lock_guard<std::mutex> countsLocker(table.countsLock);
    auto found = table.counts.find(factory);
    if (found == table.counts.end())
        return false;
    // With the entry erased at zero, one removal too many finds nothing and returns false instead
    // of counting down to -1.
    if (--found->second == 0)
        table.counts.erase(found);
    return true;
}

long InstanceCountForFactory(const Uuid &factory) {
    InstanceTable &table = Instances();
    std::lock_guard<std::mutex> countsLocker(table.countsLock);
    auto found = table.counts.find(factory);
    return found == table.counts.end() ? 0 : found->second;
}

} // namespace quorlex::platform
