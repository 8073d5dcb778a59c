#include "userdict/sharing_processes/SharingPeer.h"

#include "IDictionary.h"
#include "IWordList.h"
#include "LM_exception.h"
#include "SharedDictionaryPump.h"
#include "TextConversion.h"
#include "core/ErrorCodes.h"
#include "platform/PrivateRuntimeFolder.h"
#include "platform/ProcessIdentity.h"
#include "platform/SocketChangeTransport.h"
#include "support/RecordingUserDictionaryService.h"
#include "userdict/DictionaryManager.h"
#include "userdict/NotificationHandler.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/SharedDictionaryNotification.h"
#include "userdict/SharedMutex.h"
#include "userdict/UserDictionary.h"
#include "userdict/sharing_processes/SharingWorld.h"

#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quorlex::test {

const char *const kSharingPeerSwitch = "--sharing-peer";

namespace {

// Writes straight to the descriptor, without a stream's buffer, so the answer leaves before the
// next command is read. A write may take only part of the line, hence the loop.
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

// An empty word, as a clear carries, skips the conversion and gives an empty string.
std::string Utf8Of(const LM_UniString &word) {
    return word.length() ? UniCharsToUTF8String(word.c_str()) : std::string();
}

bool Readable(int fd) {
    pollfd p = {fd, POLLIN, 0};
    return fd >= 0 && ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

class Recorder : public NotificationHandler {
public:
    void Handle(const SharedDictionaryChange &change, const FileURL &file,
                uint64_t number) override {
        // An addword of cat with number 0 is kept as "addword:cat@", the path and "#0".
        seen.push_back(change.action + ":" + Utf8Of(change.word) + "@" + file.GetPath() + "#" +
                       std::to_string(number));
    }
    // A loss goes into the same list as the changes, so the answer shows where in the order it was
    // reported.
    void HandleLostChanges() override { seen.push_back("lost"); }
    std::vector<std::string> seen;
};

struct OpenDictionary {
    IDictionary *dictionary = nullptr;
    std::unique_ptr<RecordingUserDictionaryService> copy;
};

class Peer {
public:
    // The body runs before the members are destroyed, so the recorder and the copies still exist
    // while they are being unregistered.
    ~Peer() {
        if (listening)
            RemoveSharedDictionaryObserver(&recorder);
        for (auto &open : dictionaries)
            DictionaryManager::GetInstance()->DetachUserDictionaryService(open.second.copy.get(),
                                                                          open.second.dictionary);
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
        // An LM_exception becomes an answer too. Without a line for the failed command, the test
        // would wait until its timeout.
        try {
            Answer(Do(command, in));
        } catch (const LM_exception &e) {
            Answer("error " + std::to_string(e.ErrorCode()));
        }
        return true;
    }

private:
    OpenDictionary &Named(std::istringstream &in) {
        std::string name;
        in >> name;
        auto found = dictionaries.find(name);
        if (found == dictionaries.end())
            throw LM_exception(kErrorNotAvailable, "not open");
        return found->second;
    }
    IWordList *Added(std::istringstream &in) { return Named(in).dictionary->GetAddedWords(); }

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
        if (command == "forge") {
            // A notification in another process's name: its number and a key that starts
            // with it, sent from this process's own socket.
            std::string action, path, word, claimed;
            uint64_t number = 0;
            in >> action >> path >> word >> claimed >> number;
            SharedDictionaryNotification n = MakeSharedDictionaryNotification(
                action, LM_UniString(word), path, claimed + "-0-forged", number);
            n.pid = claimed;
            platform::SocketChangeTransport transport;
            if (transport.Open("", false, "forger") != 0 ||
                transport.Broadcast(EncodeSharedDictionaryNotification(n)) != 0)
                return "not sent";
            return "forged";
        }
        if (command == "world")
            return "world " + OwnWorldFolder();
        if (command == "mailbox") {
            std::string folder;
            if (platform::GetPrivateRuntimeFolder(platform::kMailboxFolderName, folder) != 0)
                return "no folder";
            return "mailbox " + folder + "/" +
                   platform::SocketChangeTransport::MailboxName(platform::CurrentProcessKey());
        }
        if (command == "hear") {
            const int handled = SharedDictionaryCenter::Instance().Pump();
            const std::string seen = JoinedWords(recorder.seen);
            recorder.seen.clear();
            return "heard " + std::to_string(handled) + " " + seen;
        }
        if (command == "open") {
            std::string name;
            in >> name;
            const std::u16string units(name.begin(), name.end());
            OpenDictionary &open = dictionaries[name];
            open.dictionary = DictionaryManager::GetInstance()->CreateUserDictionary(
                reinterpret_cast<const unsigned short *>(units.c_str()), kSharedLanguage);
            if (!open.dictionary)
                throw LM_exception(kErrorNotCreated, "not created");
            open.copy.reset(new RecordingUserDictionaryService());
            DictionaryManager::GetInstance()->AttachUserDictionaryService(open.copy.get(),
                                                                          open.dictionary);
            return std::string("opened ") + open.dictionary->GetPath() + "/added.txt";
        }
        if (command == "add") {
            IWordList *list = Added(in);
            std::string word;
            in >> word;
            list->AddWord(LM_UniString(word));
            return "ok";
        }
        if (command == "remove") {
            IWordList *list = Added(in);
            std::string word;
            in >> word;
            list->RemoveWord(LM_UniString(word));
            return "ok";
        }
        if (command == "clear") {
            Added(in)->Clear();
            return "ok";
        }
        if (command == "pair") {
            OpenDictionary &open = Named(in);
            std::string a, b;
            in >> a >> b;
            UserDictionary::AddWordPair(open.dictionary, LM_UniString(a), LM_UniString(b));
            return "ok";
        }
        if (command == "addwords") {
            IWordList *list = Added(in);
            std::string joined;
            in >> joined;
            std::vector<LM_UniString> words;
            for (const std::string &word : SplitWords(joined))
                words.push_back(LM_UniString(word));
            list->AddWords(words);
            return "ok";
        }
        if (command == "words") {
            IWordList *list = Added(in);
            std::vector<std::string> words;
            for (auto word = list->Begin(); word != list->End(); ++word)
                words.push_back(Utf8Of(*word));
            return "words " + JoinedWords(words);
        }
        if (command == "copy")
            return "copy " + JoinedWords(Named(in).copy->WordsOf(0));
        if (command == "pump")
            return "pumped " + std::to_string(PumpSharedDictionaryChanges());
        if (command == "settle") {
            const int descriptor = GetSharedDictionaryChangeDescriptor();
            while (PumpSharedDictionaryChanges() > 0 || Readable(descriptor)) {
            }
            return "settled";
        }
        if (command == "stress")
            return Stress(in);
        return "unknown " + command;
    }

    // Adds its own words and removes some of them at random, pumping after every change, and
    // answers the words it kept.
    std::string Stress(std::istringstream &in) {
        IWordList *list = Added(in);
        int id = 0, count = 0;
        unsigned seed = 0;
        in >> id >> count >> seed;
        // The seed fixes the sequence of draws, so the same seed and count repeat the same adds
        // and removals.
        std::mt19937 random(seed);
        std::vector<std::string> kept;
        int next = 0;
        // Only an add moves next on, so the loop makes exactly count adds however many removals
        // fall between. It ends right after an add, so the last word is always among those kept.
        while (next < count) {
            // With nothing kept there is nothing to remove and no number is drawn; otherwise about
            // one round in four removes a word.
            if (!kept.empty() && random() % 4 == 0) {
                const size_t which = random() % kept.size();
                list->RemoveWord(LM_UniString(kept[which]));
                kept.erase(kept.begin() + static_cast<long>(which));
            } else {
                const std::string word = "s" + std::to_string(id) + "w" + std::to_string(next++);
                list->AddWord(LM_UniString(word));
                kept.push_back(word);
            }
            PumpSharedDictionaryChanges();
        }
        // The set sorts as text, not by number: s1w10 comes before s1w2.
        std::set<std::string> sorted(kept.begin(), kept.end());
        return "stressed " + JoinedWords(sorted);
    }

    Recorder recorder;
    bool listening = false;
    std::unique_ptr<SharedMutex> held;
    std::map<std::string, OpenDictionary> dictionaries;
};

} // namespace

int RunSharingPeer() {
    EnterSharingWorld(true);
    {
        // The inner scope destroys the peer, which detaches its observer and copies, before
        // LeaveSharingWorld is called.
        Peer peer;
        std::string line;
        // End of input ends the loop just as quit does, so a peer whose test has closed the pipe
        // does not linger.
        while (std::getline(std::cin, line)) {
            if (!peer.Run(line))
                break;
        }
    }
    LeaveSharingWorld();
    return 0;
}

} // namespace quorlex::test
