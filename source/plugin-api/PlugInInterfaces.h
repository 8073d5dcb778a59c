#pragma once
// The COM-style interfaces between the library (the host) and a provider plug-in, with the
// identifiers, records, result codes and string allocator they use: the one header a plug-in
// includes. Reference counts change atomically; a provider object may be called from any thread,
// every other object by one thread at a time.
//
// Every interface is a class whose table of virtual operations starts with the three operations
// of IUnknown, with no entry before them; a derived interface continues after its base. No
// interface but IEnumHyphenationPoint has a virtual destructor (that would put two entries into
// the table): objects go away through Release, and the destructors here are protected.
//
// Reference rules: AddRef returns the new count; Release returns it and destroys the object at
// 0; a QueryInterface that succeeds adds one reference for the caller. The enumerators handed
// out by GetSuggestionList, GetHyphenationPoints and Lookup carry no reference, nor do the
// user-dictionary pointers passed to ReInitialiseSearchPath.

#include "platform/CFUUIDBytes.h"
#include "plugin-api/PlugInCapabilities.h"
#include "plugin-api/PlugInIdentifiers.h"
#include "plugin-api/PlugInString.h"
#include "plugin-api/PlugInTypes.h"

#include <type_traits>

class IUnknown {
public:
    // For an identifier the object serves: *out = the interface, one reference added, S_OK;
    // otherwise *out = null and E_NOINTERFACE.
    virtual HRESULT QueryInterface(CFUUIDBytes iid, void **out) = 0;
    virtual unsigned AddRef() = 0;
    virtual unsigned Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    // Makes the plug-in's provider object and answers QueryInterface(iid, out) on it.
    virtual HRESULT CreateInstance(IUnknown *outer, CFUUIDBytes iid, void **out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The library's own view of one (type, factory) pair of a bundle; plug-ins never implement it.
class ITypeInfo : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown *outer, CFUUIDBytes iid, void **out) = 0;

protected:
    ~ITypeInfo() = default;
};

// The library's own view of a bundle's types and factories; plug-ins never implement it.
class ITypeLib : public IUnknown {
public:
    virtual unsigned GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(unsigned index, ITypeInfo **out) = 0;
    virtual HRESULT GetTypeInfoType(unsigned index, unsigned *kind) = 0;
    virtual HRESULT GetTypeInfoOfGuid(CFUUIDBytes type, ITypeInfo **out) = 0;

protected:
    ~ITypeLib() = default;
};

// A plug-in's entry to everything. QueryInterface also serves the service identifiers the
// plug-in offers, making a new, independent object on every call.
class IQVPProvider : public IUnknown {
public:
    // name is one of kQVPCapabilities; *value non-zero when the option is on. Unknown names fail.
    virtual HRESULT GetPropertyValue(const char *name, unsigned *value) = 0;
    virtual HRESULT SetPropertyValue(const char *name, unsigned value) = 0;

protected:
    ~IQVPProvider() = default;
};

// One word list (added or excluded words) of one user dictionary. Words are UTF-16 texts
// ending in a 0 unit, owned by the caller and valid during the call only.
class IQVPUserDictionary : public IUnknown {
public:
    // locale and path are UTF-8; path names a scratch file that does not exist yet.
    virtual HRESULT Initialize(const char *locale, const char *path) = 0;
    virtual HRESULT AddWord(UniChar *word) = 0;
    virtual HRESULT AddWords(short count, UniChar **words) = 0;
    virtual HRESULT EraseWord(UniChar *word) = 0;
    virtual HRESULT AddWordPair(UniChar *misspelling, UniChar *correction) = 0;
    virtual HRESULT EraseAllWords() = 0;
    // The library never calls these three.
    virtual HRESULT AddHyphenPoint(UniChar *word, short position) = 0;
    virtual HRESULT RemoveHyphenPoint(UniChar *word, short position) = 0;
    virtual HRESULT ClearAllHyphens(UniChar *word) = 0;

protected:
    ~IQVPUserDictionary() = default;
};

// Strings delivered by Next stay owned by the enumerator (plain UTF-16 with a 0 unit).
class IEnumQVPString : public IUnknown {
public:
    // Up to count pointers into out, their number into *fetched: S_OK when count were
    // delivered, S_FALSE when fewer (the end).
    virtual HRESULT Next(unsigned count, UniChar **out, unsigned *fetched) = 0;
    // The library never calls these three.
    virtual HRESULT Skip(unsigned count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumQVPString **out) = 0;

protected:
    ~IEnumQVPString() = default;
};

