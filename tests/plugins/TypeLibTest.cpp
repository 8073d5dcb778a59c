// Type libraries over plug-in bundles: the (type, factory) pairs, the objects they make, the
// reference counts, and paths taken as they stand.
#include <gtest/gtest.h>

#include "PlugInTestSupport.h"
#include "plugins/TypeInfo.h"
#include "plugins/TypeLib.h"

#include <boost/intrusive_ptr.hpp>

#include <filesystem>

using namespace plugin_test;
using fakeplugin::Call;
using fakeplugin::Kind;

namespace {

// The four identifiers differ only in their last digits: two name types, two name factories.
// FindsTheFirstPairOfADeclaredType relies on kFactory never being declared as a type.
const std::string kType = "5A0E0F00-0000-4000-8000-000000000001";
const std::string kOtherType = "5A0E0F00-0000-4000-8000-000000000002";
const std::string kFactory = "5A0E0F00-0000-4000-8000-0000000000F1";
const std::string kMissingFactory = "5A0E0F00-0000-4000-8000-0000000000F2";

// Text must be a well-formed identifier, because the parse result is dereferenced without a check.
CFUUIDBytes Bytes(const std::string &text) { return quorlex::platform::Uuid::Parse(text)->Bytes(); }

// A bundle whose one type is made by the fake's factory and then by one whose function the
// module does not export.
class TypeLibTest : public ::testing::Test {
protected:
    // The property lines fix the pair numbers the tests use: 0 is kType with kFactory, 1 is kType
    // with kMissingFactory, and 2 is kOtherType with kFactory.
    void SetUp() override {
        path = dir.file("Fake.bundle");
        ASSERT_TRUE(MakeFakeBundle(
            path, {
                      "CFPlugInFactories/" + kFactory + " = FakePlugInFactory",
                      "CFPlugInFactories/" + kMissingFactory + " = NoSuchFunction",
                      "CFPlugInTypes/" + kType + ":array = " + kFactory + ", " + kMissingFactory,
                      "CFPlugInTypes/" + kOtherType + ":array = " + kFactory,
                  }));
        // The script lives in the loaded module, not in this fixture. It is reset here because the
        // tests compare its live counts with absolute numbers.
        script = ScriptOf(path);
        ASSERT_NE(script, nullptr);
        script->Reset();
    }

    // The caller gets one reference and must release it. ASSERT macros need a void function, so a
    // failed load is only recorded here, and the initial null goes back for the caller's own
    // ASSERT_NE.
    ITypeLib *Load() {
        ITypeLib *library = nullptr;
        const std::vector<UniChar> units = PathUnits(path);
        EXPECT_EQ(LoadTypeLib(units.data(), &library), S_OK);
        return library;
    }

    quorlex::test::TempDir dir;
    std::string path;
    fakeplugin::Script *script = nullptr;
};

TEST_F(TypeLibTest, ListsOnePairPerTypeAndFactoryInTheFilesOrder) {
    ITypeLib *library = Load();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetTypeInfoCount(), 3u);
    unsigned kind = 0;
    // Index 7 lies past the three pairs on purpose: the kind is expected for an index that has no
    // pair, whereas GetTypeInfo checks its index.
    EXPECT_EQ(library->GetTypeInfoType(7, &kind), S_OK);
    EXPECT_EQ(kind, kTypeKindCoClass);

    // Pair 0: the first factory of the first type makes the provider object.
    ITypeInfo *info = nullptr;
    ASSERT_EQ(library->GetTypeInfo(0, &info), S_OK);
    void *provider = nullptr;
    EXPECT_EQ(info->CreateInstance(nullptr, IID_IQVPProvider, &provider), S_OK);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(script->Live(Kind::Provider), 1);
    // The instance and its class factory are given back.
    EXPECT_EQ(script->Live(Kind::ClassFactory), 0);
    // This is the only reference to the provider, so the live count must drop from 1 to 0.
    static_cast<IUnknown *>(provider)->Release();
    EXPECT_EQ(script->Live(Kind::Provider), 0);
    EXPECT_EQ(info->Release(), 0u);

    // Pair 1: the second factory, whose function is missing.
    ASSERT_EQ(library->GetTypeInfo(1, &info), S_OK);
    provider = nullptr;
    // A factory whose function cannot be found gives the same result as a factory function that
    // returns null, as in HandsOnTheFailuresOfTheFactories.
    EXPECT_EQ(info->CreateInstance(nullptr, IID_IQVPProvider, &provider), E_OUTOFMEMORY);
    EXPECT_EQ(provider, nullptr);
    info->Release();

