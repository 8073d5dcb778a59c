#pragma once
// Reading an enumerator that a plug-in handed out (suggestions, break points, meanings): Next a
// few items at a time until it reports its end. Nothing obliges a plug-in ever to report it, so
// the reading is bounded: past kMaxPlugInEnumeratedItems items it stops with an error instead of
// holding the host. A plain function over the caller's enumerator: the caller's thread.

#include "LM_exception.h"
#include "plugins/PlugInFailures.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace quorlex {

// The most items the library takes from one enumeration of a plug-in, and the most words or
// groups it takes from one record a plug-in delivers.
inline constexpr std::size_t kMaxPlugInEnumeratedItems = 65535;

// The failure of an enumeration that went on past the limit.
inline LM_exception EnumerationTooLong(const PlugInFailure &failure) {
    return LM_exception(failure.code, std::string(failure.text) +
                                          ": the plug-in's enumeration did not end within " +
                                          std::to_string(kMaxPlugInEnumeratedItems) + " items");
}

// Reads an enumeration: next(count, items, &fetched) is one Next call of the enumerator (made
// here through CallPlugIn with failure), take(items, fetched) takes what one call delivered
// (fetched cut to kPerNext, the room given). Stops after a call that does not return S_OK or
// delivers nothing; EnumerationTooLong(failure) once more than kMaxPlugInEnumeratedItems items
// came (the items of that call taken first, so that take can free what it owns).
template <class Item, unsigned kPerNext, class Next, class Take>
void ReadPlugInEnumeration(const PlugInFailure &failure, Next &&next, Take &&take) {
    std::size_t read = 0;
    for (;;) {
        Item items[kPerNext] = {};
        unsigned fetched = 0;
        const HRESULT result = CallPlugIn(failure, [&] { return next(kPerNext, items, &fetched); });
        fetched = std::min(fetched, kPerNext);
        take(items, fetched);
        read += fetched;
        if (result != S_OK || fetched == 0)
            return;
        if (read > kMaxPlugInEnumeratedItems)
            throw EnumerationTooLong(failure);
    }
}

} // namespace quorlex