class IQVPWordBasedSpellChecker : public IUnknown {
public:
    // Called once, first; locale is UTF-8 ("de_DE", "de_DE@1901", "lang_neutral").
    virtual HRESULT Initialize(const char *locale) = 0;
    virtual HRESULT SetContext(unsigned context) = 0;
    // Only S_OK makes *result meaningful: 0 accepted, any other value not.
    virtual HRESULT IsWord(const UniChar *word, unsigned length, unsigned *result) = 0;
    // Correction proposals, best first; the enumerator carries no reference.
    virtual HRESULT GetSuggestionList(const UniChar *word, unsigned length,
                                      IEnumQVPString **out) = 0;
    // The word lists consulted from now on. The arrays are valid during the call only; the
    // objects stay alive until the next call and carry no reference.
    virtual HRESULT ReInitialiseSearchPath(IQVPUserDictionary **added, unsigned addedCount,
                                           IQVPUserDictionary **excluded,
                                           unsigned excludedCount) = 0;
    virtual HRESULT SetDictionaryUsage(LM_DictUseType usage) = 0;

protected:
    ~IQVPWordBasedSpellChecker() = default;
};

class IEnumHyphenationPoint : public IUnknown {
public:
    // As IEnumQVPString::Next, copying records into out.
    virtual HRESULT Next(unsigned count, QVHyphenationPoint *out, unsigned *fetched) = 0;
    // The library never calls these three.
    virtual HRESULT Skip(unsigned count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumHyphenationPoint **out) = 0;
    // The library destroys the enumerator through this after the last Next.
    virtual ~IEnumHyphenationPoint() = default;
};

class IQVPHyphenation : public IUnknown {
public:
    // Called once, first.
    virtual HRESULT InitHyphenation(const char *locale) = 0;
    // The word's break points in increasing position; the enumerator carries no reference.
    virtual HRESULT GetHyphenationPoints(const UniChar *word, unsigned length,
                                         IEnumHyphenationPoint **out) = 0;
    // The two parts of the word broken at the point, as plug-in strings the caller frees.
    virtual HRESULT CutWord(const UniChar *word, unsigned length, QVHyphenationPoint *point,
                            UniChar **prefix, UniChar **suffix) = 0;
    virtual HRESULT ReInitialiseSearchPath(IQVPUserDictionary **added, unsigned addedCount,
                                           IQVPUserDictionary **excluded,
                                           unsigned excludedCount) = 0;
    virtual HRESULT SetDictionaryUsage(LM_DictUseType usage) = 0;

protected:
    ~IQVPHyphenation() = default;
};

// Only Next is part of the contract; a plug-in may add operations after it.
class IEnumQVPThesaurusEntry : public IUnknown {
public:
    // Fills up to count records: S_OK when count were filled, S_FALSE when fewer. Everything a
    // delivered record points to passes to the caller.
    virtual HRESULT Next(unsigned count, QVPThesaurusEntry *out, unsigned *fetched) = 0;

protected:
    ~IEnumQVPThesaurusEntry() = default;
};

class IQVPThesaurus : public IUnknown {
public:
    virtual HRESULT Initialize(const char *locale) = 0;
    // The word's meanings; the enumerator carries no reference.
    virtual HRESULT Lookup(const UniChar *word, unsigned length, IEnumQVPThesaurusEntry **out) = 0;

protected:
    ~IQVPThesaurus() = default;
};

// Counted holders (boost::intrusive_ptr and the like) of any interface. A holder gives its
// reference back as it goes, in a destructor that must not throw: a Release that throws (which
// the contract does not allow) is taken as done.
inline void intrusive_ptr_add_ref(IUnknown *object) { object->AddRef(); }
inline void intrusive_ptr_release(IUnknown *object) noexcept {
    try {
        object->Release();
    } catch (...) {
        // Only the other side's clean-up failed; nothing is left to give back.
    }
}

namespace qvp_detail {

// An interface is a pointer to its table of operations and nothing else; only the
// hyphenation-point enumerator has destructor entries, after its own operations.
template <class Interface, bool VirtualDestructor = false> constexpr bool IsInterfaceLayout() {
    return std::is_polymorphic<Interface>::value && std::is_abstract<Interface>::value &&
           sizeof(Interface) == sizeof(void *) &&
           std::has_virtual_destructor<Interface>::value == VirtualDestructor;
}

static_assert(IsInterfaceLayout<IUnknown>() && IsInterfaceLayout<IClassFactory>() &&
                  IsInterfaceLayout<ITypeInfo>() && IsInterfaceLayout<ITypeLib>() &&
                  IsInterfaceLayout<IQVPProvider>() && IsInterfaceLayout<IQVPUserDictionary>() &&
                  IsInterfaceLayout<IEnumQVPString>() &&
                  IsInterfaceLayout<IQVPWordBasedSpellChecker>() &&
                  IsInterfaceLayout<IEnumHyphenationPoint, true>() &&
                  IsInterfaceLayout<IQVPHyphenation>() &&
                  IsInterfaceLayout<IEnumQVPThesaurusEntry>() && IsInterfaceLayout<IQVPThesaurus>(),
              "every interface is one table pointer, without destructor entries in the table "
              "except the hyphenation-point enumerator's");

} // namespace qvp_detail