    // Past the last pair: refused, *out unchanged.
    ITypeInfo *untouched = reinterpret_cast<ITypeInfo *>(&kind);
    // Three pairs make 0 to 2 the valid indexes, so 3 is the first one refused. The address of
    // kind serves only as a recognisable pointer value and is never dereferenced.
    EXPECT_EQ(library->GetTypeInfo(3, &untouched), E_NOINTERFACE);
    EXPECT_EQ(untouched, reinterpret_cast<ITypeInfo *>(&kind));
    EXPECT_EQ(library->Release(), 0u);
}

TEST_F(TypeLibTest, FindsTheFirstPairOfADeclaredType) {
    ITypeLib *library = Load();
    ASSERT_NE(library, nullptr);
    ITypeInfo *info = nullptr;
    // kOtherType appears only in pair 2, so the lookup has to go past both pairs of kType.
    EXPECT_EQ(library->GetTypeInfoOfGuid(Bytes(kOtherType), &info), S_OK);
    ASSERT_NE(info, nullptr);
    void *provider = nullptr;
    EXPECT_EQ(info->CreateInstance(nullptr, IID_IQVPProvider, &provider), S_OK);
    static_cast<IUnknown *>(provider)->Release();
    info->Release();
    info = nullptr;
    // The file names kFactory as a factory but not as a type, and the lookup goes by type alone.
    // Clearing info first shows that the refused call stores nothing.
    EXPECT_EQ(library->GetTypeInfoOfGuid(Bytes(kFactory), &info), E_NOINTERFACE);
    EXPECT_EQ(info, nullptr);
    library->Release();
}

