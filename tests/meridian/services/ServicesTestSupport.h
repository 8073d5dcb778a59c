// What the provider's end-to-end tests share: the services made through the provider's
// factory interface, owned by the test.
#pragma once

#include "HyphenService.h"
#include "IHyphenWord.h"
#include "IServiceFactory.h"
#include "ISpellCheckedWord.h"
#include "LM_exception.h"
#include "SpellingService.h"
#include "meridian/MeridianWorld.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorlex::test {

inline IServiceFactory *Factory() { return MeridianWorld::Get().Provider(); }

inline DictionaryManager *Manager() { return DictionaryManager::GetInstance(); }

// A zero-terminated UTF-16 name from a literal.
inline const unsigned short *U16(const char16_t *text) {
    return reinterpret_cast<const unsigned short *>(text);
}

inline std::unique_ptr<SpellingService> Speller(unsigned short language = 2,
                                                unsigned short usage = 2) {
    return std::unique_ptr<SpellingService>(Factory()->CreateSpellingService(language, usage));
}

inline std::unique_ptr<HyphenService> Hyphenator(const std::string &locale = "en_US",
                                                 unsigned short usage = 2) {
    return std::unique_ptr<HyphenService>(Factory()->CreateHyphenationService(locale, usage));
}

inline std::vector<std::string> Suggestions(SpellingService &service, const std::string &word) {
    ISpellCheckedWord *list = service.GetSuggestions(LM_UniString(word));
    std::vector<std::string> out;
    for (auto it = list->begin(); it != list->end(); ++it)
        out.push_back(Utf8(*it));
    list->Release();
    return out;
}

// The word with a "-" after the last unit of each break ("hy-phen-ation"), and whether the
// points came from a user dictionary.
struct Hyphenated {
    std::string text;
    bool fromUser = false;
};

inline Hyphenated Hyphens(HyphenService &service, const LM_UniString &word) {
    std::vector<HyphenPoint> points;
    service.GetHyphenationPoints(word, points);
    Hyphenated out;
    std::u16string units(reinterpret_cast<const char16_t *>(word.c_str()), word.length());
    std::u16string marked;
    std::size_t next = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        marked.push_back(units[i]);
        if (next < points.size() && points[next].position == i) {
            marked.push_back(u'-');
            out.fromUser = out.fromUser || points[next].flag;
            ++next;
        }
    }
    out.text = Utf8(Units(marked));
    return out;
}

inline bool Contains(const std::vector<std::string> &list, const std::string &word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

} // namespace quorlex::test
