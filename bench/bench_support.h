#pragma once
// What the benchmark programs share: a number measured in a child process (among them the
// memory a load costs), the sorted names of a folder, the headwords of a MyThes index, the
// one-letter misspellings of a word,
// and the demo's dictionaries built into a temporary folder. Each function may run
// concurrently with any other; MeasureInChild and LoadMemory fork.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorlex::bench {

// Resident set size of this process in bytes.
inline double ResidentBytes() {
    std::ifstream in("/proc/self/statm");
    double size = 0, resident = 0;
    in >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Runs `measure` in a child process forked from this one and returns the number it gives, or
// a negative number when the child could not run or report it.
template <typename Measure> double MeasureInChild(Measure measure) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const double value = measure();
        const bool sent = write(fds[1], &value, sizeof value) == sizeof value;
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    double value = -1;
    if (child < 0 || read(fds[0], &value, sizeof value) != sizeof value)
        value = -1;
    close(fds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return value;
}

// The growth of the resident set while `load` runs on what `prepare` made (it returns false
// when the load fails), in a child process so that nothing this process loaded and freed before
// is reused uncounted; call it before loading anything. Negative when the load fails.
template <typename Prepare, typename Load> double LoadMemory(Prepare prepare, Load load) {
    return MeasureInChild([&] {
        auto prepared = prepare();
        const double before = ResidentBytes();
        return load(prepared) ? ResidentBytes() - before : -1.0;
    });
}

// The same for a load that needs nothing prepared.
template <typename Load> double LoadMemory(Load load) {
    return LoadMemory([] { return 0; }, [&](int) { return load(); });
}

// The names in a folder that do not start with a dot, sorted.
inline std::vector<std::string> SortedNames(const std::string &folder) {
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The headwords of a MyThes index file, in its order: each line after the first two (the
// encoding and the count) up to its last "|".
inline std::vector<std::string> MyThesHeadwords(const char *index) {
    std::vector<std::string> words;
    std::ifstream in(index);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line))
        words.push_back(line.substr(0, line.rfind('|')));
    return words;
}

// One misspelling of a word of at least two letters: a letter left out, added, changed or two
// swapped, at a position (not the last) drawn from rng.
inline void OneEdit(std::string &w, std::mt19937 &rng) {
    const std::size_t i = rng() % (w.size() - 1);
    switch (rng() % 4) {
    case 0:
        w.erase(i, 1);
        break;
    case 1:
        w.insert(w.begin() + static_cast<long>(i), static_cast<char>('a' + rng() % 26));
        break;
    case 2:
        w[i] = static_cast<char>('a' + rng() % 26);
        break;
    default:
        std::swap(w[i], w[i + 1]);
    }
}

// The demo's dictionaries, built by the demo's own steps (scripts/demo-data.d, in the order of
// their names) with the tools of a build into a temporary folder, removed with the object; and
// a user data folder for the library's user dictionaries (XDG_DATA_HOME).
struct DemoData {
    std::string folder;
    bool made = false;

    DemoData() = default;
    DemoData(const DemoData &) = delete;
    DemoData &operator=(const DemoData &) = delete;

    bool Build(const char *tools_build, const char *source) {
        char tmpl[] = "/tmp/quorlex-demo-data-XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        folder = tmpl;
        made = true;
        const std::string steps = std::string(source) + "/scripts/demo-data.d";
        for (const auto &n : SortedNames(steps)) {
            const std::string step = steps + "/" + n;
            if (access(step.c_str(), X_OK) != 0)
                continue;
            const std::string cmd =
                "'" + step + "' '" + tools_build + "' '" + folder + "' > /dev/null";
            if (std::system(cmd.c_str()) != 0)
                return false;
        }
        return true;
    }
    // The folder "user" below the given one, made and set as the library's user data folder.
    static bool UseUserFolder(const std::string &parent) {
        const std::string user = parent + "/user";
        if (access(user.c_str(), F_OK) != 0 && mkdir(user.c_str(), 0700) != 0)
            return false;
        return setenv("XDG_DATA_HOME", user.c_str(), 1) == 0;
    }
    ~DemoData() {
        if (made)
            std::system(("rm -rf '" + folder + "'").c_str());
    }
};

} // namespace quorlex::bench
