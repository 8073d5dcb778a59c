// Plug-ins: the factories and types a bundle declares, instances made through a factory, and
// the record of live instances per factory.
#include <gtest/gtest.h>

#include "FixtureBundles.h"
#include "platform/FactoryInstances.h"
#include "platform/PlugIn.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace quorlex::platform;
using namespace fixture;

namespace {

// Follows a plug-in from the declarations in its bundle's property file to a live instance and
// back to its release. PlugIn::Create reads the bundle, Types and FactoryFunctionName show what it
// declares, and CreateInstance goes from a factory and a type to a call into the module, with a
// status for each way this can stop. Tests that need odd declarations build a bundle of their own
// in a temporary folder first. An instance is given back through its own function table, which the
// module's count of live instances makes visible.
typedef int (*CountFunction)();

// Asks the module itself, by name, for its count. If the function can't be found the result is -1,
// which no check here expects, so a failed lookup can't pass for "no instances".
int LiveInstances(const PlugIn &plugIn) {
    auto count = reinterpret_cast<CountFunction>(
        plugIn.GetBundle().FunctionPointerForName("FixtureLiveInstances"));
    return count ? count() : -1;
}

TEST(PlugIn, ListsTypesAndTheirFactoriesInTheFilesOrder) {
    std::shared_ptr<PlugIn> plugIn = PlugIn::Create(QUORLEX_FIXTURE_BUNDLE);
    ASSERT_TRUE(plugIn);
    const std::vector<PlugInType> &types = plugIn->Types();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].type, kType);
    // Comparing the vectors checks the order too: the factories must come as the file lists them.
    EXPECT_EQ(types[0].factories, (std::vector<Uuid>{kMakingFactory, kDecliningFactory}));
    EXPECT_EQ(types[1].type, kOtherType);
    // Written in lower case in the file: identifiers are compared as identifiers.
    EXPECT_EQ(types[1].factories, std::vector<Uuid>{kMissingFunctionFactory});

    EXPECT_EQ(plugIn->FactoryFunctionName(kMakingFactory), "FixtureFactory");
    // The declared name is handed back although the module exports no such function, since nothing
    // is looked up in the code at this point. An identifier that is a type and not a factory gives
    // an empty name.
    EXPECT_EQ(plugIn->FactoryFunctionName(kMissingFunctionFactory), "NoSuchFunction");
    EXPECT_EQ(plugIn->FactoryFunctionName(kType), "");
    EXPECT_TRUE(plugIn->FactoryMakesType(kDecliningFactory, kType));
    EXPECT_FALSE(plugIn->FactoryMakesType(kDecliningFactory, kOtherType));
    // Reading the declarations loads no code.
    EXPECT_FALSE(plugIn->GetBundle().IsExecutableLoaded());
}

