// The binary shape of the contract: the identifiers' bytes, the order of every interface's
// table of operations (read from the Itanium ABI's encoding of a pointer to a virtual member
// function: 1 + the entry's byte offset), and the hyphenation-point enumerator's destructor
// entries after its operations. The records' sizes and offsets are asserted where they are
// declared.
#include <gtest/gtest.h>

#include "plugin-api/PlugInInterfaces.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Pins down the parts of the plug-in contract that a compiler would not report when they change:
// identifier bytes, the positions of operations in their tables, and the place of the enumerator's
// destructor. The identifiers are compared as raw memory. The positions are decoded from member
// function pointers and compared with numbers written out by hand. The last test calls a
// destructor straight through an object's table, as a host built separately would do. Decoding and
// call both depend on the Itanium C++ ABI.
TEST(PlugInIdentifiers, BytesInStorageOrder) {
    struct Case {
        const char *name;
        CFUUIDBytes id;
        std::vector<std::uint8_t> bytes;
    };
    // The expected bytes are written out again instead of being derived from the constants, so a
    // slip in a constant can't repeat itself here.
    const std::vector<Case> cases = {
        {"IID_IUnknown", IID_IUnknown, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x46}},
        {"IID_ITypeInfo",
         IID_ITypeInfo,
         {0x00, 0x02, 0x04, 0x01, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}},
        {"IID_IClassFactory",
         IID_IClassFactory,
         {0x7A, 0xC3, 0x3E, 0xF2, 0x42, 0x47, 0x11, 0xD8, 0xA0, 0xF7, 0x00, 0x03, 0x93, 0xC3, 0x60,
          0xA2}},
        {"IID_IQVPProvider",
         IID_IQVPProvider,
         {0xE1, 0x2B, 0x91, 0x2A, 0x7C, 0x22, 0x49, 0xD5, 0x8F, 0x10, 0x17, 0x4F, 0xD5, 0xB2, 0xA2,
          0xE1}},
        {"IID_IQVPWordBasedSpellChecker",
         IID_IQVPWordBasedSpellChecker,
         {0x27, 0x85, 0x0D, 0xA0, 0x72, 0x79, 0x4E, 0x07, 0xBD, 0x7D, 0xF7, 0x25, 0x32, 0x85, 0x65,
          0x83}},
        {"IID_IQVPHyphenation",
         IID_IQVPHyphenation,
         {0x91, 0x9D, 0x39, 0x4A, 0x43, 0x69, 0x44, 0x69, 0xA5, 0x99, 0x25, 0x2F, 0x26, 0x2A, 0x33,
          0x83}},
        {"IID_IQVPUserDictionary",
         IID_IQVPUserDictionary,
         {0xB5, 0x89, 0xE7, 0xAB, 0xE4, 0x25, 0x42, 0x8B, 0xBE, 0x7E, 0x3C, 0xE1, 0xBB, 0xDC, 0xD7,
          0xF1}},
        {"IID_IQVPThesaurus",
         IID_IQVPThesaurus,
         {0x33, 0xA6, 0x1F, 0x61, 0xF7, 0x66, 0x4A, 0xCB, 0x92, 0x55, 0xFC, 0x43, 0xAF, 0x59, 0x25,
          0x4F}},
        {"CLSID_VemoUDPlugin",
         CLSID_VemoUDPlugin,
         {0x20, 0x42, 0x87, 0x40, 0x1B, 0xA4, 0x48, 0x39, 0xB5, 0x05, 0x67, 0x7C, 0xA7, 0x38, 0x5D,
          0x7A}},
        {"CLSID_SampleProvider",
         CLSID_SampleProvider,
         {0xA6, 0x98, 0x29, 0xEE, 0x7D, 0x93, 0x45, 0xBA, 0xAA, 0xBB, 0x99, 0xD7, 0xAD, 0x55, 0xC3,
          0xB4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(16);
        // Copies the stored bytes as they lie in memory, so the order of the fields in CFUUIDBytes
        // is checked along with their values.
        std::memcpy(bytes.data(), &c.id, 16);
        EXPECT_EQ(bytes, c.bytes);
    }
    // The base interface is not the identifier with C0 in byte 8.
    EXPECT_FALSE(IsEqualGUID(IID_IUnknown, QVPMakeUUID("00000000-0000-0000-C000-000000000046")));
    // The counterpart of the check above: the same text with zeros in byte 8 must match, which
    // shows that the mismatch comes from that byte.
    EXPECT_TRUE(IsEqualGUID(IID_IUnknown, QVPMakeUUID("00000000-0000-0000-0000-000000000046")));
}

// The 0-based entry of a virtual operation in its class's table.
template <class Method> std::size_t EntryOf(Method method) {
    // The two words of a member function pointer in this ABI: the encoded entry or address, then
    // the adjustment to the object pointer.
    struct Representation {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    } r;
    // Guards the copy below, which would read past the pointer or miss part of it if the sizes
    // differed.
    static_assert(sizeof(Method) == sizeof(Representation), "an Itanium member pointer");
    // The language offers no cast from a member pointer to an integer, so the representation is
    // copied out.
    std::memcpy(&r, &method, sizeof r);
    // An ordinary function is encoded by its address, which is even here. The low bit set marks an
    // offset into the table.
    EXPECT_EQ(r.pointer & 1u, 1u) << "not a virtual operation";
    // An adjustment other than 0 would mean that the operation belongs to a base at another
    // offset, and the entry would count in that base's table.
    EXPECT_EQ(r.adjustment, 0);
    // With 8-byte pointers, an encoded 25 gives (25 - 1) / 8 = 3, the fourth operation.
    return (r.pointer - 1) / sizeof(void *);
}

TEST(PlugInInterfaces, OperationsStandInTheirTableInOrder) {
    struct Case {
        const char *name;
        std::size_t entry;
        // The operation's number in its interface, counted from 1 at QueryInterface.
        std::size_t number;
    };
    // Operations of the derived interfaces start at 4, because the three inherited from IUnknown
    // fill the first entries. An operation inserted or moved in a header shifts those behind it
    // and fails their rows, so new operations belong after the existing ones.
    const std::vector<Case> cases = {
        {"IUnknown::QueryInterface", EntryOf(&IUnknown::QueryInterface), 1},
        {"IUnknown::AddRef", EntryOf(&IUnknown::AddRef), 2},
        {"IUnknown::Release", EntryOf(&IUnknown::Release), 3},
        {"IClassFactory::CreateInstance", EntryOf(&IClassFactory::CreateInstance), 4},
        {"IClassFactory::LockServer", EntryOf(&IClassFactory::LockServer), 5},
        {"ITypeLib::GetTypeInfoCount", EntryOf(&ITypeLib::GetTypeInfoCount), 4},
        {"ITypeLib::GetTypeInfo", EntryOf(&ITypeLib::GetTypeInfo), 5},
        {"ITypeLib::GetTypeInfoType", EntryOf(&ITypeLib::GetTypeInfoType), 6},
        {"ITypeLib::GetTypeInfoOfGuid", EntryOf(&ITypeLib::GetTypeInfoOfGuid), 7},
        {"ITypeInfo::CreateInstance", EntryOf(&ITypeInfo::CreateInstance), 4},
        {"IQVPProvider::GetPropertyValue", EntryOf(&IQVPProvider::GetPropertyValue), 4},
        {"IQVPProvider::SetPropertyValue", EntryOf(&IQVPProvider::SetPropertyValue), 5},
        {"IQVPWordBasedSpellChecker::Initialize", EntryOf(&IQVPWordBasedSpellChecker::Initialize),
         4},
        {"IQVPWordBasedSpellChecker::SetContext", EntryOf(&IQVPWordBasedSpellChecker::SetContext),
         5},
        {"IQVPWordBasedSpellChecker::IsWord", EntryOf(&IQVPWordBasedSpellChecker::IsWord), 6},
        {"IQVPWordBasedSpellChecker::GetSuggestionList",
         EntryOf(&IQVPWordBasedSpellChecker::GetSuggestionList), 7},
        {"IQVPWordBasedSpellChecker::ReInitialiseSearchPath",
         EntryOf(&IQVPWordBasedSpellChecker::ReInitialiseSearchPath), 8},
        {"IQVPWordBasedSpellChecker::SetDictionaryUsage",
         EntryOf(&IQVPWordBasedSpellChecker::SetDictionaryUsage), 9},
        {"IQVPHyphenation::InitHyphenation", EntryOf(&IQVPHyphenation::InitHyphenation), 4},
        {"IQVPHyphenation::GetHyphenationPoints", EntryOf(&IQVPHyphenation::GetHyphenationPoints),
         5},
        {"IQVPHyphenation::CutWord", EntryOf(&IQVPHyphenation::CutWord), 6},
        {"IQVPHyphenation::ReInitialiseSearchPath",
         EntryOf(&IQVPHyphenation::ReInitialiseSearchPath), 7},
        {"IQVPHyphenation::SetDictionaryUsage", EntryOf(&IQVPHyphenation::SetDictionaryUsage), 8},
        {"IQVPUserDictionary::Initialize", EntryOf(&IQVPUserDictionary::Initialize), 4},
        {"IQVPUserDictionary::AddWord", EntryOf(&IQVPUserDictionary::AddWord), 5},
        {"IQVPUserDictionary::AddWords", EntryOf(&IQVPUserDictionary::AddWords), 6},
        {"IQVPUserDictionary::EraseWord", EntryOf(&IQVPUserDictionary::EraseWord), 7},
        {"IQVPUserDictionary::AddWordPair", EntryOf(&IQVPUserDictionary::AddWordPair), 8},
        {"IQVPUserDictionary::EraseAllWords", EntryOf(&IQVPUserDictionary::EraseAllWords), 9},
        {"IQVPUserDictionary::AddHyphenPoint", EntryOf(&IQVPUserDictionary::AddHyphenPoint), 10},
        {"IQVPUserDictionary::RemoveHyphenPoint", EntryOf(&IQVPUserDictionary::RemoveHyphenPoint),
         11},
        {"IQVPUserDictionary::ClearAllHyphens", EntryOf(&IQVPUserDictionary::ClearAllHyphens), 12},
        {"IQVPThesaurus::Initialize", EntryOf(&IQVPThesaurus::Initialize), 4},
        {"IQVPThesaurus::Lookup", EntryOf(&IQVPThesaurus::Lookup), 5},
        {"IEnumQVPString::Next", EntryOf(&IEnumQVPString::Next), 4},
        {"IEnumQVPString::Skip", EntryOf(&IEnumQVPString::Skip), 5},
        {"IEnumQVPString::Reset", EntryOf(&IEnumQVPString::Reset), 6},
        {"IEnumQVPString::Clone", EntryOf(&IEnumQVPString::Clone), 7},
        {"IEnumHyphenationPoint::Next", EntryOf(&IEnumHyphenationPoint::Next), 4},
        {"IEnumHyphenationPoint::Skip", EntryOf(&IEnumHyphenationPoint::Skip), 5},
        {"IEnumHyphenationPoint::Reset", EntryOf(&IEnumHyphenationPoint::Reset), 6},
        {"IEnumHyphenationPoint::Clone", EntryOf(&IEnumHyphenationPoint::Clone), 7},
        {"IEnumQVPThesaurusEntry::Next", EntryOf(&IEnumQVPThesaurusEntry::Next), 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The numbers count from 1 and the entries from 0.
        EXPECT_EQ(c.entry, c.number - 1);
    }
}

// A minimal enumerator that records its destruction.
class RecordingEnumerator : public IEnumHyphenationPoint {
public:
    // Keeps a reference to the caller's flag, which therefore has to outlive the object.
    explicit RecordingEnumerator(bool &destroyed_) : destroyed(destroyed_) {}
    // The flag is the only trace left once the object is gone, which is why it lives outside it.
    ~RecordingEnumerator() override { destroyed = true; }
    HRESULT QueryInterface(CFUUIDBytes, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed and Release does not delete, so the object can end only through its
    // destructor.
    unsigned AddRef() override { return 1; }
    unsigned Release() override { return 1; }
    // Reports an empty sequence: nothing fetched, and S_FALSE for fewer elements than asked.
    HRESULT Next(unsigned, QVHyphenationPoint *, unsigned *fetched) override {
        *fetched = 0;
        return S_FALSE;
    }
    HRESULT Skip(unsigned) override { return S_FALSE; }
    HRESULT Reset() override { return S_OK; }
    HRESULT Clone(IEnumHyphenationPoint **) override { return E_FAIL; }

private:
    bool &destroyed;
};

TEST(PlugInInterfaces, HyphenationPointEnumeratorDestructorFollowsClone) {
    // Entries 7 and 8 (after Clone at 6) are the complete and the deleting destructor; a host
    // that deletes an enumerator calls entry 8.
    bool destroyed = false;
    // No delete follows in this test, because the call through the table frees the object. A
    // second one would free it twice.
    IEnumHyphenationPoint *enumerator = new RecordingEnumerator(destroyed);
    // The ABI passes the object as a plain first argument, which lets a free function type stand
    // in for the destructor.
    typedef void (*DeletingDestructor)(IEnumHyphenationPoint *);
    // The first word of the object points at entry 0 of its table, so the index used below is the
    // same count that EntryOf gives.
    void *const *table = *reinterpret_cast<void *const *const *>(enumerator);
    // The deleting destructor destroys the object and then frees its memory. The complete
    // destructor in entry 7 would leave the memory allocated.
    reinterpret_cast<DeletingDestructor>(table[8])(enumerator);
    // The flag is set by the derived class, so the entry reached its destructor through a pointer
    // to the interface.
    EXPECT_TRUE(destroyed);
}

} // namespace
