/*
 * Keeps an ordered list of borrowed dictionaries and turns it into an engine search path. The
 * first frontCount items are the ones pushed to the front, and BuildSearchPath ranks them above
 * the rest, so each change to the list must keep that count right.
 */
#include "meridian/MerSearchList.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "engine/verify/verify.h"
#include "meridian/MerDictionaryBase.h"

#include <memory>

namespace quorlex {

void MerSearchList::Clear() {
    items.clear();
    frontCount = 0;
}

void MerSearchList::PushFront(MerDictionaryBase *item) {
    if (!item)
        return;
    items.push_front(item);
    ++frontCount;
}

void MerSearchList::PushBack(MerDictionaryBase *item) {
    if (item)
        items.push_back(item);
}

void MerSearchList::Remove(MerDictionaryBase *item) {
    std::deque<MerDictionaryBase *> kept;
    std::uint32_t front = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == item)
            continue;
        // The index is the position in the old list, so this recounts the front items that stay:
        // removing the second of three leaves 2. Every occurrence of the item is dropped.
        if (i < frontCount)
            ++front;
        kept.push_back(items[i]);
    }
    items.swap(kept);
    frontCount = front;
}

mer_searchpath *BuildSearchPath(const MerSearchList &list) {
    std::unique_ptr<mer_searchpath, void (*)(mer_searchpath *)> path(
        mer_searchpath_create(list.size()), mer_searchpath_free);
    if (!path)
        throw LM_exception(kErrorOutOfMemory,
                           "Unable to allocate memory for Meridian search path.");
    std::uint32_t front = list.GetFrontCount();
    for (MerDictionaryBase *item : list) {
        std::uint32_t rank = 0;
        std::uint32_t flags = MER_SEARCH_DEFAULT;
        if (front > 0) {
            // Three front items get ranks 3, 2 and 1, the latest pushed being highest; the items
            // after them keep rank 0.
            rank = front--;
            flags = MER_SEARCH_FRONT;
        }
        // GetHandle may open a file and throw; the unique_ptr then frees the unfinished path.
        if (mer_searchpath_add(item->GetHandle(), rank, flags, path.get()) <= 0)
            throw LM_exception(kErrorInternal,
                               "Unable to add to the Meridian search path (too many items).");
    }
    return path.release();
}

} // namespace quorlex