TEST(PlugIn, LeavesOutDeclarationsThatAreNoIdentifiers) {
    const std::string good = "30000000-0000-4000-8000-000000000001";
    const std::string factory = "30000000-0000-4000-8000-0000000000F1";
    quorlex::test::TempDir dir;
    const std::string path = dir.file("Odd.bundle");
    // Each line is odd in its own way. The first has a key that is no identifier, and its type is
    // dropped. Of the three entries in the second, one factory remains. The third has a text where
    // an array belongs, yet its type is still listed, with no factories. The last gives the
    // factory a name of 256 characters.
    ASSERT_TRUE(MakeFixtureBundle(
        path, {
                  "CFPlugInTypes/not an identifier:array = " + factory,
                  "CFPlugInTypes/" + good + ":array = bad, " + factory + ", {" + factory + "}",
                  "CFPlugInTypes/" + factory + " = not an array",
                  "CFPlugInFactories/" + factory + " = " + std::string(256, 'f'),
              }));
    std::shared_ptr<PlugIn> plugIn = PlugIn::Create(path);
    ASSERT_TRUE(plugIn);
    const std::vector<PlugInType> &types = plugIn->Types();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].type, *Uuid::Parse(good));
    EXPECT_EQ(types[0].factories, std::vector<Uuid>{*Uuid::Parse(factory)});
    EXPECT_EQ(types[1].type, *Uuid::Parse(factory));
    EXPECT_TRUE(types[1].factories.empty());
    // A function name longer than the text buffer names no function.
    EXPECT_EQ(plugIn->FactoryFunctionName(*Uuid::Parse(factory)), "");
    void *instance = nullptr;
    // The type does list this factory, but a factory without a usable function name counts as
    // unknown.
    EXPECT_EQ(plugIn->CreateInstance(*Uuid::Parse(factory), *Uuid::Parse(good), &instance),
              InstanceStatus::UnknownFactory);

    // A plug-in that declares nothing has no types.
    const std::string bare = dir.file("Bare.bundle");
    ASSERT_TRUE(MakeFixtureBundle(bare, {"QVPlugInName = Bare"}));
    // Having no plug-in declarations is no error: the plug-in is made and its list of types is
    // empty.
    ASSERT_TRUE(PlugIn::Create(bare));
    EXPECT_TRUE(PlugIn::Create(bare)->Types().empty());
}

TEST(PlugIn, MakesInstancesThroughTheFactoryOfTheirType) {
    std::shared_ptr<PlugIn> plugIn = PlugIn::Create(QUORLEX_FIXTURE_BUNDLE);
    ASSERT_TRUE(plugIn);
    const Uuid unknown = *Uuid::Parse("FFFFFFFF-0000-4000-8000-000000000000");
    struct Case {
        const char *name;
        Uuid factory;
        Uuid type;
        InstanceStatus status;
    };
    // The pair has to match, not just each half: the making factory and the other type are both
    // declared, but not for one another. The one case that makes an instance checks the module's
    // count, which the cases before it must have left at zero.
    const std::vector<Case> cases = {
        {"not a factory of the type", kMakingFactory, kOtherType, InstanceStatus::UnknownFactory},
        {"an undeclared factory", unknown, kType, InstanceStatus::UnknownFactory},
        {"an undeclared type", kMakingFactory, unknown, InstanceStatus::UnknownFactory},
        {"declining", kDecliningFactory, kType, InstanceStatus::Declined},
        {"no such function", kMissingFunctionFactory, kOtherType,
         InstanceStatus::NoFactoryFunction},
        {"made", kMakingFactory, kType, InstanceStatus::Created},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a pointer that is not null lets the check below prove that a failed call
        // clears it and does not merely leave it alone.
        void *out = reinterpret_cast<void *>(&plugIn); // something to be overwritten
        ASSERT_EQ(plugIn->CreateInstance(c.factory, c.type, &out), c.status);
        if (c.status != InstanceStatus::Created) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        ASSERT_NE(out, nullptr);
        Instance *instance = static_cast<Instance *>(out);
        std::uint8_t bytes[16];
        // The instance reports the type it was asked for, which shows that the identifier reached
        // the factory unchanged.
        instance->table->TypeBytes(instance, bytes);
        EXPECT_EQ(std::memcmp(bytes, c.type.Data(), sizeof bytes), 0);
        // The factory got the type's process-wide bytes, which it may keep.
        EXPECT_EQ(instance->table->TypePointer(instance), &Uuid::Constant(c.type.Bytes()).Bytes());
        EXPECT_EQ(LiveInstances(*plugIn), 1);
        // The instance was made by the module, so it goes back through the module's own function
        // and not through delete. The count falls from 1 to 0.
        instance->table->Release(instance);
        EXPECT_EQ(LiveInstances(*plugIn), 0);
    }
}

