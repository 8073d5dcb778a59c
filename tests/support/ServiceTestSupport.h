#pragma once
// Helpers for the tests of the service layer: UTF-8 views of library strings, a tokenizer
// over a text it keeps, a provider that is no service factory, a counter of the hand-overs
// to the dictionary manager, and a thread of its own to run tasks on.

#include "IProvider.h"
#include "ITokenizer.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "TokenRange.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorlex::test {

std::string ToUtf8(const LM_UniString &text);
std::vector<std::string> ToUtf8(const std::vector<LM_UniString> &texts);

// The code and text of the LM_exception an operation throws; {0, "no exception"} when it
// throws none. Other exceptions pass.
struct Thrown {
    short code;
    std::string text;
    bool operator==(const Thrown &o) const { return code == o.code && text == o.text; }
};
Thrown ThrownBy(const std::function<void()> &operation);
std::ostream &operator<<(std::ostream &out, const Thrown &thrown);

// A tokenizer for a locale over a UTF-8 text that the object keeps as UTF-16.
class TokenizedText {
public:
    TokenizedText(const std::string &locale, const std::string &utf8);
    ITokenizer *get() const { return tokenizer.get(); }
    // The UTF-8 text of a range.
    std::string TextOf(const TokenRange &range) const;

private:
    std::u16string units;
    std::unique_ptr<ITokenizer, void (*)(ITokenizer *)> tokenizer;
};

// A provider that is not a service factory: it offers nothing.
class PlainProvider : public IProvider {
public:
    LM_UniString GetName() override { return LM_UniString("Plain"); }
    CFUUIDBytes GetClassID() override { return CFUUIDBytes(); }
    LM_UniString GetLanguageDisplayName(unsigned short, unsigned short) override {
        return LM_UniString();
    }
    IDictionarySet *GetDictionarySet(unsigned short, unsigned short) override { return nullptr; }
    void EnableCapability(unsigned short) override {}
    void DisableCapability(unsigned short) override {}
    bool IsCapabilityEnabled(unsigned short) override { return false; }
    void EnableCompoundWords(unsigned short) override {}
    void DisableCompoundWords(unsigned short) override {}
    bool IsDefaultProvider() override { return false; }
    std::vector<unsigned short> const &GetServiceTypeList() override { return none; }
    std::vector<unsigned short> const &GetLanguageList(unsigned short) override { return none; }
    std::set<unsigned short> const &GetCapabilitySet() override { return noCapabilities; }
    std::vector<IDictionarySet *>
    GetDictionarySetList(unsigned short, std::vector<unsigned short> const &) override {
        return {};
    }
    bool IsBlockBased() override { return false; }
    void AppendUpdateProviders(std::list<IProvider *> &) override {}

private:
    const std::vector<unsigned short> none{};
    const std::set<unsigned short> noCapabilities{};
};

// Counts the services' hand-overs to the dictionary manager while it lives.
class DictionaryReleaseCounter {
public:
    DictionaryReleaseCounter();
    ~DictionaryReleaseCounter();
    unsigned Count() const;
};

// A thread that runs one task at a time for the test, so that a test can make an object on
// one thread and use or destroy it on another while the first thread lives on.
class Worker {
public:
    Worker();
    // Waits for the task under way, then ends the thread.
    ~Worker();
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // Runs the task on the worker's thread and waits for it; its exception is rethrown here.
    void Run(std::function<void()> task);
    // Starts the task and returns at once; Wait waits for it to end.
    void Start(std::function<void()> task);
    void Wait();

private:
    void Loop();

    std::mutex lock; // guards the fields below
    std::condition_variable changed;
    std::function<void()> task;
    bool busy = false;
    bool quit = false;
    std::exception_ptr error;
    std::thread thread;
};

} // namespace quorlex::test
