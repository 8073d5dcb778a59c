#pragma once
// What the benchmark programs share: a number measured in a child process (among them the
// memory a load costs), the sorted names of a folder, and the one-letter misspellings of a
// word. Each function may run concurrently with any other; MeasureInChild and LoadMemory fork.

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
