#pragma once
// MerSearchList: the ordered engine dictionaries one service searches (user-dictionary stores
// in front, lexicons behind), and BuildSearchPath, which turns it into an engine search path.
// The items are borrowed.
//
// Concurrency: a list belongs to one service and is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace quorlex {

class MerDictionaryBase;
struct mer_searchpath;

class MerSearchList {
public:
    typedef std::deque<MerDictionaryBase *>::const_iterator const_iterator;

    MerSearchList() : frontCount(0) {}

    // Empties the list and zeroes the front count.
    void Clear();
    // A null item is ignored; otherwise it goes to the front and the front count grows by 1.
    void PushFront(MerDictionaryBase *item);
    // A null item is ignored.
    void PushBack(MerDictionaryBase *item);
    // Takes every occurrence of the item out; the front count loses those that stood in front.
    void Remove(MerDictionaryBase *item);

    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    // The items inserted at the front.
    std::uint32_t GetFrontCount() const { return frontCount; }

private:
    std::deque<MerDictionaryBase *> items;
    std::uint32_t frontCount;
};

// An engine search path over the list's handles (each opened as needed), the front items with
// the excluding flags and ranks from the front count down to 1, the others with the default
// flags and rank 0. The caller frees it with mer_searchpath_free.
// LM_exception(kErrorOutOfMemory, "Unable to allocate memory for Meridian search path."),
// (kErrorInternal, "Unable to add to the Meridian search path (too many items).") or an item's open
// error.
mer_searchpath *BuildSearchPath(const MerSearchList &list);

} // namespace quorlex