TEST(PlugIn, CallsOnlyAFactoryFunctionOfTheBundlesOwnCode) {
    // Each factory of the type names another function; the fixture module exports only
    // FixtureFactory, DecliningFactory and two functions and an integer of its own.
    const std::string type = "30000000-0000-4000-8000-000000000001";
    struct Case {
        const char *function;
        InstanceStatus status;
    };
    // On Linux a symbol lookup through a library's handle also searches the libraries it depends
    // on, so "abort" can be found through a module that does not define it. Such names must be
    // told apart from the module's own, and names that are not plain C names are turned away for
    // their spelling. "NoSuchFunction" is plain but found nowhere.
    const std::vector<Case> cases = {
        // Functions of the C library, which the module's code depends on: calling the first
        // would end the host at once, the second quietly with status 0.
        {"abort", InstanceStatus::NotOwnFunction},
        {"exit", InstanceStatus::NotOwnFunction},
        {"malloc", InstanceStatus::NotOwnFunction},
        {"FixtureVersion", InstanceStatus::NotOwnFunction}, // the module's, but data
        {"_ZSt9terminatev", InstanceStatus::NotPlainName},  // a mangled C++ name
        {"__libc_start_main", InstanceStatus::NotPlainName},
        {"exit@GLIBC_2.2.5", InstanceStatus::NotPlainName},
        {"Fixture Factory", InstanceStatus::NotPlainName},
        {"9Factory", InstanceStatus::NotPlainName},
        {"NoSuchFunction", InstanceStatus::NoFactoryFunction},
        {"DecliningFactory", InstanceStatus::Declined},
        {"FixtureFactory", InstanceStatus::Created},
    };
    quorlex::test::TempDir dir;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.function);
        // An identifier has 36 characters, so 40 bytes hold it with its terminating zero. The
        // index makes each one different: case 0 ends in 0000000000F0 and case 11 in 0000000000FB.
        char factory[40];
        std::snprintf(factory, sizeof factory, "30000000-0000-4000-8000-%012zX", 0xF0 + i);
        const std::string path = dir.file("Factory" + std::to_string(i) + ".bundle");
        ASSERT_TRUE(MakeFixtureBundle(
            path, {"CFPlugInFactories/" + std::string(factory) + " = " + c.function,
                   "CFPlugInTypes/" + type + ":array = " + factory}));
        std::shared_ptr<PlugIn> plugIn = PlugIn::Create(path);
        ASSERT_TRUE(plugIn);
        void *out = nullptr;
        std::string reason;
        ASSERT_EQ(plugIn->CreateInstance(*Uuid::Parse(factory), *Uuid::Parse(type), &out, &reason),
                  c.status);
        if (c.status == InstanceStatus::Created) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(reason, "");
            Instance *instance = static_cast<Instance *>(out);
            instance->table->Release(instance);
            continue;
        }
        EXPECT_EQ(out, nullptr);
        // The reason names the function.
        EXPECT_NE(reason.find(c.function), std::string::npos) << reason;
        // And the bundle hands out no such function either.
        if (c.status != InstanceStatus::Declined) {
            EXPECT_EQ(plugIn->GetBundle().FunctionPointerForName(c.function), nullptr);
        }
    }
}

TEST(PlugIn, SaysWhyNoInstanceWasMade) {
    quorlex::test::TempDir dir;
    const std::string type = "30000000-0000-4000-8000-000000000001";
    const std::string factory = "30000000-0000-4000-8000-0000000000F1";
    const std::string path = dir.file("NoCode.bundle");
    // Calls MakeBundle directly, since MakeFixtureBundle would put the module in. The bundle names
    // an executable that is not there, while its factory and type are declared properly, so the
    // code is the one thing that can fail.
    ASSERT_TRUE(MakeBundle({"--output", path, "--set", "CFBundleExecutable = Missing", "--set",
                            "CFPlugInFactories/" + factory + " = FixtureFactory", "--set",
                            "CFPlugInTypes/" + type + ":array = " + factory}));
    std::shared_ptr<PlugIn> plugIn = PlugIn::Create(path);
    ASSERT_TRUE(plugIn);
    void *out = nullptr;
    std::string reason;
    EXPECT_EQ(plugIn->CreateInstance(*Uuid::Parse(factory), *Uuid::Parse(type), &out, &reason),
              InstanceStatus::CodeNotLoaded);
    // The reason gives the place where the code was expected: the executable's name with ".so"
    // added, in the bundle's Linux folder.
    EXPECT_NE(reason.find("Contents/Linux/Missing.so"), std::string::npos) << reason;
    // Here a type's identifier stands in the factory's place. It is declared, but not as a
    // factory, and the reason must name it.
    EXPECT_EQ(plugIn->CreateInstance(*Uuid::Parse(type), *Uuid::Parse(type), &out, &reason),
              InstanceStatus::UnknownFactory);
    EXPECT_NE(reason.find(type), std::string::npos) << reason;
}

