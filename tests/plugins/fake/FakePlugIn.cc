// The scripted plug-in of FakePlugIn.h, built as a module and loaded from bundles. (A .cc file:
// it is a module of the tests, not a test program.)
#include "FakePlugIn.h"

#include "plugin-api/PlugInObject.h"

#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>

// Answers the linguistic plug-in interfaces from one shared script instead of from real language
// data, and writes down what the host did. The host reaches FakePlugInFactory, which hands out a
// class factory; that makes a provider, and the provider's QueryInterface makes the spell
// checkers, hyphenators, user dictionaries and thesauri. Lookups on these hand results back
// through enumerators. Scriptable calls pass through Enter, which counts them and decides whether
// they throw, fail or go on. The test must fill the script before the calls it wants to steer,
// since answers are looked up at the moment of the call.
#define FAKE_EXPORT __attribute__((visibility("default")))

namespace fakeplugin {
namespace {

// Never destroyed: objects that outlive the test program's statics still count themselves in it.
Script &g_script = *new Script;
// The provider object and the class factory's CreateInstance may be called from any thread at
// once (the contract's rule): they take this lock around everything they record. The other
// objects are used by one thread.
std::mutex g_providerLock;

// A negative length means the text ends at its 0 unit; otherwise exactly length units are taken, 0
// units included. Null gives an empty text, so callers can pass on an argument unchecked.
std::u16string TextOf(const UniChar *text, long length = -1) {
    if (!text)
        return std::u16string();
    const char16_t *units = reinterpret_cast<const char16_t *>(text);
    return length < 0 ? std::u16string(units) : std::u16string(units, std::size_t(length));
}

// A new text with a 0 unit, made with array new (strings an enumerator owns).
UniChar *NewText(const std::u16string &text) {
    // One unit more than the text for the closing 0, which the copy below leaves out: "again"
    // takes 6 units, 5 of them copied.
    UniChar *copy = new UniChar[text.size() + 1];
    std::memcpy(copy, text.data(), text.size() * sizeof(UniChar));
    copy[text.size()] = 0;
    return copy;
}

// For strings whose ownership passes to the host: they come from SysAllocStringLen and not from
// array new, so they must be freed with the matching Sys call. NewText is for strings that stay
// with the plug-in.
UniChar *PlugInString(const std::u16string &text) {
    return SysAllocStringLen(reinterpret_cast<const UniChar *>(text.data()), text.size());
}

// Throws what the script says a throwing call throws.
[[noreturn]] void Throw() {
    // An int is not derived from std::exception, so only a catch-all handler in the host stops it;
    // the other branch can be caught as std::exception and carries a text to compare.
    if (g_script.throwsNoStandardException)
        throw 42;
    throw std::runtime_error(g_script.thrownText);
}

// Counts the call; throws when the script says so; the scripted failure's result when there is
// one, else S_OK.
HRESULT Enter(Call call) {
    // Counted before anything can go wrong, so calls that throw or fail show up in Calls() too.
    // The order below matters: a throw wins over the succeedTimes limit, and the limit wins over a
    // scripted result.
    const unsigned count = ++g_script.calls[static_cast<int>(call)];
    if (g_script.throws.count(call))
        Throw();
    // With succeedTimes of 2, counts 1 and 2 pass this check and count 3 gives E_FAIL. A call
    // within its limit can still get a result from failures below. A limit of 0 fails from the
    // first call on.
    auto limit = g_script.succeedTimes.find(call);
    if (limit != g_script.succeedTimes.end() && count > limit->second)
        return E_FAIL;
    auto failure = g_script.failures.find(call);
    return failure == g_script.failures.end() ? S_OK : failure->second;
}

// The plug-in contract's reference counting and interface serving, and the script's record of
// the object's life.
template <class Interface, Kind kKind> class Object : public PlugInObject<Interface> {
public:
    // Done in the shared base so that no object kind can forget it. The made count only grows
    // while live goes down again in the destructor, so a live count above its earlier value means
    // the host still holds a reference.
    Object() {
        ++g_script.live[static_cast<int>(kKind)];
        ++g_script.made[static_cast<int>(kKind)];
    }
    ~Object() override { --g_script.live[static_cast<int>(kKind)]; }
};

// ----- User dictionaries -----

class UserDictionary : public Object<IQVPUserDictionary, Kind::UserDictionary> {
public:
    // The record is appended first because Record() finds it through serial: the first object sees
    // a size of 1, takes serial 1 and uses index 0. Before serial is set, Valid() is false and
    // Record() would give the orphan.
    UserDictionary() {
        g_script.dictionaries.emplace_back();
        serial = static_cast<int>(g_script.dictionaries.size());
        Record().serial = serial;
    }
    // The record stays in the script after the object is gone, with alive cleared, so a test can
    // still read its words and see that it was released.
    ~UserDictionary() override {
        if (Valid())
            Record().alive = false;
    }
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        return ServeInterface(iid, IID_IQVPUserDictionary, out);
    }
    // The arguments are recorded before Enter, so a test sees them even when the call is scripted
    // to fail. Null is recorded as an empty string.
    HRESULT Initialize(const char *locale, const char *path) override {
        Record().locale = locale ? locale : "";
        Record().path = path ? path : "";
        return Enter(Call::DictionaryInitialize);
    }
    HRESULT AddWord(UniChar *word) override {
        // Any result other than S_OK ends the call here, a scripted success code such as S_FALSE
        // included, and the word is then not recorded. The other calls written this way behave the
        // same.
        if (HRESULT r = Enter(Call::AddWord))
            return r;
        Record().words.insert(TextOf(word));
        return S_OK;
    }
    HRESULT AddWords(short count, UniChar **words) override {
        if (HRESULT r = Enter(Call::AddWords))
            return r;
        // The size of each batch is kept apart from the words, since the set merges duplicates and
        // so cannot show how the host split its words into calls.
        Record().addWordsCounts.push_back(count);
        for (short i = 0; i < count; ++i)
            Record().words.insert(TextOf(words[i]));
        return S_OK;
    }
    HRESULT EraseWord(UniChar *word) override {
        if (HRESULT r = Enter(Call::EraseWord))
            return r;
        // Erasing a word that is not held changes nothing and still succeeds. The word must match
        // a whole entry, so a misspelling alone does not remove its pair.
        Record().words.erase(TextOf(word));
        return S_OK;
    }
    HRESULT AddWordPair(UniChar *misspelling, UniChar *correction) override {
        if (HRESULT r = Enter(Call::AddWordPair))
            return r;
        // A pair is one entry, with unit 1 between its halves: "teh" and "the" give "teh", 1,
        // "the". Holds compares whole entries, so a pair makes neither of its words count as held.
        Record().words.insert(TextOf(misspelling) + u'\x01' + TextOf(correction));
        return S_OK;
    }
    HRESULT EraseAllWords() override {
        if (HRESULT r = Enter(Call::EraseAllWords))
            return r;
        Record().words.clear();
        return S_OK;
    }
    // The three hyphen calls succeed without passing through Enter, so they are neither counted
    // nor open to scripted failures.
    HRESULT AddHyphenPoint(UniChar *, short) override { return S_OK; }
    HRESULT RemoveHyphenPoint(UniChar *, short) override { return S_OK; }
    HRESULT ClearAllHyphens(UniChar *) override { return S_OK; }

