/*
 * Opens a main lexicon on first use, handing the engine this object's page cache and the phonetic
 * data, if there is any. The destructor body closes the lexicon before the members are destroyed,
 * so the cache and any shared phonetic data outlive the handle.
 */
#include "meridian/MerLex.h"

#include "core/UniCharPath.h"
#include "engine/lexicon/lexicon.h"
#include "engine/rules/language_lexicon.h"
#include "meridian/MerStatus.h"
#include "meridian/MeridianPhoneticData.h"

namespace quorlex {

MerLex::MerLex(const FileURL &path, MeridianPhoneticData *phonetic)
    : MerDictionaryBase(path), phonetic(phonetic) {}

MerLex::MerLex(const FileURL &path, const boost::shared_ptr<MeridianPhoneticData> &phonetic)
    : MerDictionaryBase(path), phoneticOwner(phonetic), phonetic(phonetic.get()) {}

MerLex::~MerLex() {
    if (handle)
        mer_lexclose(static_cast<mer_lex *>(handle));
}

void *MerLex::GetHandle() {
    return OpenOnce([this] {
        std::uint32_t status = MER_OK;
        const UniCharPath unicodePath(path);
        mer_lex *opened = mer_u_lexopen(unicodePath.get(), 0, pageCache.get(),
                                        phonetic ? phonetic->GetData() : nullptr, &status);
        return MerCheckOpen(opened, status, mer_lexclose, "MerLex", path);
    });
}

} // namespace quorlex
