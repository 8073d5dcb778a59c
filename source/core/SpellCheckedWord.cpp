/*
 * Holds the suggestions for one checked word as an ordered list without duplicates. Adding, moving
 * to the front and removing all go through the same linear search, which compares whole strings.
 * Changing the list can invalidate iterators a caller got from begin or end.
 */
#include "core/SpellCheckedWord.h"

#include <algorithm>

namespace quorlex {

SpellCheckedWord::SpellCheckedWord(unsigned short language_) : language(language_) {}

SpellCheckedWord::~SpellCheckedWord() = default;

ISpellCheckedWord::const_iterator SpellCheckedWord::begin() const { return suggestions.begin(); }

// The object must have been created with new, and neither it nor its iterators may be used
// afterwards.
void SpellCheckedWord::Release() { delete this; }

ISpellCheckedWord::const_iterator SpellCheckedWord::end() const { return suggestions.end(); }

std::size_t SpellCheckedWord::size() const { return suggestions.size(); }

std::vector<LM_UniString>::iterator SpellCheckedWord::Find(LM_UniString const &word) {
    return std::find_if(suggestions.begin(), suggestions.end(),
                        [&](const LM_UniString &s) { return s.compare(word) == 0; });
}

void SpellCheckedWord::AddSuggestion(LM_UniString const &word) {
    if (Find(word) == suggestions.end())
        suggestions.push_back(word);
}

// Moves a word already listed instead of duplicating it: inserting C into A, B, C gives C, A, B.
void SpellCheckedWord::InsertSuggestionFirst(LM_UniString const &word) {
    auto found = Find(word);
    if (found != suggestions.end())
        suggestions.erase(found);
    suggestions.insert(suggestions.begin(), word);
}

void SpellCheckedWord::RemoveSuggestion(LM_UniString const &word) {
    auto found = Find(word);
    if (found != suggestions.end())
        suggestions.erase(found);
}

} // namespace quorlex