    int Serial() const { return serial; }
    // A Reset of the script forgets the records of objects made before it.
    bool Valid() const { return serial >= 1 && serial <= int(g_script.dictionaries.size()); }
    bool Holds(const std::u16string &word) const {
        return Valid() && g_script.dictionaries[serial - 1].words.count(word) != 0;
    }

private:
    // Gives the object's own record, or one shared orphan when the script's list is too short for
    // this serial, as for serial 2 after a Reset emptied the list. Writes from such an object then
    // land where no test reads them instead of beyond the end of the vector.
    DictionaryRecord &Record() {
        static DictionaryRecord orphan;
        return Valid() ? g_script.dictionaries[serial - 1] : orphan;
    }
    int serial = 0;
};

// Turns a list from the host into this module's own objects and replaces serials with their serial
// numbers in list order. The cast is unchecked, so each entry must be a dictionary this module
// made. No reference is added: whoever keeps the result relies on the caller to keep the
// dictionaries alive.
std::vector<UserDictionary *> Dictionaries(IQVPUserDictionary **list, unsigned count,
                                           std::vector<int> &serials) {
    std::vector<UserDictionary *> kept;
    serials.clear();
    for (unsigned i = 0; i < count; ++i) {
        auto *dictionary = static_cast<UserDictionary *>(list[i]);
        kept.push_back(dictionary);
        serials.push_back(dictionary->Serial());
    }
    return kept;
}

// ----- Enumerators -----

class StringEnumerator : public Object<IEnumQVPString, Kind::StringEnumerator> {
public:
    // Copies the texts, so later changes to the script do not alter an enumeration already handed
    // out.
    explicit StringEnumerator(const std::vector<std::u16string> &texts) {
        for (const std::u16string &text : texts)
            strings.push_back(NewText(text));
    }
    // The host only borrows the delivered strings: they are valid until the enumerator is released
    // and must not be freed by the host. The endless text is not in the list and needs its own
    // delete.
    ~StringEnumerator() override {
        for (UniChar *text : strings)
            delete[] text;
        delete[] again;
    }
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        return ServeInterface(iid, IID_IUnknown, out);
    }
    HRESULT Next(unsigned count, UniChar **out, unsigned *fetched) override {
        *fetched = 0;
        // Endless mode hands out the same pointer over and over and leaves the cursor alone. S_OK
        // with a full batch each time means that a host reading until S_FALSE must set its own
        // limit.
        if (g_script.endlessEnumerators) {
            while (*fetched < count)
                out[(*fetched)++] = again;
            return S_OK;
        }
        while (cursor < strings.size() && *fetched < count)
            out[(*fetched)++] = strings[cursor++];
        // S_FALSE means fewer than asked for, not nothing: 3 strings read in batches of 2 give 2
        // with S_OK, then 1 with S_FALSE. With exactly 2 strings the first batch is S_OK and the
        // end shows only in the next call, with 0 fetched.
        return *fetched < count ? S_FALSE : S_OK;
    }
    HRESULT Skip(unsigned) override { return E_FAIL; }
    HRESULT Reset() override { return E_FAIL; }
    HRESULT Clone(IEnumQVPString **) override { return E_FAIL; }

private:
    std::vector<UniChar *> strings;
    std::size_t cursor = 0;
    UniChar *again = NewText(u"again"); // what an endless enumerator delivers
};

