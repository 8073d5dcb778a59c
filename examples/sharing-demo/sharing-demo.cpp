// Example host: two processes share one user dictionary, through the exported interface of
// libquorlex.so alone (LinguisticManager and the pump of SharedDictionaryPump.h).
// Usage: sharing-demo <data-folder>
// The data folder is the library's shared data root, with US English spelling in its
// "Providers/Meridian/11.00". The first process makes a user dictionary and finds a word that
// no dictionary knows refused; it starts a second process (this program again), which adds
// the word to the same named dictionary; the first waits on the change descriptor, pumps and
// finds the word accepted; it removes the word, and the second, after pumping, refuses it
// too. The dictionary made for the demonstration is deleted at the end. User dictionaries go
// below the user's data folder ($XDG_DATA_HOME, else ~/.local/share).
//
// Exit status: 0 when the change travelled both ways, or when this machine cannot share user
// dictionaries between processes (the output says why); 1 when the sharing went wrong; 2 for
// a wrong command line.
#include "IDictionary.h"
#include "IWordList.h"
#include "LM_LinguisticService.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LinguisticManager.h"
#include "SharedDictionaryPump.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

extern char **environ;

using namespace quorlex;

namespace {

const char kLocale[] = "en_US";
// A word that neither the lexicons nor any other user dictionary know.
const char kWord[] = "quorlexian";
// The argument that starts this program as the second process.
const char kSecondMode[] = "--second";
// How long a process waits for the other's change to arrive.
constexpr std::chrono::seconds kArrivalTimeout(10);

// The commands the first process sends to the second, one a line, and the second's answers.
const char kCheck[] = "check";              // answers the verdict on the word
const char kAdd[] = "add";                  // adds the word; answers the verdict after
const char kWaitRefused[] = "wait-refused"; // pumps until the word is refused; answers the
                                            // changes replayed, or kTimedOut
const char kReady[] = "ready";              // the second's first line, once it is ready
const char kAccepted[] = "accepted";
const char kRefused[] = "refused";
const char kTimedOut[] = "timed out";

const char *Verdict(bool accepted) { return accepted ? kAccepted : kRefused; }

std::string ErrorText(const LM_exception &e) {
    std::ostringstream text;
    text << "error " << e.ErrorCode();
    if (*e.what())
        text << " (" << e.what() << ")";
    return text.str();
}

// Waits on the change descriptor for other processes' changes and pumps them each time it is
// readable, until the service's verdict on the word is the expected one. Returns the number of
// changes replayed on this thread, or -1 when the time ran out first.
int PumpUntil(LM_LinguisticService &service, const LM_UniString &word, bool accepted,
              int descriptor) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + kArrivalTimeout;
    int replayed = 0;
    while (service.IsWord(word) != accepted) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return -1;
        pollfd watch = {descriptor, POLLIN, 0};
        const int ready = ::poll(&watch, 1, int(left));
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready > 0 && (watch.revents & (POLLERR | POLLNVAL)))
            return -1;
        if (ready > 0)
            replayed += PumpSharedDictionaryChanges();
    }
    return replayed;
}

// A spelling service of the locale, released when the process is done with it.
class Speller {
public:
    explicit Speller(LinguisticManager &manager)
        : manager(manager), service(manager.CreateLinguisticService(nullptr, kLocale)) {}
    ~Speller() { manager.ReleaseLinguisticService(service); }
    Speller(const Speller &) = delete;
    Speller &operator=(const Speller &) = delete;

    LM_LinguisticService &operator*() const { return *service; }
    bool Accepts(const LM_UniString &word) const { return service->IsWord(word); }
    const char *Check(const LM_UniString &word) const { return Verdict(Accepts(word)); }

private:
    LinguisticManager &manager;
    LM_LinguisticService *service;
};

// The user dictionary of the demonstration in one process, given back when the process is
// done with it. The process that made it also removes its files, which a named dictionary
// leaves behind: the folder of its name, with a folder for each language (a process that
// finds the name among the user dictionaries makes one for every language it uses).
class DemoDictionary {
public:
    DemoDictionary(LinguisticManager &manager, const std::string &name, bool removeFiles)
        : manager(manager), name(name), removeFiles(removeFiles),
          dictionary(manager.CreateUserDictionary(LM_UniString(name), LocaleToLanguageId(kLocale),
                                                  true)) {}
    ~DemoDictionary() { Delete(); }
    DemoDictionary(const DemoDictionary &) = delete;
    DemoDictionary &operator=(const DemoDictionary &) = delete;

