/*
 * Serves the meanings of one looked-up word from copies in memory. The constructor limits how many
 * are kept, and both readers answer an index beyond the list with empty results instead of
 * failing.
 */
#include "plugins/PlugInThesaurusWord.h"

#include <limits>

namespace quorlex {

PlugInThesaurusWord::PlugInThesaurusWord(LM_UniString const &word_,
                                         std::vector<PlugInThesaurusMeaning> meanings_)
    : word(word_), meanings(std::move(meanings_)), meaningStrings(new ThesaurusMeaningStrings) {
    // Without this cut, 65536 meanings would be cast to a count of 0; the first 65535 stay.
    if (meanings.size() > std::numeric_limits<unsigned short>::max())
        meanings.resize(std::numeric_limits<unsigned short>::max());
}

PlugInThesaurusWord::~PlugInThesaurusWord() = default;

unsigned short PlugInThesaurusWord::GetMeaningCount() {
    return static_cast<unsigned short>(meanings.size());
}

void PlugInThesaurusWord::GetRelatedWords(ThesaurusMeaningIterator const &meaning,
                                          unsigned short relation, std::vector<LM_UniString> &out) {
    out.clear();
    if (meaning.index >= meanings.size())
        return;
    // The loop runs on after a match and assigns rather than appends, so a later group of the same
    // kind replaces the earlier words.
    for (const PlugInWordGroup &group : meanings[meaning.index].groups) {
        if (group.kind == relation)
            out = group.words;
    }
}

ThesaurusMeaningStrings *PlugInThesaurusWord::GetMeaning(unsigned short index) {
    if (index < meanings.size()) {
        meaningStrings->first = meanings[index].first;
        meaningStrings->second = meanings[index].second;
        meaningStrings->third = meanings[index].third;
    } else {
        // The record still holds the texts of the previous call, so they must be cleared.
        meaningStrings->first = LM_UniString();
        meaningStrings->second = LM_UniString();
        meaningStrings->third = LM_UniString();
    }
    return meaningStrings.get();
}

} // namespace quorlex
