#pragma once
// The cursor over a list that the plug-in's enumerators share. Used by one thread at a time.

#include "plugin-api/PlugInTypes.h"

#include <cstdint>
#include <vector>

namespace QVUDPlugin {

template <class Item> class EnumItems {
public:
    EnumItems() = default;
    explicit EnumItems(std::vector<Item> const &items) : items_(items) {}

    std::vector<Item> &items() { return items_; }
    std::vector<Item> const &items() const { return items_; }

    // Up to count items from the cursor into out, their number into *fetched (which may be
    // null); S_OK when count were delivered, S_FALSE when fewer.
    HRESULT Next(unsigned count, Item *out, unsigned *fetched) {
        unsigned delivered = 0;
        while (cursor_ < items_.size() && delivered < count)
            out[delivered++] = items_[cursor_++];
        if (fetched)
            *fetched = delivered;
        return delivered < count ? S_FALSE : S_OK;
    }

    // Moves the cursor on by count. S_OK while it stays inside the list; otherwise it is put on
    // the last item (on an empty list at its start) and S_FALSE is returned.
    HRESULT Skip(unsigned count) {
        const std::size_t size = items_.size();
        if (cursor_ < size && count < size - cursor_) {
            cursor_ += count;
            return S_OK;
        }
        cursor_ = size > 0 ? static_cast<std::uint32_t>(size - 1) : 0;
        return S_FALSE;
    }

    HRESULT Reset() {
        cursor_ = 0;
        return S_OK;
    }

private:
    std::vector<Item> items_;
    std::uint32_t cursor_ = 0;
};

} // namespace QVUDPlugin
