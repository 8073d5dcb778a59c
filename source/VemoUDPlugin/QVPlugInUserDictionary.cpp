#include "VemoUDPlugin/QVPlugInUserDictionary.h"

#include "TextConversion.h"
#include "VemoUDPlugin/EngineText.h"
#include "VemoUDPlugin/ResultOf.h"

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

QVPlugInUserDictionary::~QVPlugInUserDictionary() = default;

HRESULT QVPlugInUserDictionary::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IQVPUserDictionary, out);
}

HRESULT QVPlugInUserDictionary::Initialize(const char *, const char *) {
    return ResultOf([&] {
        engine.reset(new VemoUDEngine);
        return S_OK;
    });
}

QVPlugInUserDictionary::RememberedWords::iterator
QVPlugInUserDictionary::Find(const UniChar *word) {
    auto it = rememberedWords.begin();
    while (it != rememberedWords.end() && !SameText(it->get(), word))
        ++it;
    return it;
}

void QVPlugInUserDictionary::Remember(const UniChar *word) {
    OwnedPlugInString copy(SysAllocString(word));
    if (!copy)
        throw std::bad_alloc(); // a text too long for a plug-in string
    // Room in the list first: once the index holds the copy, keeping it cannot fail.
    rememberedWords.reserve(rememberedWords.size() + 1);
    rememberedIndex.insert(copy.get());
    rememberedWords.push_back(std::move(copy));
}

void QVPlugInUserDictionary::ForgetLast() {
    rememberedIndex.erase(rememberedWords.back().get());
    rememberedWords.pop_back();
}

HRESULT QVPlugInUserDictionary::Add(const UniChar *word) {
    if (!word)
        return S_OK;
    // Everything that can fail comes before the word is kept; a word the table cannot take is
    // not remembered either.
    const std::string text = EngineText(word);
    const bool remembered = rememberedIndex.count(word) != 0;
    if (!remembered)
        Remember(word);
    if (engine && !text.empty() && !engine->add(text.c_str())) {
        if (!remembered)
            ForgetLast();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT QVPlugInUserDictionary::AddWord(UniChar *word) {
    return ResultOf([&] { return Add(word); });
}

HRESULT QVPlugInUserDictionary::AddWords(short count, UniChar **words) {
    return ResultOf([&] {
        if (!words)
            return S_OK;
        // The first word that cannot be added ends the call with its failure.
        for (short i = 0; i < count; ++i) {
            const HRESULT added = Add(words[i]);
            if (added < 0)
                return added;
        }
        return S_OK;
    });
}

HRESULT QVPlugInUserDictionary::EraseWord(UniChar *word) {
    return ResultOf([&] {
        if (!word)
            return S_OK;
        const std::string text = EngineText(word);
        auto it = Find(word);
        if (it != rememberedWords.end()) {
            rememberedIndex.erase(it->get());
            rememberedWords.erase(it);
        }
        if (engine && !text.empty())
            engine->remove(text.c_str());
        return S_OK;
    });
}

HRESULT QVPlugInUserDictionary::AddWordPair(UniChar *misspelling, UniChar *correction) {
    return ResultOf([&] {
        const std::string key = EngineText(misspelling);
        const std::string text = EngineText(correction);
        // A pair with a side that has no UTF-8 form would be found by (or propose) an empty
        // word.
        if (key.empty() || text.empty())
            return S_OK;
        const std::string pair = key + VemoUDEngine::kPairSeparator + text;
        // A copy made with new[], as DeleteUniChars frees it.
        const std::unique_ptr<UniChar[]> combined(
            quorlex::CStringToUniChars(pair.c_str(), quorlex::kTextEncodingUTF8));
        return Add(combined.get());
    });
}

HRESULT QVPlugInUserDictionary::EraseAllWords() {
    return ResultOf([&] {
        // Each copy leaves the table, then the list, so that a failure on the way leaves the
        // words not yet removed remembered.
        while (!rememberedWords.empty()) {
            const std::string text = EngineText(rememberedWords.back().get());
            if (engine && !text.empty())
                engine->remove(text.c_str());
            ForgetLast();
        }
        return S_OK;
    });
}

HRESULT QVPlugInUserDictionary::AddHyphenPoint(UniChar *, short) { return S_OK; }

HRESULT QVPlugInUserDictionary::RemoveHyphenPoint(UniChar *, short) { return S_OK; }

HRESULT QVPlugInUserDictionary::ClearAllHyphens(UniChar *) { return S_OK; }

} // namespace QVUDPlugin
