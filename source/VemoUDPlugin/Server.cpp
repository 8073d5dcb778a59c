#include "VemoUDPlugin/Server.h"

#include <map>
#include <mutex>

namespace QVUDPlugin {

namespace {

struct InstanceCounts {
    std::mutex countsLock;
    std::map<CFUUIDRef, int> counts;
};

// Never destroyed: provider objects live until the process ends and may go away after the
// static objects.
InstanceCounts &Counts() {
    static InstanceCounts *counts = new InstanceCounts;
    return *counts;
}

} // namespace

void AddInstanceForFactory(CFUUIDRef factory) {
    InstanceCounts &c = Counts();
    std::lock_guard<std::mutex> countsLocker(c.countsLock);
    ++c.counts[factory];
}

void RemoveInstanceForFactory(CFUUIDRef factory) {
    InstanceCounts &c = Counts();
    std::lock_guard<std::mutex> countsLocker(c.countsLock);
    auto it = c.counts.find(factory);
    if (it != c.counts.end() && --it->second <= 0)
        c.counts.erase(it);
}

int InstanceCountForFactory(CFUUIDRef factory) {
    InstanceCounts &c = Counts();
    std::lock_guard<std::mutex> countsLocker(c.countsLock);
    auto it = c.counts.find(factory);
    return it == c.counts.end() ? 0 : it->second;
}

} // namespace QVUDPlugin
