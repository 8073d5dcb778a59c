#include "VemoUDPlugin/QVPlugInUserDictionary.h"

#include "TextConversion.h"
#include "VemoUDPlugin/EngineText.h"

namespace QVUDPlugin {

namespace {

bool SameText(const UniChar *a, const UniChar *b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

} // namespace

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
    engine.reset(new VemoUDEngine);
    return S_OK;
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
    // Room in the list first: once the index holds the copy, keeping it cannot fail.
    rememberedWords.reserve(rememberedWords.size() + 1);
    rememberedIndex.insert(copy.get());
    rememberedWords.push_back(std::move(copy));
}

HRESULT QVPlugInUserDictionary::AddWord(UniChar *word) {
    if (!word)
        return S_OK;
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
    for (short i = 0; i < count; ++i)
        AddWord(words[i]);
    return S_OK;
}

HRESULT QVPlugInUserDictionary::EraseWord(UniChar *word) {
    if (!word)
        return S_OK;
    auto it = Find(word);
    if (it != rememberedWords.end()) {
        rememberedIndex.erase(it->get());
        rememberedWords.erase(it);
    }
    const std::string text = EngineText(word);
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
    // A copy made with new[], as DeleteUniChars frees it.
    const std::unique_ptr<UniChar[]> combined(
        quorlex::CStringToUniChars(pair.c_str(), quorlex::kTextEncodingUTF8));
    return AddWord(combined.get());
}

HRESULT QVPlugInUserDictionary::EraseAllWords() {
    for (const OwnedPlugInString &copy : rememberedWords) {
        const std::string text = EngineText(copy.get());
        if (engine && !text.empty())
            engine->remove(text.c_str());
    }
    rememberedIndex.clear();
    rememberedWords.clear();
    return S_OK;
}

HRESULT QVPlugInUserDictionary::AddHyphenPoint(UniChar *, short) { return S_OK; }

HRESULT QVPlugInUserDictionary::RemoveHyphenPoint(UniChar *, short) { return S_OK; }

HRESULT QVPlugInUserDictionary::ClearAllHyphens(UniChar *) { return S_OK; }

} // namespace QVUDPlugin