TEST_F(TypeLibTest, ServesOnlyItsOwnInterfaces) {
    ITypeLib *library = Load();
    ASSERT_NE(library, nullptr);
    // A TypeLib is no ITypeInfo: handing itself out under that identifier would let a caller
    // call CreateInstance on a table that has no such entry.
    void *out = library;
    // Out starts as a non-null pointer so that the next check proves a refused query clears it.
    // GetTypeInfo differs: it leaves its output as it was.
    EXPECT_EQ(library->QueryInterface(IID_ITypeInfo, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(library->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown *>(library));
    // The successful IUnknown query raised the count from 1 to 2, so this release leaves the
    // reference that Load handed over.
    EXPECT_EQ(library->Release(), 1u);

    ITypeInfo *info = nullptr;
    ASSERT_EQ(library->GetTypeInfo(0, &info), S_OK);
    // Each successful query adds a reference to the one from GetTypeInfo, making three. The
    // refused query below adds none, so the releases count down 2, 1, 0.
    for (const CFUUIDBytes &iid : {IID_IUnknown, IID_ITypeInfo}) {
        out = nullptr;
        EXPECT_EQ(info->QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, static_cast<IUnknown *>(info));
    }
    EXPECT_EQ(info->QueryInterface(IID_IQVPProvider, &out), E_NOINTERFACE);
    EXPECT_EQ(info->Release(), 2u);
    EXPECT_EQ(info->Release(), 1u);
    EXPECT_EQ(info->Release(), 0u);
    EXPECT_EQ(library->Release(), 0u);
}

TEST_F(TypeLibTest, CountsReferencesFromZero) {
    auto plugIn = quorlex::platform::PlugIn::Create(path);
    ASSERT_TRUE(plugIn);
    // A TypeLib made directly starts with no references, so its creator must call AddRef before
    // using Release. One from LoadTypeLib arrives with a reference already taken.
    TypeLib *library = new TypeLib(plugIn);
    EXPECT_EQ(library->AddRef(), 1u);
    EXPECT_EQ(library->AddRef(), 2u);
    EXPECT_EQ(library->Release(), 1u);
    // The sanitizer build reports the object if this does not destroy it.
    EXPECT_EQ(library->Release(), 0u);
}

TEST_F(TypeLibTest, HandsOnTheFailuresOfTheFactories) {
    ITypeLib *library = Load();
    ASSERT_NE(library, nullptr);
    ITypeInfo *info = nullptr;
    ASSERT_EQ(library->GetTypeInfo(0, &info), S_OK);
    struct Case {
        const char *name;
        bool declines;
        bool withoutClassFactory;
        bool failCreate;
        HRESULT expected;
    };
    // Each case stops creation one step later. The factory function returns null, then the object
    // it returns refuses IID_IClassFactory, then the class factory's CreateInstance returns the
    // scripted E_FAIL, which must reach the caller unchanged.
    const std::vector<Case> cases = {
        {"factory function makes nothing", true, false, false, E_OUTOFMEMORY},
        {"instance is no class factory", false, true, false, E_NOINTERFACE},
        {"class factory fails", false, false, true, E_FAIL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The switches are set after Reset, so that it cannot wipe the settings of the case about
        // to run.
        script->Reset();
        script->factoryDeclines = c.declines;
        script->factoryWithoutClassFactory = c.withoutClassFactory;
        if (c.failCreate)
            script->failures[Call::CreateProvider] = E_FAIL;
        void *provider = nullptr;
        EXPECT_EQ(info->CreateInstance(nullptr, IID_IQVPProvider, &provider), c.expected);
        EXPECT_EQ(provider, nullptr);
        // In the last two cases a class factory was really made, so a zero count shows that the
        // host released it on the failure path too.
        EXPECT_EQ(script->Live(Kind::ClassFactory), 0);
        EXPECT_EQ(script->Live(Kind::Provider), 0);
    }
    info->Release();
    library->Release();
}

TEST(LoadTypeLib, TakesFileSystemPathsAsTheyStand) {
    quorlex::test::TempDir dir;
    const std::vector<std::string> lines = FakeTypeLines(kType);
    ASSERT_TRUE(MakeFakeBundle(dir.file("My Plugin.bundle"), lines));
    ASSERT_TRUE(MakeFakeBundle(dir.file("Other.bundle"), lines));
    ASSERT_TRUE(MakeFakeBundle(dir.file("Has%2FSlash.bundle"), lines));
    // The folder must exist for "sub/../Other.bundle" to resolve through the file system. It is
    // also the case of a folder that is no bundle.
    std::filesystem::create_directory(dir.file("sub"));
    struct Case {
        std::string path;
        bool opens;
    };
    const std::vector<Case> cases = {
        {dir.file("My Plugin.bundle"), true},
        // Escapes are the folder name's own characters, never decoded: neither a space nor a
        // way into another folder.
        {dir.file("My%20Plugin.bundle"), false},
        {dir.file("sub/%2E%2E/Other.bundle"), false},
        {dir.file("Has%2FSlash.bundle"), true},
        {dir.file("sub/../Other.bundle"), true},
        {dir.file("sub"), false},
        {dir.file("Missing.bundle"), false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<UniChar> units = PathUnits(c.path);
        // The made-up address is only compared. A null start value could not tell an untouched
        // output from one set to null.
        ITypeLib *sentinel = reinterpret_cast<ITypeLib *>(0x10);
        ITypeLib *library = sentinel;
        const HRESULT result = LoadTypeLib(units.data(), &library);
        if (c.opens) {
            EXPECT_EQ(result, S_OK);
            // This has to be an ASSERT, because the next lines call through the pointer.
            ASSERT_NE(library, sentinel);
            // FakeTypeLines declares one type with one factory, hence one pair.
            EXPECT_EQ(library->GetTypeInfoCount(), 1u);
            EXPECT_EQ(library->Release(), 0u);
        } else {
            // Every path that does not open gives this one result, whether it is empty, missing or
            // a plain folder.
            EXPECT_EQ(result, E_OUTOFMEMORY);
            EXPECT_EQ(library, sentinel);
        }
    }
}

TEST(LoadTypeLib, ABundleWithoutTypesHasNoPairs) {
    quorlex::test::TempDir dir;
    const std::string path = dir.file("Plain.bundle");
    ASSERT_TRUE(MakeFakeBundle(path, {"QVPlugInName = Plain"}));
    const std::vector<UniChar> units = PathUnits(path);
    ITypeLib *library = nullptr;
    // Having no types is not a load failure: the library opens with an empty table, and index 0 is
    // already past its end.
    ASSERT_EQ(LoadTypeLib(units.data(), &library), S_OK);
    EXPECT_EQ(library->GetTypeInfoCount(), 0u);
    ITypeInfo *info = nullptr;
    EXPECT_EQ(library->GetTypeInfo(0, &info), E_NOINTERFACE);
    library->Release();
}

} // namespace
