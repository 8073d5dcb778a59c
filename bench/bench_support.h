#pragma once
// What the benchmark programs share: the memory a load costs, measured in a child process,
// the sorted names of a folder, and the one-letter misspellings of a word. Each function may run
// concurrently with any other; LoadMemory forks.

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <random>
#include <string>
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

// The growth of the resident set while `load` runs on what `prepare` made (it returns false
// when the load fails), in a child process so that nothing this process loaded and freed before
// is reused uncounted; call it before loading anything. Negative when the load fails.
template <typename Prepare, typename Load> double LoadMemory(Prepare prepare, Load load) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        auto prepared = prepare();
        const double before = ResidentBytes();
        const double grown = load(prepared) ? ResidentBytes() - before : -1;
        if (write(fds[1], &grown, sizeof grown) != sizeof grown)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double grown = -1;
    if (child < 0 || read(fds[0], &grown, sizeof grown) != sizeof grown)
        grown = -1;
    close(fds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return grown;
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

} // namespace quorlex::bench