class PointEnumerator : public Object<IEnumHyphenationPoint, Kind::PointEnumerator> {
public:
    explicit PointEnumerator(const std::vector<QVHyphenationPoint> &points_) : points(points_) {}
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        return ServeInterface(iid, IID_IUnknown, out);
    }
    // Follows the same batch rule as StringEnumerator, but the points are copied into the caller's
    // array, so nothing delivered depends on the enumerator's life.
    HRESULT Next(unsigned count, QVHyphenationPoint *out, unsigned *fetched) override {
        *fetched = 0;
        if (g_script.endlessEnumerators) {
            while (*fetched < count)
                out[(*fetched)++] = QVHyphenationPoint{1, 0, 0};
            return S_OK;
        }
        while (cursor < points.size() && *fetched < count)
            out[(*fetched)++] = points[cursor++];
        return *fetched < count ? S_FALSE : S_OK;
    }
    HRESULT Skip(unsigned) override { return E_FAIL; }
    HRESULT Reset() override { return E_FAIL; }
    HRESULT Clone(IEnumHyphenationPoint **) override { return E_FAIL; }

private:
    std::vector<QVHyphenationPoint> points;
    std::size_t cursor = 0;
};

class EntryEnumerator : public Object<IEnumQVPThesaurusEntry, Kind::EntryEnumerator> {
public:
    explicit EntryEnumerator(const std::vector<Meaning> &meanings_) : meanings(meanings_) {}
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        return ServeInterface(iid, IID_IUnknown, out);
    }
    // Every string and array of a delivered record passes to the caller.
    HRESULT Next(unsigned count, QVPThesaurusEntry *out, unsigned *fetched) override {
        *fetched = 0;
        // One entry with the first text "again", two empty texts and a single group of kind 0
        // holding "again", so endless entries have the full nested shape too.
        const Meaning endless{u"again", u"", u"", {{0, {u"again"}}}};
        while ((g_script.endlessEnumerators || cursor < meanings.size()) && *fetched < count) {
            // The cursor moves only in the scripted branch. Endless mode therefore never indexes
            // the list, which may be empty.
            const Meaning &m = g_script.endlessEnumerators ? endless : meanings[cursor++];
            QVPThesaurusEntry &entry = out[(*fetched)++];
            entry.first = PlugInString(m.first);
            entry.second = PlugInString(m.second);
            entry.third = PlugInString(m.third);
            entry.groupCount = static_cast<std::uint32_t>(m.groups.size());
            // The arrays come from array new and the strings from SysAllocStringLen, so the
            // receiver needs a different release for each. A meaning without groups still gets an
            // array, of length 0. Strings are made anew for each entry, endless ones included,
            // because the receiver owns them.
            entry.groups = new QVPThesaurusMeaning[m.groups.size()];
            for (std::size_t g = 0; g < m.groups.size(); ++g) {
                QVPThesaurusMeaning &group = entry.groups[g];
                group.kind = m.groups[g].first;
                group.stringCount = static_cast<std::uint32_t>(m.groups[g].second.size());
                group.strings = new UniChar *[m.groups[g].second.size()];
                for (std::size_t s = 0; s < m.groups[g].second.size(); ++s)
                    group.strings[s] = PlugInString(m.groups[g].second[s]);
            }
        }
        return *fetched < count ? S_FALSE : S_OK;
    }

