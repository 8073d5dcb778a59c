/*
 * Finds a word's break points, from the user's added words or from the plug-in's hyphenator, and
 * wraps them in a result that can cut the word. Hyphenate passes over text without word units and
 * otherwise calls GetHyphenationPoints, which asks the subordinate service first when the
 * dictionaries are foreign and the usage includes the user's words. MakeSubordinate fills
 * addedWords; while that is null, no user points are found here. The constructor sets up the
 * hyphenator before it binds the dictionaries.
 */
#include "plugins/PlugInHyphenationService2.h"

#include "IHyphenWord.h"
#include "IServiceFactory.h"
#include "LM_DictUseType.h"
#include "LM_exception.h"
#include "core/HyphenManager.h"
#include "core/NonWordCharacterTable.h"
#include "core/ProviderManager.h"
#include "plugins/PlugInEnumeration.h"
#include "plugins/PlugInFailures.h"
#include "plugins/PlugInHyphenWord2.h"

#include <algorithm>
#include <vector>

namespace quorlex {

namespace {

// Break points are read from the plug-in's enumerator this many at a time.
constexpr unsigned kPointsPerNext = 3;

// Deletes a hyphenation-point enumerator through its virtual destructor; a destructor of the
// plug-in's that throws changes nothing more.
struct EnumeratorDelete {
    // unique_ptr calls this from its noexcept destructor, so an exception let out here would end
    // the process.
    void operator()(IEnumHyphenationPoint *enumerator) const noexcept {
        try {
            delete enumerator;
        } catch (...) {
            // Only the plug-in's own clean-up failed; the library holds nothing of it.
        }
    }
};

// Gives a hyphenated word of a subordinate service back as its holder goes.
struct HyphenWordRelease {
    void operator()(IHyphenWord *word) const { word->Release(); }
};

} // namespace

PlugInHyphenationService2::PlugInHyphenationService2(
    IProvider *provider_, boost::intrusive_ptr<IQVPHyphenation> const &hyphenator_,
    std::string const &locale, boost::shared_ptr<DictionaryService> const &dictionaries,
    unsigned short mode)
    : HyphenService(provider_, nullptr), PlugInUserDictionaryBinding(this, dictionaries),
      hyphenator(hyphenator_), language(ProviderManager::Instance().GetLanguageIndex(locale)) {
    dictionaryUse = mode;
    CallPlugInChecked(kPlugInInitHyphenation,
                      [&] { return hyphenator->InitHyphenation(locale.c_str()); });
    // A failure from here on deletes the subordinate service and takes the service off the
    // listeners again.
    BindUserDictionaries(mode, locale, {PlugInWordList::kAdded});
}

PlugInHyphenationService2::~PlugInHyphenationService2() = default;

PlugInUserDictionaryBinding *PlugInHyphenationService2::MakeSubordinate(IServiceFactory &factory,
                                                                        std::string const &locale,
                                                                        PlugInWordList) {
    HyphenManager *manager = HyphenManager::GetInstance();
    if (!manager)
        return nullptr;
    addedWords.reset(manager->CreateHyphenationService(&factory, locale, kDictUseMainAndUser));
    // Null when the manager made no service or one of another type; in the latter case addedWords
    // still owns it.
    return dynamic_cast<PlugInHyphenationService2 *>(addedWords.get());
}

HRESULT PlugInHyphenationService2::SetPlugInUsage(::LM_DictUseType usage) {
    return hyphenator->SetDictionaryUsage(usage);
}

void PlugInHyphenationService2::OnDictionaryChanged(DictionaryService *source,
                                                    unsigned const &event) {
    UserDictionariesChanged(source, event);
}

void PlugInHyphenationService2::SetUserDictionaries(PlugInUserDictionaryList const &added,
                                                    PlugInUserDictionaryList const &excluded) {
    HandSearchPath(*hyphenator, added, excluded);
}

void PlugInHyphenationService2::SetDictionaryUsage(unsigned short usage) {
    // Recorded first, so GetHyphenationPoints goes by the new usage whatever comes of passing it
    // on.
    dictionaryUse = usage;
    PassUsage(usage);
}

void PlugInHyphenationService2::GetHyphenationPoints(LM_UniString const &word,
                                                     std::vector<HyphenPoint> &out) {
    out.clear();
    const bool foreign = IsForeign();
    const bool userWords =
        foreign && (dictionaryUse == kDictUseUserOnly || dictionaryUse == kDictUseMainAndUser);
    if (userWords && addedWords) {
        const std::unique_ptr<IHyphenWord, HyphenWordRelease> fromUser(addedWords->Hyphenate(word));
        // One user point is enough to keep the plug-in out: the return below is taken even when
        // the first point is the mark and out stays empty, so such an entry leaves the word
        // without breaks.
        if (fromUser && fromUser->GetPointCount() > 0) {
            for (auto p = fromUser->begin(); p != fromUser->end(); ++p) {
                // A mark before the first letter ends the user's points.
                if (static_cast<std::uint32_t>(p->position) == kQVPPositionBeforeFirstUnit)
                    break;
                HyphenPoint point(static_cast<std::uint16_t>(p->position), p->kind, p->value);
                // Cut splits flagged points itself, so the plug-in is not asked to cut at a point
                // it never gave.
                point.flag = true;
                out.push_back(point);
            }
            return;
        }
    }
    // With only the user's words in use, a word they do not hyphenate gets no points rather than
    // the plug-in's.
    if (foreign && dictionaryUse == kDictUseUserOnly)
        return;
    IEnumHyphenationPoint *given = nullptr;
    if (CallPlugIn(kPlugInHyphenationPoints, [&] {
            return hyphenator->GetHyphenationPoints(word.c_str(),
                                                    static_cast<unsigned>(word.length()), &given);
        }) < 0)
        return;
    // Owned at once, so the enumerator is deleted also when Next throws or the reading passes its
    // limit.
    const std::unique_ptr<IEnumHyphenationPoint, EnumeratorDelete> enumerator(given);
    if (!enumerator)
        return;
    // Seven points come as 3, 3 and 1; reading ends there if that call returns S_FALSE, else after
    // one more call that delivers nothing. Points already taken stay in out when a later call
    // throws.
    ReadPlugInEnumeration<QVHyphenationPoint, kPointsPerNext>(
        kPlugInHyphenationPoints,
        [&](unsigned count, QVHyphenationPoint *records, unsigned *fetched) {
            return enumerator->Next(count, records, fetched);
        },
        [&](const QVHyphenationPoint *records, unsigned fetched) {
            for (unsigned i = 0; i < fetched; ++i)
                out.emplace_back(static_cast<std::uint16_t>(records[i].position),
                                 static_cast<std::uint8_t>(records[i].kind),
                                 static_cast<std::uint8_t>(records[i].value));
        });
}

IHyphenWord *PlugInHyphenationService2::Hyphenate(LM_UniString const &word) {
    std::vector<HyphenPoint> points;
    if (!IsNonWordText(word))
        GetHyphenationPoints(word, points);
    // A word without points still gets a result, which the caller gives back through Release; the
    // result shares the hyphenator by its own reference.
    return new PlugInHyphenWord2(word, hyphenator, points);
}

} // namespace quorlex