    IDictionary *operator->() const { return dictionary; }
    explicit operator bool() const { return dictionary != nullptr; }

    void Delete() {
        if (!dictionary)
            return;
        const std::filesystem::path named =
            std::filesystem::path(dictionary->GetPath()).parent_path();
        manager.DeleteUserDictionary(dictionary);
        dictionary = nullptr;
        std::error_code ignored;
        if (removeFiles && named.filename() == name)
            std::filesystem::remove_all(named, ignored);
    }

private:
    LinguisticManager &manager;
    const std::string name;
    const bool removeFiles;
    IDictionary *dictionary;
};

// The first process's end of the second: this program started again in the second mode, its
// standard input and output connected to the first by pipes (its errors go where the first's
// go).
class SecondProcess {
public:
    SecondProcess() = default;
    ~SecondProcess() { Finish(); }
    SecondProcess(const SecondProcess &) = delete;
    SecondProcess &operator=(const SecondProcess &) = delete;

    // Starts the second process; false with errno set when it cannot be started.
    bool Start(const std::string &data, const std::string &name) {
        int commands[2], answers[2];
        if (::pipe2(commands, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(answers, O_CLOEXEC) != 0) {
            const int error = errno;
            ::close(commands[0]);
            ::close(commands[1]);
            errno = error;
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, answers[1], STDOUT_FILENO);
        std::string program = "sharing-demo", mode = kSecondMode, folder = data, dictionary = name;
        char *argv[] = {program.data(), mode.data(), folder.data(), dictionary.data(), nullptr};
        const int error = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(commands[0]);
        ::close(answers[1]);
        toSecond = commands[1];
        fromSecond = answers[0];
        if (error != 0) {
            pid = -1;
            errno = error;
            return false;
        }
        return true;
    }

    pid_t Pid() const { return pid; }

    // Ends the second process's input, so that it gives its dictionary back and ends, and
    // waits for it; true when it ended with success.
    bool Finish() {
        if (toSecond >= 0)
            ::close(toSecond);
        if (fromSecond >= 0)
            ::close(fromSecond);
        toSecond = fromSecond = -1;
        int status = 0;
        if (pid > 0)
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        const bool ended = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        pid = -1;
        return ended;
    }

    // Sends a command and reads the answer; empty when the second process is gone.
    std::string Ask(const std::string &command) {
        const std::string line = command + "\n";
        for (std::size_t sent = 0; sent < line.size();) {
            const ssize_t n = ::write(toSecond, line.data() + sent, line.size() - sent);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return "";
            sent += std::size_t(n);
        }
        return Answer();
    }

    // Reads the next answer line; empty when the second process is gone.
    std::string Answer() {
        std::string answer;
        char c;
        for (;;) {
            const ssize_t n = ::read(fromSecond, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return "";
            if (c == '\n')
                return answer;
            answer += c;
        }
    }

private:
    pid_t pid = -1;
    int toSecond = -1;
    int fromSecond = -1;
};

// The second process: opens the dictionary of the name and answers the first's commands on
// its standard output until its input ends.
int RunSecond(const std::string &data, const std::string &name) {
    const LM_UniString word(kWord);
    int status = 0;
    try {
        LinguisticManager manager(nullptr, LM_FileSpec(data.c_str()));
        Speller speller(manager);
        const int descriptor = GetSharedDictionaryChangeDescriptor();
        DemoDictionary dictionary(manager, name, false);
        if (descriptor < 0 || !dictionary) {
            std::cout << (descriptor < 0 ? "no change descriptor" : "no dictionary") << std::endl;
            return 1;
        }
        std::cout << kReady << std::endl;
        std::string command;
        while (std::getline(std::cin, command)) {
            std::string answer;
            try {
                if (command == kCheck) {
                    answer = speller.Check(word);
                } else if (command == kAdd) {
                    dictionary->GetAddedWords()->AddWord(word);
                    answer = speller.Check(word);
                } else if (command == kWaitRefused) {
                    const int replayed = PumpUntil(*speller, word, false, descriptor);
                    answer = replayed < 0 ? kTimedOut : std::to_string(replayed);
                } else {
                    answer = "unknown command";
                }
            } catch (const LM_exception &e) {
                answer = ErrorText(e);
                status = 1;
            }
            std::cout << answer << std::endl;
        }
    } catch (const LM_exception &e) {
        std::cout << ErrorText(e) << std::endl;
        return 1;
    }
    return status;
}

// The first process: the whole demonstration, as the output tells it.
int RunFirst(const std::string &data) {
    const LM_UniString word(kWord);
    std::cout << "Sharing a user dictionary between two processes (" << kLocale << "):\n";
    LinguisticManager manager(nullptr, LM_FileSpec(data.c_str()));
    Speller speller(manager);
    const int descriptor = GetSharedDictionaryChangeDescriptor();
    if (descriptor < 0) {
        std::cout << "  Not shown: the library finds no private runtime folder here for the "
                     "locks and mailboxes of shared user dictionaries ($XDG_RUNTIME_DIR, else "
                     "/run/user/<uid>, else /tmp; see docs/sharing.md).\n";
        return 0;
    }
    const std::string name = "Sharing Demo " + std::to_string(::getpid());
    DemoDictionary dictionary(manager, name, true);
    if (!dictionary) {
        std::cout << "  The user dictionary \"" << name << "\" could not be made.\n";
        return 1;
    }
    std::cout << "  first process (" << ::getpid() << "): made the user dictionary \"" << name
              << "\"; " << word << ": " << speller.Check(word) << "\n";
    if (speller.Accepts(word)) {
        std::cout << "  The word is known already; the demonstration needs a word that is not.\n";
        return 1;
    }

    // Ended before the dictionary's files go.
    SecondProcess second;
    if (!second.Start(data, name)) {
        std::cout << "  Not shown: the second process could not be started ("
                  << std::strerror(errno) << ").\n";
        return 0;
    }
    const std::string ready = second.Answer();
    if (ready != kReady) {
        std::cout << "  The second process did not open the dictionary: "
                  << (ready.empty() ? "it ended" : ready) << ".\n";
        return 1;
    }
    std::cout << "  second process (" << second.Pid() << "): opened \"" << name << "\"; " << word
              << ": " << second.Ask(kCheck) << "\n";
    std::cout << "  second process: added " << word << "; " << word << ": " << second.Ask(kAdd)
              << "\n";
    std::cout << "  first process, before pumping: " << word << ": " << speller.Check(word) << "\n";

    bool shared = true;
    const int arrived = PumpUntil(*speller, word, true, descriptor);
    if (arrived < 0) {
        std::cout << "  first process: the change did not arrive within " << kArrivalTimeout.count()
                  << " s.\n";
        shared = false;
    } else {
        std::cout << "  first process, after waiting on the change descriptor and pumping "
                  << arrived << " change(s): " << word << ": " << speller.Check(word) << "\n";
    }

    dictionary->GetAddedWords()->RemoveWord(word);
    std::cout << "  first process: removed " << word << "; " << word << ": " << speller.Check(word)
              << "\n";
    const std::string removed = second.Ask(kWaitRefused);
    if (removed.empty() || removed.find_first_not_of("0123456789") != std::string::npos) {
        std::cout << "  second process: the removal did not arrive ("
                  << (removed.empty() ? "it ended" : removed) << ").\n";
        shared = false;
    } else {
        std::cout << "  second process, after waiting on its change descriptor and pumping "
                  << removed << " change(s): " << word << ": " << second.Ask(kCheck) << "\n";
    }
    if (!second.Finish()) {
        std::cout << "  The second process ended with a failure.\n";
        shared = false;
    }

    dictionary.Delete();
    std::cout << "  the user dictionary \"" << name << "\" was deleted with its files\n";
    if (!shared)
        return 1;
    std::cout << "  The word added by the second process reached the first, and its removal "
                 "the second.\n";
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // A second process that has gone must not end the first on its next command.
    ::signal(SIGPIPE, SIG_IGN);
    if (argc == 4 && std::strcmp(argv[1], kSecondMode) == 0)
        return RunSecond(argv[2], argv[3]);
    if (argc != 2) {
        std::cerr << "usage: sharing-demo <data-folder>\n";
        return 2;
    }
    try {
        return RunFirst(argv[1]);
    } catch (const LM_exception &e) {
        std::cout << "  " << ErrorText(e) << "\n";
        return 1;
    }
}