private:
    std::vector<Meaning> meanings;
    std::size_t cursor = 0;
};

// ----- Services -----

class SpellChecker : public Object<IQVPWordBasedSpellChecker, Kind::SpellChecker> {
public:
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        return ServeInterface(iid, IID_IQVPWordBasedSpellChecker, out);
    }
    HRESULT Initialize(const char *locale) override {
        // Recorded before Enter, so the list also holds the locales of initializations scripted to
        // fail.
        g_script.checkerLocales.push_back(locale ? locale : "");
        return Enter(Call::CheckerInitialize);
    }
    HRESULT SetContext(unsigned) override { return Enter(Call::SetContext); }
    HRESULT IsWord(const UniChar *word, unsigned length, unsigned *result) override {
        if (HRESULT r = Enter(Call::IsWord))
            return r;
        const std::u16string text = TextOf(word, length);
        // Checked before all other answers: a word listed here gives result 0 along with S_FALSE,
        // even when statuses or a user dictionary also name it. This lets a test see whether the
        // host looks at the return value and not just at the result.
        if (g_script.isWordFalse.count(text)) {
            *result = 0;
            return S_FALSE;
        }
        *result = 1;
        // A scripted status wins over the accepted set; a word in neither keeps result 1.
        auto status = g_script.statuses.find(text);
        if (status != g_script.statuses.end())
            *result = status->second;
        else if (g_script.accepted.count(text))
            *result = 0;
        // Own user dictionaries: excluded words rejected, added words accepted.
        if (usage != kDictUseMainOnly) {
            // Excluded lists come first and return at once, so a word in both an excluded and an
            // added dictionary is rejected. An added word gets 0 even if a status was scripted for
            // it: status 4 becomes 0.
            for (UserDictionary *d : excluded) {
                if (d->Holds(text)) {
                    *result = 1;
                    return S_OK;
                }
            }
            for (UserDictionary *d : added) {
                if (d->Holds(text))
                    *result = 0;
            }
        }
        return S_OK;
    }
    HRESULT GetSuggestionList(const UniChar *word, unsigned length, IEnumQVPString **out) override {
        if (HRESULT r = Enter(Call::GetSuggestionList))
            return r;
        // A word without scripted suggestions gets an empty enumerator and S_OK, not a failure.
        auto found = g_script.suggestions.find(TextOf(word, length));
        *out = new StringEnumerator(
            found == g_script.suggestions.end() ? std::vector<std::u16string>() : found->second);
        return S_OK;
    }
    HRESULT ReInitialiseSearchPath(IQVPUserDictionary **addedList, unsigned addedCount,
                                   IQVPUserDictionary **excludedList,
                                   unsigned excludedCount) override {
        // Both lists replace the earlier ones before Enter runs, so the new search path holds even
        // when the call reports a scripted failure.
        added = Dictionaries(addedList, addedCount, g_script.checkerAdded);
        excluded = Dictionaries(excludedList, excludedCount, g_script.checkerExcluded);
        return Enter(Call::CheckerSearchPath);
    }
    HRESULT SetDictionaryUsage(LM_DictUseType usage_) override {
        g_script.checkerUsages.push_back(usage_);
        // The usage takes effect whatever Enter returns. Until a value other than kDictUseMainOnly
        // arrives, IsWord ignores the dictionaries given by the search path.
        usage = usage_;
        return Enter(Call::CheckerUsage);
    }

private:
    LM_DictUseType usage = kDictUseMainOnly;
    std::vector<UserDictionary *> added, excluded;
};

