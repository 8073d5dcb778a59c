/*
 * Turns library strings into UTF-8, exceptions into comparable values, and runs tasks on a second
 * thread. A Worker's callers and its thread meet at one mutex and one condition variable: Start
 * stores a task and sets busy, Loop runs it unlocked and clears busy, and Wait collects the
 * exception it left. The release count is one number for the whole process, set back to zero by
 * each new DictionaryReleaseCounter.
 */
#include "support/ServiceTestSupport.h"

#include "TextConversion.h"
#include "core/DictionaryServiceRelease.h"

#include <atomic>
#include <ostream>

#include <unicode/unistr.h>

namespace quorlex::test {

std::string ToUtf8(const LM_UniString &text) { return UniCharsToUTF8String(text.c_str()); }

std::vector<std::string> ToUtf8(const std::vector<LM_UniString> &texts) {
    std::vector<std::string> out;
    for (const LM_UniString &text : texts)
        out.push_back(ToUtf8(text));
    return out;
}

Thrown ThrownBy(const std::function<void()> &operation) {
    try {
        operation();
    } catch (const LM_exception &e) {
        return Thrown{e.ErrorCode(), e.what()};
    }
    return Thrown{0, "no exception"};
}

std::ostream &operator<<(std::ostream &out, const Thrown &thrown) {
    return out << thrown.code << " \"" << thrown.text << "\"";
}

TokenizedText::TokenizedText(const std::string &locale, const std::string &utf8)
    : tokenizer(ITokenizer::createInstance(locale), [](ITokenizer *t) { t->Release(); }) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    // Copies the text because the buffer belongs to a local string. The units member is declared
    // before the tokenizer, so it outlives it.
    units.assign(reinterpret_cast<const char16_t *>(text.getBuffer()), text.length());
    tokenizer->SetText(reinterpret_cast<const UniChar *>(units.data()), unsigned(units.size()));
}

std::string TokenizedText::TextOf(const TokenRange &range) const {
    return ToUtf8(tokenizer->GetTokenText(range));
}

namespace {

std::atomic<unsigned> g_releases{0};

void CountRelease() { ++g_releases; }

} // namespace

DictionaryReleaseCounter::DictionaryReleaseCounter() {
    g_releases = 0;
    SetUnusedDictionaryServiceReleaser(&CountRelease);
}

DictionaryReleaseCounter::~DictionaryReleaseCounter() {
    SetUnusedDictionaryServiceReleaser(nullptr);
}

unsigned DictionaryReleaseCounter::Count() const { return g_releases; }

// The thread is the last field declared, so Loop finds the mutex, the condition and the flags
// already constructed.
Worker::Worker() : thread([this] { Loop(); }) {}

Worker::~Worker() {
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return !busy; });
        quit = true;
    }
    changed.notify_all();
    thread.join();
}

void Worker::Loop() {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [&] { return quit || (busy && task); });
        if (quit)
            return;
        // A moved-from std::function has an unspecified state, so the field is emptied explicitly
        // for the next wait's test.
        std::function<void()> current = std::move(task);
        task = nullptr;
        guard.unlock();
        std::exception_ptr thrown;
        try {
            current();
        } catch (...) {
            // An exception that left the thread's function would end the process, so it is kept
            // for Wait.
            thrown = std::current_exception();
        }
        guard.lock();
        error = thrown;
        busy = false;
        changed.notify_all();
    }
}

void Worker::Start(std::function<void()> task_) {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return !busy; });
    task = std::move(task_);
    busy = true;
    // An exception from an earlier task that nobody waited for is dropped here.
    error = nullptr;
    changed.notify_all();
}

void Worker::Wait() {
    std::exception_ptr thrown;
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return !busy; });
        thrown = error;
        // Handed out once: a second Wait returns normally.
        error = nullptr;
    }
    if (thrown)
        std::rethrow_exception(thrown);
}

void Worker::Run(std::function<void()> task_) {
    Start(std::move(task_));
    Wait();
}

} // namespace quorlex::test
