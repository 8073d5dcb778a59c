// The plug-in's entry points, class factory and provider object: reference counts, the
// identifiers each object serves, the option table, and the counters of factories, server locks
// and provider instances coming back to where they were once everything is released.
#include <gtest/gtest.h>

#include "PlugInTestText.h"
#include "VemoUDPlugin/PlugInIdentifiers.h"
#include "VemoUDPlugin/PlugInProviderFactory.h"
#include "VemoUDPlugin/Server.h"
#include "VemoUDPlugin/VemoUDPluginEntryPoints.h"
#include "plugin-api/PlugInInterfaces.h"

#include <vector>

using vemoud_test::Adopt;
using vemoud_test::Query;

namespace {

// The counters before a test, compared with those after it.
class EntryPoints : public ::testing::Test {
protected:
    // The counters are globals of the plug-in that outlive a test, so each test measures against
    // the values it found instead of assuming zero.
    void SetUp() override {
        objects = QVUDPlugin::gObjectCount.load();
        locks = QVUDPlugin::gLockCount.load();
    }
    // Runs after the test body's locals are gone, so the smart pointers have already given back
    // their references and only a leaked one still counts. The provider count is held to 0, not to
    // a saved value, so a provider leaked by an earlier test fails here too.
    void TearDown() override {
        EXPECT_EQ(QVUDPlugin::gObjectCount.load(), objects) << "a factory is still alive";
        EXPECT_EQ(QVUDPlugin::gLockCount.load(), locks);
        EXPECT_EQ(QVUDPlugin::InstanceCountForFactory(QVUDPlugin::FactoryID()), 0)
            << "a provider object is still alive";
    }
    std::int32_t objects = 0;
    std::int32_t locks = 0;
};

TEST_F(EntryPoints, PlugInCopiesOfTheIdentifiersAreApartButEqual) {
    struct Case {
        const char *name;
        // References, not copies: the address comparison below needs the original objects, since
        // copied members would differ in address whatever they were copied from.
        const CFUUIDBytes &own;
        const CFUUIDBytes &contract;
    };
    const std::vector<Case> cases = {
        {"IID_IUnknown", QVUDPlugin::IID_IUnknown, ::IID_IUnknown},
        {"IID_ITypeInfo", QVUDPlugin::IID_ITypeInfo, ::IID_ITypeInfo},
        {"IID_IClassFactory", QVUDPlugin::IID_IClassFactory, ::IID_IClassFactory},
        {"IID_IQVPProvider", QVUDPlugin::IID_IQVPProvider, ::IID_IQVPProvider},
        {"IID_IQVPWordBasedSpellChecker", QVUDPlugin::IID_IQVPWordBasedSpellChecker,
         ::IID_IQVPWordBasedSpellChecker},
        {"IID_IQVPHyphenation", QVUDPlugin::IID_IQVPHyphenation, ::IID_IQVPHyphenation},
        {"IID_IQVPUserDictionary", QVUDPlugin::IID_IQVPUserDictionary, ::IID_IQVPUserDictionary},
        {"CLSID_SampleProvider", QVUDPlugin::CLSID_SampleProvider, ::CLSID_SampleProvider},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(IsEqualGUID(c.own, c.contract));
        // Equal bytes at two addresses show that the plug-in carries its own definition of the
        // identifier and does not share the contract's object.
        EXPECT_NE(&c.own, &c.contract);
    }
}

// Goes through both entry points, one call each, and expects the same behaviour from them.
TEST_F(EntryPoints, EachCallGivesANewProviderWithOneReference) {
    void *first = nullptr;
    void *second = nullptr;
    ASSERT_EQ(VemoUDPluginGetClassObject(::IID_IQVPProvider, &first), S_OK);
    ASSERT_EQ(PluginGetClassObject(::IID_IQVPProvider, &second), S_OK);
    ASSERT_NE(first, nullptr);
    // Both objects are still alive here, so different addresses really mean two objects and not
    // one address used again.
    EXPECT_NE(first, second);
    EXPECT_EQ(QVUDPlugin::InstanceCountForFactory(QVUDPlugin::FactoryID()), 2);
    auto *provider = static_cast<IQVPProvider *>(first);
    // The count runs 1, 2, 1, 0. Had the entry point left an extra reference on the new object,
    // this AddRef would give 3 and the last Release would not reach 0.
    EXPECT_EQ(provider->AddRef(), 2u);
    EXPECT_EQ(provider->Release(), 1u);
    EXPECT_EQ(provider->Release(), 0u);
    EXPECT_EQ(static_cast<IQVPProvider *>(second)->Release(), 0u);
}

TEST_F(EntryPoints, IdentifiersTheProviderDoesNotServeFail) {
    // The literal UUID is refused while the contract's IID_IUnknown is served, so the two must be
    // different values.
    const std::vector<CFUUIDBytes> refused = {::IID_IClassFactory, ::IID_ITypeInfo,
                                              ::IID_IQVPThesaurus,
                                              QVPMakeUUID("00000000-0000-0000-C000-000000000046")};
    for (const CFUUIDBytes &iid : refused) {
        // Starts as a non-null pointer, its own address, so that the null check below proves the
        // failing call cleared it.
        void *out = &out;
        EXPECT_EQ(VemoUDPluginGetClassObject(iid, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
}

TEST_F(EntryPoints, FactoryAsksTheNewProviderAndKeepsOnlyWhatItHandsOut) {
    void *factoryObject = nullptr;
    ASSERT_EQ(PluginGetClassObject(::IID_IUnknown, &factoryObject), S_OK)
        << "IID_IUnknown gives the provider itself";
    // The adopted pointer is a temporary that lives to the end of the whole statement. It
    // therefore holds the provider while Query asks it, and then gives back the entry point's
    // reference.
    EXPECT_TRUE(Query<IQVPProvider>(Adopt<IUnknown>(factoryObject).get(), ::IID_IQVPProvider));

    // Asked for a service, the new provider hands out a new service object and goes away.
    auto factory = Adopt<IUnknown>(
        PluginFactory(nullptr, CFUUIDCreateFromUUIDBytes(nullptr, ::CLSID_SampleProvider)));
    ASSERT_TRUE(factory);
    auto classFactory = Query<IClassFactory>(factory.get(), ::IID_IClassFactory);
    ASSERT_TRUE(classFactory);
    void *out = nullptr;
    // The factory builds a provider, puts the question to it and drops it. The caller receives
    // only the dictionary that the provider made.
    ASSERT_EQ(classFactory->CreateInstance(nullptr, ::IID_IQVPUserDictionary, &out), S_OK);
    auto dictionary = Adopt<IQVPUserDictionary>(out);
    // Checked while the dictionary is still held: a service object does not keep the provider that
    // made it alive.
    EXPECT_EQ(QVUDPlugin::InstanceCountForFactory(QVUDPlugin::FactoryID()), 0);
    EXPECT_EQ(dictionary->AddRef(), 2u);
    dictionary->Release();

    // out still holds the dictionary's address, so the null check shows that the failing call
    // overwrote it. The reference is not lost, because the smart pointer owns it. The provider
    // made for this question must be destroyed as well, or the fixture's count would not return to
    // 0.
    EXPECT_EQ(classFactory->CreateInstance(nullptr, ::IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(EntryPoints, FactoryFunctionAcceptsOnlyItsType) {
    EXPECT_EQ(PluginFactory(nullptr, nullptr), nullptr);
    EXPECT_EQ(PluginFactory(nullptr, CFUUIDCreateFromUUIDBytes(nullptr, ::CLSID_VemoUDPlugin)),
              nullptr);
    // Refused types must not leave a half-made factory behind, so the count has not moved.
    EXPECT_EQ(QVUDPlugin::gObjectCount.load(), objects);

    void *object =
        PluginFactory(nullptr, CFUUIDCreateFromUUIDBytes(nullptr, ::CLSID_SampleProvider));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(QVUDPlugin::gObjectCount.load(), objects + 1);
    auto factory = Adopt<IUnknown>(object);
    auto classFactory = Query<IClassFactory>(factory.get(), ::IID_IClassFactory);
    ASSERT_TRUE(classFactory);
    // The factory answers for IID_IClassFactory with its own address, unlike a provider asked for
    // a service, which hands out another object.
    EXPECT_EQ(static_cast<void *>(classFactory.get()), object);
    EXPECT_FALSE(Query<IQVPProvider>(factory.get(), ::IID_IQVPProvider));

    // Locks are counted apart from objects. The unlock below has to balance this call, or the
    // fixture's lock comparison fails.
    EXPECT_EQ(classFactory->LockServer(true), S_OK);
    EXPECT_EQ(QVUDPlugin::gLockCount.load(), locks + 1);
    EXPECT_EQ(classFactory->LockServer(false), S_OK);

    void *provider = nullptr;
    ASSERT_EQ(classFactory->CreateInstance(nullptr, ::IID_IQVPProvider, &provider), S_OK);
    // Asked for the provider interface, the new provider is itself what is handed out, so it stays
    // counted until the Release below.
    EXPECT_EQ(QVUDPlugin::InstanceCountForFactory(QVUDPlugin::FactoryID()), 1);
    EXPECT_EQ(static_cast<IQVPProvider *>(provider)->Release(), 0u);
    // The last Release of the factory's holders destroys it (checked by the fixture).
}

TEST_F(EntryPoints, ProviderMakesANewServiceObjectOnEveryQuestion) {
    void *out = nullptr;
    ASSERT_EQ(VemoUDPluginGetClassObject(::IID_IQVPProvider, &out), S_OK);
    auto provider = Adopt<IQVPProvider>(out);

    struct Case {
        const char *name;
        CFUUIDBytes iid;
        // True when each question must give a fresh object; false when the provider must answer
        // with itself.
        bool newObject;
    };
    const std::vector<Case> cases = {
        {"spell checker", ::IID_IQVPWordBasedSpellChecker, true},
        {"hyphenator", ::IID_IQVPHyphenation, true},
        {"user dictionary", ::IID_IQVPUserDictionary, true},
        {"provider", ::IID_IQVPProvider, false},
        {"base interface", ::IID_IUnknown, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        void *a = nullptr;
        void *b = nullptr;
        ASSERT_EQ(provider->QueryInterface(c.iid, &a), S_OK);
        ASSERT_EQ(provider->QueryInterface(c.iid, &b), S_OK);
        // Adopting both results releases them at the end of each round. The exact count expected
        // in the provider's own cases depends on nothing being left over from earlier rounds.
        auto first = Adopt<IUnknown>(a);
        auto second = Adopt<IUnknown>(b);
        if (c.newObject) {
            EXPECT_NE(a, b);
            EXPECT_EQ(first->AddRef(), 2u) << "a new object starts with one reference";
            first->Release();
            // Every object serves the base interface, and its own identifier.
            EXPECT_TRUE(Query<IUnknown>(first.get(), ::IID_IUnknown));
            EXPECT_TRUE(Query<IUnknown>(first.get(), c.iid));
            // A service object does not lead back to its provider: a caller that needs both has to
            // keep the provider pointer.
            EXPECT_FALSE(Query<IUnknown>(first.get(), ::IID_IQVPProvider));
        } else {
            EXPECT_EQ(a, provider.get());
            // One reference belongs to the test's smart pointer and two came from the questions,
            // which makes 3, so this AddRef gives 4.
            EXPECT_EQ(provider->AddRef(), 4u) << "the test's and the two questions' references";
            provider->Release();
        }
    }
    void *none = &none;
    EXPECT_EQ(provider->QueryInterface(::IID_IQVPThesaurus, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(EntryPoints, ProviderKnowsTheOptionsButSwitchesNoneOn) {
    void *out = nullptr;
    ASSERT_EQ(VemoUDPluginGetClassObject(::IID_IQVPProvider, &out), S_OK);
    auto provider = Adopt<IQVPProvider>(out);
    for (const QVPCapability &capability : kQVPCapabilities) {
        SCOPED_TRACE(capability.name);
        // Two entries of the contract's table are unknown to this provider, and it must refuse
        // them for reading and writing alike.
        const bool known = capability.id != kQVPCapabilityArabicStrictFinalYeh &&
                           capability.id != kQVPCapabilityArabicStrictAleefHamza;
        // 7 is a marker that no successful read here gives, so a call that fails without touching
        // the value can be told from one that wrote 0.
        unsigned value = 7;
        // Set to 1 before the read on purpose: a known option accepts the switch with S_OK and
        // still reads back 0. Success from SetPropertyValue therefore does not mean that the
        // option is on.
        EXPECT_EQ(provider->SetPropertyValue(capability.name, 1), known ? S_OK : E_FAIL);
        EXPECT_EQ(provider->GetPropertyValue(capability.name, &value), known ? S_OK : E_FAIL);
        EXPECT_EQ(value, known ? 0u : 7u);
        EXPECT_EQ(provider->SetPropertyValue(capability.name, 0), known ? S_OK : E_FAIL);
    }
    unsigned value = 7;
    // Names must match exactly: another letter case or a trailing space makes the option unknown.
    for (const char *name : {"", "ignorenumbers", "IgnoreNumbers "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(provider->GetPropertyValue(name, &value), E_FAIL);
        EXPECT_EQ(provider->SetPropertyValue(name, 1), E_FAIL);
    }
    // Still the marker after all the failed reads in the loop.
    EXPECT_EQ(value, 7u);
}

} // namespace
