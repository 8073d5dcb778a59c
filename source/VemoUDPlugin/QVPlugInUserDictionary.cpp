/*
 * Keeps a word list in two forms: UTF-16 copies of the words given, and the table that the checker
 * and hyphenator query. AddWord and EraseWord update both, and the other word operations build on
 * the same pair. The copies are held in a vector that owns them and in an index of the same
 * pointers, so the two must change together.
 */
#include "VemoUDPlugin/QVPlugInUserDictionary.h"

#include "TextConversion.h"
#include "VemoUDPlugin/EngineText.h"

namespace QVUDPlugin {

namespace {

bool SameText(const UniChar *a, const UniChar *b) {
    // Testing a alone for the end is enough, since equal units mean b has not ended either. For
    // "ab" and "abc" the loop stops at the third unit, where 0 differs from c.
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

} // namespace

// Hashes the units, not the address, so a caller's text finds a stored copy with the same content.
std::size_t QVPlugInUserDictionary::TextHash::operator()(const UniChar *text) const {
    std::size_t h = 14695981039346656037ull;
    for (; *text; ++text)
        h = (h ^ *text) * 1099511628211ull;
    return h;
}

bool QVPlugInUserDictionary::TextEqual::operator()(const UniChar *a, const UniChar *b) const {
    return SameText(a, b);
}

QVPlugInUserDictionary::QVPlugInUserDictionary(QVPlugInProvider *provider_) : provider(provider_) {}

QVPlugInUserDictionary::~QVPlugInUserDictionary() {
    // The index holds these same pointers, so freeing through the vector alone releases each copy
    // once.
    for (UniChar *copy : rememberedWords)
        SysFreeString(copy);
}

HRESULT QVPlugInUserDictionary::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IQVPUserDictionary, out);
}

HRESULT QVPlugInUserDictionary::Initialize(const char *, const char *) {
    // Before this call there is no table, and adding or erasing a word affects only the remembered
    // copies.
    engine.reset(new VemoUDEngine);
    return S_OK;
}

std::vector<UniChar *>::iterator QVPlugInUserDictionary::Find(const UniChar *word) {
    auto it = rememberedWords.begin();
    while (it != rememberedWords.end() && !SameText(*it, word))
        ++it;
    return it;
}

// Either both containers hold the new copy or neither does: a failed index insert takes it off the
// vector again, and the outer handler frees it.
void QVPlugInUserDictionary::Remember(const UniChar *word) {
    UniChar *copy = SysAllocString(word);
    try {
        rememberedWords.push_back(copy);
        try {
            rememberedIndex.insert(copy);
        } catch (...) {
            rememberedWords.pop_back();
            throw;
        }
    } catch (...) {
        SysFreeString(copy);
        throw;
    }
}

HRESULT QVPlugInUserDictionary::AddWord(UniChar *word) {
    if (!word)
        return S_OK;
    // A repeated word is remembered once but still passed to the table again.
    if (!rememberedIndex.count(word))
        Remember(word);
    const std::string text = EngineText(word);
    if (engine && !text.empty())
        engine->add(text.c_str());
    return S_OK;
}

HRESULT QVPlugInUserDictionary::AddWords(short count, UniChar **words) {
    if (!words)
        return S_OK;
    // Null entries are skipped by AddWord, and a count of zero or less adds nothing.
    for (short i = 0; i < count; ++i)
        AddWord(words[i]);
    return S_OK;
}

HRESULT QVPlugInUserDictionary::EraseWord(UniChar *word) {
    if (!word)
        return S_OK;
    auto it = Find(word);
    if (it != rememberedWords.end()) {
        // The index must let go first, because looking up the entry reads the text that the next
        // step frees.
        rememberedIndex.erase(*it);
        SysFreeString(*it);
        rememberedWords.erase(it);
    }
    const std::string text = EngineText(word);
    // Runs even when the word was not among the remembered copies.
    if (engine && !text.empty())
        engine->remove(text.c_str());
    return S_OK;
}

HRESULT QVPlugInUserDictionary::AddWordPair(UniChar *misspelling, UniChar *correction) {
    const std::string key = EngineText(misspelling);
    const std::string text = EngineText(correction);
    // A pair with a side that has no UTF-8 form would be found by (or propose) an empty word.
    if (key.empty() || text.empty())
        return S_OK;
    const std::string pair = key + VemoUDEngine::kPairSeparator + text;
    UniChar *combined = quorlex::CStringToUniChars(pair.c_str(), quorlex::kTextEncodingUTF8);
    // AddWord keeps its own copy, so the combined text can be deleted straight after. Being
    // remembered like a plain word, the pair is also covered by EraseAllWords.
    AddWord(combined);
    quorlex::DeleteUniChars(combined);
    return S_OK;
}

HRESULT QVPlugInUserDictionary::EraseAllWords() {
    for (UniChar *copy : rememberedWords) {
        // The UTF-8 form has to be made before the copy is freed below.
        const std::string text = EngineText(copy);
        if (engine && !text.empty())
            engine->remove(text.c_str());
        SysFreeString(copy);
    }
    rememberedIndex.clear();
    rememberedWords.clear();
    return S_OK;
}

HRESULT QVPlugInUserDictionary::AddHyphenPoint(UniChar *, short) { return S_OK; }

HRESULT QVPlugInUserDictionary::RemoveHyphenPoint(UniChar *, short) { return S_OK; }

HRESULT QVPlugInUserDictionary::ClearAllHyphens(UniChar *) { return S_OK; }

} // namespace QVUDPlugin
