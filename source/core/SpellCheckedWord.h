#pragma once
// The suggestion list every spelling service hands out. Used by one thread at a time.

#include "ISpellCheckedWord.h"
#include "LM_UniString.h"

#include <vector>

namespace quorlex {

class SpellCheckedWord : public ISpellCheckedWord {
public:
    // An empty list for a language (LanguageIndex).
    explicit SpellCheckedWord(unsigned short language);
    ~SpellCheckedWord() override;

    const_iterator begin() const override;
    void Release() override;
    const_iterator end() const override;
    std::size_t size() const override;

    // Appends the word unless an equal word is in the list already.
    void AddSuggestion(LM_UniString const &word);
    // Puts the word first; an equal word elsewhere in the list is taken out, so the list
    // never holds it twice.
    void InsertSuggestionFirst(LM_UniString const &word);
    // Erases the first equal word, if any.
    void RemoveSuggestion(LM_UniString const &word);

    unsigned short GetLanguage() const { return language; }

private:
    std::vector<LM_UniString>::iterator Find(LM_UniString const &word);

    std::vector<LM_UniString> suggestions;
    unsigned short language;
};

} // namespace quorlex
