/*
 * Looks words up through a borrowed unidict handle, which must stay open as long as this object is
 * used.
 */
#include "meridian/UniClamFile.h"

#include "engine/wordlists/unidict.h"
#include "meridian/MerWord.h"
#include "meridian/UniClamBackstore.h"

namespace quorlex {

UniClamFile::UniClamFile(const UniClamBackstore *store)
    : handle(store->GetUnidict()), store(store) {}

// A bare handle has no store to ask, so the lookup is made.
bool UniClamFile::MayHoldWords() const { return !store || store->MayHoldWords(); }

bool UniClamFile::Find(MerWord &word) const {
    // Many user dictionaries hold no word at all.
    if (!MayHoldWords())
        return false;
    std::uint32_t value = 0;
    std::uint32_t variant = 1;
    const int found = mer_unidict_find(word.record(), handle, &value, &variant, word.language());
    return found != 0 || variant != 0;
}

bool UniClamFile::FindEntry(MerWord &word, MerWord &entry) const {
    // Find must run first: the entry is fetched by handle alone, without the word.
    return Find(word) && mer_unidict_getentry(handle, entry.record()) > 0;
}

} // namespace quorlex
