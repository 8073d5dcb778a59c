// The plug-in built as a module, loaded the way a bundle's code is: only its entry points and
// identifiers are exported, it binds to its own definitions, and strings it allocates are freed
// by the loading side with the contract's char delete[] (checked by the sanitizer build).
#include <gtest/gtest.h>

#include "PlugInTestText.h"
#include "platform/CFUUID.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <string>
#include <vector>

using vemoud_test::Adopt;
using vemoud_test::Query;
using vemoud_test::ReadAll;
using vemoud_test::Text;

namespace {

// The functions are reached by name at run time, so the compiler cannot check these signatures;
// they have to be kept equal to the module's declarations by hand.
typedef HRESULT (*GetClassObjectFunction)(CFUUIDBytes, void **);
typedef void *(*FactoryFunction)(CFAllocatorRef, CFUUIDRef);

class Module : public ::testing::Test {
protected:
    void SetUp() override {
        // As plug-in code is loaded: never unloaded again (the plug-in's process-wide tables
        // stay where they are), its symbols kept to itself.
        handle = dlopen(QUORLEX_VEMOUD_MODULE, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    // Also runs when the load failed, hence the test for null. Closing only drops this test's use
    // of the module: the code stays mapped because it was loaded with RTLD_NODELETE, so a later
    // test gets the same globals again.
    void TearDown() override {
        if (handle)
            dlclose(handle);
    }
    // Gives null when the module does not export the name, so callers assert on the result before
    // calling through it.
    template <class Function> Function Symbol(const char *name) {
        return reinterpret_cast<Function>(dlsym(handle, name));
    }
    void *handle = nullptr;
};

TEST_F(Module, ExportsOnlyEntryPointsAndIdentifiers) {
    struct Case {
        const char *symbol;
        bool exported;
    };
    // C++ names stand in their mangled form because dlsym looks up the linker's names; changing a
    // signature or namespace changes the string needed here. A stale name in a false row would
    // pass without testing anything.
    const std::vector<Case> cases = {
        {"PluginFactory", true},
        {"PluginGetClassObject", true},
        {"VemoUDPluginGetClassObject", true},
        {"_ZN10QVUDPlugin12IID_IUnknownE", true},
        {"_ZN10QVUDPlugin16IID_IQVPProviderE", true},
        {"_ZN10QVUDPlugin20CLSID_SampleProviderE", true},
        // The plug-in's classes and the library helpers it carries stay inside.
        {"_ZN10QVUDPlugin12VemoUDEngine3addEPKc", false},
        {"_ZN10QVUDPlugin12gObjectCountE", false},
        {"_ZN7quorlex20UniCharsToUTF8StringEPKt", false},
        {"_ZN7quorlex17CStringToUniCharsEPKcj", false},
        {"_Z18CFUUIDGetUUIDBytesPK12CFUUIDObject", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.symbol);
        // A lookup through the handle also searches the libraries the module depends on, so a
        // false row requires that none of those exports the name either.
        EXPECT_EQ(dlsym(handle, c.symbol) != nullptr, c.exported);
    }
}

TEST_F(Module, BindsToItsOwnDefinitions) {
    link_map *map = nullptr;
    ASSERT_EQ(dlinfo(handle, RTLD_DI_LINKMAP, &map), 0);
    bool symbolic = false;
    // Walks the module's dynamic section up to its end marker. A linker can record symbolic
    // binding as a tag of its own or as a bit in the flags entry, so either form counts. Without
    // it, a name defined in both the loading program and the module could bind to the program's
    // copy.
    for (const ElfW(Dyn) *d = map->l_ld; d->d_tag != DT_NULL; ++d)
        if (d->d_tag == DT_SYMBOLIC || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_SYMBOLIC)))
            symbolic = true;
    EXPECT_TRUE(symbolic);
}

TEST_F(Module, ServesUserWordsAndHandsOverStringsAcrossTheBoundary) {
    auto getClassObject = Symbol<GetClassObjectFunction>("VemoUDPluginGetClassObject");
    ASSERT_NE(getClassObject, nullptr);
    void *out = nullptr;
    ASSERT_EQ(getClassObject(::IID_IQVPProvider, &out), S_OK);
    auto provider = Adopt<IQVPProvider>(out);
    auto dictionary = Query<IQVPUserDictionary>(provider.get(), ::IID_IQVPUserDictionary);
    auto checker =
        Query<IQVPWordBasedSpellChecker>(provider.get(), ::IID_IQVPWordBasedSpellChecker);
    auto hyphenator = Query<IQVPHyphenation>(provider.get(), ::IID_IQVPHyphenation);
    ASSERT_TRUE(dictionary && checker && hyphenator);

    // The path is not meant to exist. Initialize still succeeds, and the words added below are
    // served without any dictionary file.
    ASSERT_EQ(dictionary->Initialize("lang_neutral", "/nonexistent/scratch"), S_OK);
    Text word(u"Quorlex");
    Text marked(u"Quor\u0002lex");
    Text teh(u"teh");
    Text the(u"the");
    dictionary->AddWord(word.get());
    // The same word again with a mark between r and l. The plain form is what IsWord is asked
    // about, and this one supplies the break point for it.
    dictionary->AddWord(marked.get());
    dictionary->AddWordPair(teh.get(), the.get());
    IQVPUserDictionary *added[] = {dictionary.get()};
    checker->ReInitialiseSearchPath(added, 1, nullptr, 0);
    hyphenator->ReInitialiseSearchPath(added, 1, nullptr, 0);

    // Starts at a value other than 0, so the check below proves that IsWord wrote its answer; 0
    // means the word was accepted.
    unsigned result = 99;
    EXPECT_EQ(checker->IsWord(word.get(), word.length(), &result), S_OK);
    EXPECT_EQ(result, 0u);
    IEnumQVPString *strings = nullptr;
    ASSERT_EQ(checker->GetSuggestionList(teh.get(), teh.length(), &strings), S_OK);
    // The test holds a reference of its own while ReadAll works through the strings, and the
    // Release after it must then be the last one.
    strings->AddRef();
    EXPECT_EQ(ReadAll(strings), (std::vector<std::u16string>{u"the"}));
    EXPECT_EQ(strings->Release(), 0u);

    IEnumHyphenationPoint *points = nullptr;
    ASSERT_EQ(hyphenator->GetHyphenationPoints(word.get(), word.length(), &points), S_OK);
    QVHyphenationPoint point{};
    unsigned fetched = 0;
    EXPECT_EQ(points->Next(3, &point, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    // No reference was taken on this enumerator, so it is deleted directly and not released.
    delete points;

    UniChar *prefix = nullptr;
    UniChar *suffix = nullptr;
    // The point just read goes straight into the cut. Quor is units 0 to 3, so the position is 3:
    // the prefix gets 4 units and the suffix lex gets 3, which is 6 bytes.
    ASSERT_EQ(hyphenator->CutWord(word.get(), word.length(), &point, &prefix, &suffix), S_OK);
    EXPECT_EQ(vemoud_test::ToU16(prefix), u"Quor");
    EXPECT_EQ(SysStringByteLen(suffix), 6u);
    // Made with new char[] inside the module, freed with delete[] of char here.
    SysFreeString(prefix);
    // Both strings belong to the caller, so each has to be freed separately.
    SysFreeString(suffix);
}

TEST_F(Module, FactoryFunctionMakesAClassFactory) {
    auto factoryFunction = Symbol<FactoryFunction>("PluginFactory");
    ASSERT_NE(factoryFunction, nullptr);
    // The whole path through the module's boundary: the exported function gives a factory, the
    // factory gives a provider, and the provider answers for an option.
    auto factory = Adopt<IUnknown>(
        factoryFunction(nullptr, CFUUIDCreateFromUUIDBytes(nullptr, ::CLSID_SampleProvider)));
    ASSERT_TRUE(factory);
    auto classFactory = Query<IClassFactory>(factory.get(), ::IID_IClassFactory);
    ASSERT_TRUE(classFactory);
    void *out = nullptr;
    ASSERT_EQ(classFactory->CreateInstance(nullptr, ::IID_IQVPProvider, &out), S_OK);
    auto provider = Adopt<IQVPProvider>(out);
    // Starts at 7, so reading 0 proves that the provider wrote the value.
    unsigned value = 7;
    EXPECT_EQ(provider->GetPropertyValue("IgnoreNumbers", &value), S_OK);
    EXPECT_EQ(value, 0u);
    // The plug-in's own identifier is not the type this function makes, so it gets null here just
    // as in the directly called version.
    EXPECT_EQ(factoryFunction(nullptr, CFUUIDCreateFromUUIDBytes(nullptr, ::CLSID_VemoUDPlugin)),
              nullptr);
}

} // namespace
