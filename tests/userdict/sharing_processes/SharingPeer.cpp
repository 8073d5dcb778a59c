#include "userdict/sharing_processes/SharingPeer.h"

#include "LM_exception.h"
#include "TextConversion.h"
#include "userdict/NotificationHandler.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/SharedMutex.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quorlex::test {

const char *const kSharingPeerSwitch = "--sharing-peer";

namespace {

void Answer(const std::string &line) {
    const std::string out = line + "\n";
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

class Recorder : public NotificationHandler {
public:
    void Handle(const SharedDictionaryChange &change, const FileURL &file,
                uint64_t number) override {
        seen.push_back(change.action + ":" +
                       (change.word.length() ? UniCharsToUTF8String(change.word.c_str()) : "") +
                       "@" + file.GetPath() + "#" + std::to_string(number));
    }
    void HandleLostChanges() override { seen.push_back("lost"); }
    std::vector<std::string> seen;
};

class Peer {
public:
    ~Peer() {
        if (listening)
            RemoveSharedDictionaryObserver(&recorder);
    }
    // Runs one command; false for quit.
    bool Run(const std::string &line) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "quit") {
            Answer("bye");
            return false;
        }
        try {
            Answer(Do(command, in));
        } catch (const LM_exception &e) {
            Answer("error " + std::to_string(e.ErrorCode()));
        }
        return true;
    }

private:
    std::string Do(const std::string &command, std::istringstream &in) {
        if (command == "lock") {
            std::string path;
            in >> path;
            held.reset(new SharedMutex(FileURL(path)));
            held->Lock();
            return "locked";
        }
        if (command == "unlock") {
            held->Unlock();
            held.reset();
            return "unlocked";
        }
        if (command == "count") {
            std::string path, counter;
            int times = 0;
            in >> path >> counter >> times;
            for (int i = 0; i < times; ++i) {
                SharedMutex mutex{FileURL(path)};
                mutex.Lock();
                long value = 0;
                std::ifstream(counter) >> value;
                std::ofstream(counter) << value + 1;
                mutex.Unlock();
            }
            return "counted";
        }
        if (command == "listen") {
            AddSharedDictionaryObserver(&recorder);
            listening = true;
            return "listening";
        }
        if (command == "post") {
            std::string action, path, word;
            in >> action >> path >> word;
            PostSharedDictionaryChange(FileURL(path),
                                       SharedDictionaryChange(action, LM_UniString(word)));
            return "posted";
        }
        if (command == "pump") {
            const int handled = SharedDictionaryCenter::Get().Pump();
            std::string seen;
            for (const std::string &s : recorder.seen)
                seen += (seen.empty() ? "" : "|") + s;
            recorder.seen.clear();
            return "pumped " + std::to_string(handled) + " " + seen;
        }
        return "unknown " + command;
    }

    Recorder recorder;
    bool listening = false;
    std::unique_ptr<SharedMutex> held;
};

} // namespace

int RunSharingPeer() {
    Peer peer;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!peer.Run(line))
            break;
    }
    return 0;
}

} // namespace quorlex::test
