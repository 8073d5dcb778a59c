#pragma once
// A scripted provider plug-in for the tests of the plug-in host, built as a module (FakePlugIn.cc)
// and loaded from bundles the way outside plug-ins are. A test reaches the module's script
// through the exported function "FakePlugInScript" of the bundle it loaded, sets the answers and
// failures there, and reads back what the host called and how it counted references.
//
// The plug-in: a provider object with options; spell checkers that accept the script's words
// (and, with user dictionaries, the added words unless an excluded list holds them) and propose
// the script's suggestions; hyphenators with the script's points and cuts; user-dictionary
// objects that keep and record their words; thesauri with the script's meanings. Every object
// counts itself in the script while it lives. One thread at a time, as the host uses plug-ins in
// the tests, but for the provider object and its class factory's CreateInstance, which any
// thread may call.

#include "plugin-api/PlugInInterfaces.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fakeplugin {

// The calls the script counts and can make fail.
enum class Call {
    CreateProvider,   // the class factory's CreateInstance
    GetPropertyValue, // the provider object's
    SetPropertyValue,
    QuerySpellChecker, // QueryInterface for a service object
    QueryHyphenation,
    QueryUserDictionary,
    QueryThesaurus,
    CheckerInitialize, // the spell checker's
    IsWord,
    GetSuggestionList,
    CheckerSearchPath,
    CheckerUsage,
    SetContext,
    InitHyphenation, // the hyphenator's
    GetHyphenationPoints,
    CutWord,
    HyphenatorSearchPath,
    HyphenatorUsage,
    DictionaryInitialize, // a user-dictionary object's
    AddWord,
    AddWords,
    EraseWord,
    AddWordPair,
    EraseAllWords,
    ThesaurusInitialize, // the thesaurus's
    Lookup,
    Count
};

// The kinds of objects the plug-in makes.
enum class Kind {
    ClassFactory,
    Provider,
    SpellChecker,
    Hyphenator,
    UserDictionary,
    Thesaurus,
    StringEnumerator,
    PointEnumerator,
    EntryEnumerator,
    Count
};

// One meaning the thesaurus delivers: three texts and groups of (kind, words).
struct Meaning {
    std::u16string first, second, third;
    std::vector<std::pair<unsigned short, std::vector<std::u16string>>> groups;
};

// What one user-dictionary object was given.
struct DictionaryRecord {
    int serial = 0;     // order of making, from 1
    std::string locale; // Initialize's arguments
    std::string path;
    std::set<std::u16string> words;  // what it holds now (pairs as misspelling 1 correction)
    std::vector<int> addWordsCounts; // the count of each AddWords call
    bool alive = true;
};

struct Script {
    // ----- Set by the test -----
    // Calls that fail, with the result they return.
    std::map<Call, HRESULT> failures;
    // Calls that succeed this many times and then fail with E_FAIL.
    std::map<Call, unsigned> succeedTimes;
    // Calls that throw instead of answering: a std::runtime_error whose text is thrownText, or,
    // with throwsNoStandardException, an int.
    std::set<Call> throws;
    std::string thrownText = "the fake plug-in threw";
    bool throwsNoStandardException = false;
    // The factory function throws (as throws says) instead of making the class factory.
    bool factoryThrows = false;
    // Every enumerator delivers a full batch on every Next and never reports its end.
    bool endlessEnumerators = false;
    // The factory function returns null; the class factory serves no IID_IClassFactory.
    bool factoryDeclines = false;
    bool factoryWithoutClassFactory = false;
    // Words the checker accepts (IsWord result 0); others get result 1, or the status given.
    std::set<std::u16string> accepted;
    std::map<std::u16string, unsigned> statuses;
    // IsWord returns S_FALSE (success that does not count as an answer) for these words.
    std::set<std::u16string> isWordFalse;
    std::map<std::u16string, std::vector<std::u16string>> suggestions;
    // The points of a word, and what CutWord gives at a position.
    std::map<std::u16string, std::vector<QVHyphenationPoint>> points;
    std::map<std::pair<std::u16string, unsigned>, std::pair<std::u16string, std::u16string>> cuts;
    std::map<std::u16string, std::vector<Meaning>> meanings;
    // Option values the provider object holds, by name; names outside kQVPCapabilities fail.
    std::map<std::string, unsigned> options;
    // Called inside every CreateInstance of the class factory, after it is counted and before
    // the provider object is made (or the scripted failure returned).
    std::function<void()> whileCreating;

    // ----- Recorded by the plug-in -----
    unsigned calls[static_cast<int>(Call::Count)] = {};
    int live[static_cast<int>(Kind::Count)] = {};
    int made[static_cast<int>(Kind::Count)] = {};
    std::vector<std::string> checkerLocales; // Initialize of checkers, in order
    std::vector<std::string> hyphenatorLocales;
    std::vector<std::string> thesaurusLocales;
    std::vector<LM_DictUseType> checkerUsages; // every SetDictionaryUsage of checkers
    std::vector<LM_DictUseType> hyphenatorUsages;
    // The serials of the user-dictionary objects of the last search path given to a checker
    // (a hyphenator), added then excluded.
    std::vector<int> checkerAdded, checkerExcluded;
    std::vector<int> hyphenatorAdded, hyphenatorExcluded;
    std::vector<std::pair<std::string, unsigned>> optionSwitches; // SetPropertyValue calls
    std::vector<DictionaryRecord> dictionaries;                   // by serial - 1
    // The CreateInstance calls of the class factory under way now, and the most there were at
    // one time.
    int creating = 0;
    int mostCreatingAtOnce = 0;

    unsigned Calls(Call call) const { return calls[static_cast<int>(call)]; }
    int Live(Kind kind) const { return live[static_cast<int>(kind)]; }
    int Made(Kind kind) const { return made[static_cast<int>(kind)]; }
    // Back to no answers and no records; the counts of live objects stay.
    void Reset() {
        Script fresh;
        std::copy(std::begin(live), std::end(live), std::begin(fresh.live));
        *this = std::move(fresh);
    }
};

// The name of the module's function that hands out its script.
inline constexpr char kScriptFunction[] = "FakePlugInScript";
typedef Script *(*ScriptFunction)();
// The name of the module's factory function.
inline constexpr char kFactoryFunction[] = "FakePlugInFactory";

} // namespace fakeplugin
