#pragma once
// The enumerator objects a plug-in hands out (of strings, IEnumQVPString, and of break points,
// IEnumHyphenationPoint) over a list of items, written against the plug-in contract alone like
// PlugInObject.h, so that every plug-in uses the same few lines. Used by one thread at a time.

#include "plugin-api/PlugInInterfaces.h"
#include "plugin-api/PlugInObject.h"

#include <cstdint>
#include <utility>
#include <vector>

template <class Interface, class Item> class PlugInEnumerator : public PlugInObject<Interface> {
public:
    explicit PlugInEnumerator(std::vector<Item> items = std::vector<Item>())
        : items_(std::move(items)) {}

    // Serves IID_IUnknown only.
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        return this->ServeInterface(iid, IID_IUnknown, out);
    }

    // Up to count items from the cursor into out, their number into *fetched (which may be
    // null); S_OK when count were delivered, S_FALSE when fewer.
    HRESULT Next(unsigned count, Item *out, unsigned *fetched) override {
        unsigned delivered = 0;
        while (cursor_ < items_.size() && delivered < count)
            out[delivered++] = items_[cursor_++];
        if (fetched)
            *fetched = delivered;
        return delivered < count ? S_FALSE : S_OK;
    }

    // Moves the cursor on by count. S_OK while it stays inside the list; otherwise it is put on
    // the last item (on an empty list at its start) and S_FALSE is returned.
    HRESULT Skip(unsigned count) override {
        const std::size_t size = items_.size();
        if (cursor_ < size && count < size - cursor_) {
            cursor_ += count;
            return S_OK;
        }
        cursor_ = size > 0 ? static_cast<std::uint32_t>(size - 1) : 0;
        return S_FALSE;
    }

    HRESULT Reset() override {
        cursor_ = 0;
        return S_OK;
    }

    // Not supported: E_FAIL.
    HRESULT Clone(Interface **) override { return E_FAIL; }

protected:
    std::vector<Item> &items() { return items_; }

private:
    std::vector<Item> items_;
    std::uint32_t cursor_ = 0;
};