TEST(PlugIn, TellsAPlainCNameFromAnyOther) {
    // One leading underscore is fine if neither a capital Z nor a second underscore follows it.
    for (const char *name : {"LexhausFactory", "PluginFactory", "_factory", "f", "a_1"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsPlainCName(name));
    }
    // "_Z" begins a mangled C++ name, and a double underscore begins a name reserved for the
    // compiler and its libraries. The others are empty, start with a digit or hold a character
    // outside the ASCII letters, digits and underscore.
    for (const char *name : {"", "1f", "_Zfoo", "__f", "f-g", "f.g", "f@V1", "f g", "f\n", "é"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsPlainCName(name));
    }
    // 255 characters and a terminating zero fill 256 bytes, so 256 characters are one too many.
    EXPECT_TRUE(IsPlainCName(std::string(255, 'f')));
    EXPECT_FALSE(IsPlainCName(std::string(256, 'f')));
}

TEST(PlugIn, TheBundleMadeByTheBuildFromDescriptionLines) {
    std::shared_ptr<PlugIn> plugIn = PlugIn::Create(QUORLEX_DESCRIBED_BUNDLE);
    ASSERT_TRUE(plugIn);
    EXPECT_EQ(*plugIn->InfoDictionary().GetString("QVPlugInName"), "Described");
    EXPECT_EQ(plugIn->GetBundle().ExecutablePath(),
              std::string(QUORLEX_DESCRIBED_BUNDLE) + "/Contents/Linux/Described.so");
    void *out = nullptr;
    ASSERT_EQ(plugIn->CreateInstance(kMakingFactory, kType, &out), InstanceStatus::Created);
    Instance *instance = static_cast<Instance *>(out);
    instance->table->Release(instance);
}

TEST(FactoryInstances, CountsTheLiveInstancesOfEachFactory) {
    // The counts are kept for the whole process and not in an object, so the test uses identifiers
    // that no other test here uses and can expect to start from zero.
    const Uuid first = *Uuid::Parse("40000000-0000-4000-8000-000000000001");
    const Uuid second = *Uuid::Parse("40000000-0000-4000-8000-000000000002");
    EXPECT_EQ(InstanceCountForFactory(first), 0);
    AddInstanceForFactory(first);
    AddInstanceForFactory(first);
    AddInstanceForFactory(second);
    EXPECT_EQ(InstanceCountForFactory(first), 2);
    EXPECT_EQ(InstanceCountForFactory(second), 1);
    EXPECT_TRUE(RemoveInstanceForFactory(first));
    EXPECT_TRUE(RemoveInstanceForFactory(first));
    // One removal too many changes nothing: the count never goes below zero.
    EXPECT_FALSE(RemoveInstanceForFactory(first));
    EXPECT_EQ(InstanceCountForFactory(first), 0);
    EXPECT_EQ(InstanceCountForFactory(second), 1);
    // Takes the last instance off the record, so that nothing remains for whatever runs later in
    // this process.
    EXPECT_TRUE(RemoveInstanceForFactory(second));
}

} // namespace
