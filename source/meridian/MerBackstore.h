#pragma once
// MerBackstore: a word store the engine can search. It is both a Backstore (it takes word
// changes) and a MerDictionaryBase (its handle joins an engine search path); each derived
// store keeps and returns its own engine handle. EncodeWord is the UTF-16 to 8-bit conversion
// that the stores and the spelling check share.
//
// Concurrency: a store belongs to the thread that owns the user dictionary's copy; nothing
// here locks.

#include "meridian/MerDictionaryBase.h"
#include "stores/Backstore.h"

#include <cstdint>

namespace quorlex {

// What the engine stores' AddWord and AddWordPair return: the word went in, or the engine
// could not hold it (too long for its lists) and nothing was stored.
constexpr unsigned kBackstoreWordStored = 0;
constexpr unsigned kBackstoreWordRefused = 1;

class MerBackstore : public Backstore, public MerDictionaryBase {
public:
    MerBackstore(const FileURL &file, std::uint32_t engineLanguage, bool readOnly);
    ~MerBackstore() override;

    // Converts a zero-terminated UTF-16 word into out (kMerNativeBufferSize bytes), folding
    // typographic quotes for the English engine languages first. 0 on success; otherwise the
    // unit count of a word of 64 units or more (nothing written), or the number of characters
    // the code page lacks (the text must not be used as the word).
    static std::uint32_t EncodeWord(char *out, const unsigned short *word,
                                    std::uint32_t engineLanguage);
    // The same conversion for a word that must be stored whole: true when the word has fewer
    // than 64 units and its 8-bit form (characters the code page lacks written as escapes)
    // fits the engine's 63 bytes; out then holds it. lacking, when given, receives the number
    // of characters the code page lacks (0 when the word is refused for its length).
    static bool EncodeWordWhole(char *out, const unsigned short *word, std::uint32_t engineLanguage,
                                std::uint32_t *lacking = nullptr);

    std::uint32_t GetEngineLanguage() const { return language; }
};

} // namespace quorlex