class Hyphenator : public Object<IQVPHyphenation, Kind::Hyphenator> {
public:
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        return ServeInterface(iid, IID_IQVPHyphenation, out);
    }
    HRESULT InitHyphenation(const char *locale) override {
        g_script.hyphenatorLocales.push_back(locale ? locale : "");
        return Enter(Call::InitHyphenation);
    }
    HRESULT GetHyphenationPoints(const UniChar *word, unsigned length,
                                 IEnumHyphenationPoint **out) override {
        if (HRESULT r = Enter(Call::GetHyphenationPoints))
            return r;
        auto found = g_script.points.find(TextOf(word, length));
        *out = new PointEnumerator(
            found == g_script.points.end() ? std::vector<QVHyphenationPoint>() : found->second);
        return S_OK;
    }
    HRESULT CutWord(const UniChar *word, unsigned length, QVHyphenationPoint *point,
                    UniChar **prefix, UniChar **suffix) override {
        if (HRESULT r = Enter(Call::CutWord))
            return r;
        const std::u16string text = TextOf(word, length);
        // Cuts are looked up by word and position together; the other fields of the point play no
        // part. An unscripted pair gives E_FAIL and leaves prefix and suffix untouched, so the
        // caller may read them only on success.
        auto found = g_script.cuts.find({text, point->position});
        if (found == g_script.cuts.end())
            return E_FAIL;
        *prefix = PlugInString(found->second.first);
        *suffix = PlugInString(found->second.second);
        return S_OK;
    }
    HRESULT ReInitialiseSearchPath(IQVPUserDictionary **addedList, unsigned addedCount,
                                   IQVPUserDictionary **excludedList,
                                   unsigned excludedCount) override {
        // Called just for the serials it records. The returned objects are dropped because this
        // hyphenator answers from the script alone.
        Dictionaries(addedList, addedCount, g_script.hyphenatorAdded);
        Dictionaries(excludedList, excludedCount, g_script.hyphenatorExcluded);
        return Enter(Call::HyphenatorSearchPath);
    }
    HRESULT SetDictionaryUsage(LM_DictUseType usage) override {
        g_script.hyphenatorUsages.push_back(usage);
        return Enter(Call::HyphenatorUsage);
    }
};

class Thesaurus : public Object<IQVPThesaurus, Kind::Thesaurus> {
public:
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        return ServeInterface(iid, IID_IQVPThesaurus, out);
    }
    HRESULT Initialize(const char *locale) override {
        g_script.thesaurusLocales.push_back(locale ? locale : "");
        return Enter(Call::ThesaurusInitialize);
    }
    HRESULT Lookup(const UniChar *word, unsigned length, IEnumQVPThesaurusEntry **out) override {
        if (HRESULT r = Enter(Call::Lookup))
            return r;
        auto found = g_script.meanings.find(TextOf(word, length));
        *out = new EntryEnumerator(found == g_script.meanings.end() ? std::vector<Meaning>()
                                                                    : found->second);
        return S_OK;
    }
};

// ----- Provider and class factory -----

bool IsOption(const char *name) {
    // Accepts only names from kQVPCapabilities, and refuses null. Both property calls rely on this
    // before they use the name as a map key.
    for (const QVPCapability &capability : kQVPCapabilities) {
        if (name && std::strcmp(name, capability.name) == 0)
            return true;
    }
    return false;
}

class Provider : public Object<IQVPProvider, Kind::Provider> {
public:
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        // Held to the end, so that counting the call and recording the new object in its
        // constructor form one step. The mutex is not recursive: code that already holds it must
        // not call this method.
        std::lock_guard<std::mutex> providerLocker(g_providerLock);
        *out = nullptr;
        IUnknown *made = nullptr;
        if (iid == IID_IQVPWordBasedSpellChecker) {
            // Enter runs before the object is made, so a refused query leaves the made and live
            // counts alone and out stays null.
            if (HRESULT r = Enter(Call::QuerySpellChecker))
                return r;
            made = new SpellChecker;
        } else if (iid == IID_IQVPHyphenation) {
            if (HRESULT r = Enter(Call::QueryHyphenation))
                return r;
            made = new Hyphenator;
        } else if (iid == IID_IQVPUserDictionary) {
            if (HRESULT r = Enter(Call::QueryUserDictionary))
                return r;
            made = new UserDictionary;
        } else if (iid == IID_IQVPThesaurus) {
            if (HRESULT r = Enter(Call::QueryThesaurus))
                return r;
            made = new Thesaurus;
        } else {
            return ServeInterface(iid, IID_IQVPProvider, out);
        }
        // The reference that passes to the caller, who gives it back with Release. Each query for
        // a service makes a new object; nothing is shared between two checkers.
        made->AddRef();
        *out = made;
        return S_OK;
    }
    HRESULT GetPropertyValue(const char *name, unsigned *value) override {
        std::lock_guard<std::mutex> providerLocker(g_providerLock);
        if (HRESULT r = Enter(Call::GetPropertyValue))
            return r;
        // Comes after Enter, so a call with an unknown name is counted although it fails. An
        // option that is known but was never set reads as 0, since the map lookup creates it with
        // that value.
        if (!IsOption(name))
            return E_FAIL;
        *value = g_script.options[name];
        return S_OK;
    }
    HRESULT SetPropertyValue(const char *name, unsigned value) override {
        std::lock_guard<std::mutex> providerLocker(g_providerLock);
        if (HRESULT r = Enter(Call::SetPropertyValue))
            return r;
        if (!IsOption(name))
            return E_FAIL;
        // Keeps each accepted switch in call order, repeats included, whereas options holds just
        // the latest value.
        g_script.optionSwitches.emplace_back(name, value);
        g_script.options[name] = value;
        return S_OK;
    }
};

