/*
 * Sets up and takes down the folders and environment variables through which a test process and
 * its peers meet, and turns word lists into comma-joined text and back. The test process makes the
 * folder tree and exports its paths; a peer takes the data folder from the environment it
 * inherited. g_folder, filled on entry, tells the leaving process whether it has folders to
 * remove.
 */
#include "userdict/sharing_processes/SharingWorld.h"

#include "userdict/UserDictEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace quorlex::test {

namespace {

std::string g_folder; // made by the test process; empty in a peer

std::string MakeFolder() {
    // A writable /dev/shm comes first, then a non-empty TMPDIR, then /tmp.
    struct stat st;
    const char *tmp = std::getenv("TMPDIR");
    std::string base =
        ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0
            ? "/dev/shm"
            : (tmp && *tmp ? tmp : "/tmp");
    std::string pattern = base + "/quorlex-sharing-XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    return buffer.data();
}

} // namespace

void EnterSharingWorld(bool peer) {
    std::string home;
    if (peer) {
        // Read before SetUp below, which puts a folder of its own in this variable.
        const char *inherited = std::getenv("XDG_DATA_HOME");
        home = inherited ? inherited : "";
    } else {
        g_folder = MakeFolder();
        home = g_folder + "/home";
        const std::string runtime = g_folder + "/run";
        ::mkdir(home.c_str(), 0700);
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // The registry of the user-dictionary tests sets its own data folder; the shared one wins.
    UserDictEnvironment().SetUp();
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
}

std::string OwnWorldFolder() { return UserDictWorld::Get().root.path(); }

void LeaveSharingWorld() {
    UserDictEnvironment().TearDown();
    std::error_code ignored;
    if (!g_folder.empty())
        std::filesystem::remove_all(g_folder, ignored);
}

std::string JoinedWords(const std::vector<std::string> &words) {
    std::string joined;
    for (const std::string &word : words)
        joined += (joined.empty() ? "" : ",") + word;
    return joined;
}

std::string JoinedWords(const std::set<std::string> &words) {
    return JoinedWords(std::vector<std::string>(words.begin(), words.end()));
}

// An empty list gives no words, and a trailing comma adds none: "a,b," gives a and b.
std::vector<std::string> SplitWords(const std::string &list) {
    std::vector<std::string> words;
    std::istringstream in(list);
    std::string word;
    while (std::getline(in, word, ','))
        words.push_back(word);
    return words;
}

namespace {

class SharingEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnterSharingWorld(false); }
    void TearDown() override { LeaveSharingWorld(); }
};

} // namespace

// googletest takes ownership of the environment and deletes it.
void RegisterSharingEnvironment() { ::testing::AddGlobalTestEnvironment(new SharingEnvironment); }

} // namespace quorlex::test