class ClassFactory : public Object<IClassFactory, Kind::ClassFactory> {
public:
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        // Refuses only IID_IClassFactory; other identifiers still go to ServeInterface, so the
        // host gets an object that exists but cannot serve as a class factory.
        if (g_script.factoryWithoutClassFactory && iid == IID_IClassFactory) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return ServeInterface(iid, IID_IClassFactory, out);
    }
    HRESULT CreateInstance(IUnknown *, CFUUIDBytes iid, void **out) override {
        *out = nullptr;
        HRESULT entered;
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> providerLocker(g_providerLock);
            // The scripted failure is only remembered here and returned after the hook, so the
            // hook runs for failing calls too. If Enter throws, creating has not been raised yet
            // and the guard below does not exist, so the count stays balanced.
            entered = Enter(Call::CreateProvider);
            g_script.mostCreatingAtOnce =
                std::max(g_script.mostCreatingAtOnce, ++g_script.creating);
            // Copied under the lock and called outside it. A hook may then wait for a second
            // CreateInstance to arrive; with the lock held that call could not get in, and
            // mostCreatingAtOnce could never reach 2.
            hook = g_script.whileCreating;
        }
        // Lowers the count on each way out from here, an exception from the hook included. It
        // takes the lock itself, so it must not be destroyed while this thread holds it.
        struct Leaving {
            ~Leaving() {
                std::lock_guard<std::mutex> providerLocker(g_providerLock);
                --g_script.creating;
            }
        } leaving;
        if (hook)
            hook();
        if (entered != S_OK)
            return entered;
        Provider *provider;
        {
            // The lock covers the constructor, which changes the script's counts, and ends before
            // QueryInterface below, which takes the same lock.
            std::lock_guard<std::mutex> providerLocker(g_providerLock);
            provider = new Provider;
        }
        // A reference of this method's own, which keeps the provider alive during the query. On
        // success the count goes 1, 2, then 1 after Release, and that one is the caller's; when
        // the query fails, Release drops the last one.
        provider->AddRef();
        const HRESULT result = provider->QueryInterface(iid, out);
        provider->Release();
        return result;
    }
    HRESULT LockServer(bool) override { return S_OK; }
};

} // namespace
} // namespace fakeplugin

extern "C" {

// Gives a pointer to the module's single script, not a copy, so what a test sets is seen by the
// next plug-in call. The module keeps ownership.
FAKE_EXPORT fakeplugin::Script *FakePlugInScript() { return &fakeplugin::g_script; }

// The bundle's factory function: a class factory as its IUnknown, with one reference.
FAKE_EXPORT void *FakePlugInFactory(const void *, const CFUUIDBytes *) {
    // Checked before factoryDeclines, so throwing wins when both are set. Neither path makes a
    // class factory, so its made count stays as it was.
    if (fakeplugin::g_script.factoryThrows)
        fakeplugin::Throw();
    if (fakeplugin::g_script.factoryDeclines)
        return nullptr;
    auto *factory = new fakeplugin::ClassFactory;
    factory->AddRef();
    // The cast comes before the pointer turns into void *, which carries no type: the host reads
    // it back as an IUnknown, so it has to be that exact pointer.
    return static_cast<IUnknown *>(factory);
}
}
