#pragma once
// A child process of the test, made by fork, that runs a step, tells the test it is done with
// it, and then waits until the test kills it or lets it end normally (exit, which runs the
// process's exit handlers) or abruptly (_exit, which runs none).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace quorlex::test {

class ChildProcess {
public:
    // How the child ends when the test lets it go.
    enum class Ending { Exit, Abrupt };

    // Runs step in the child; Started() is false when the child could not be made.
    explicit ChildProcess(const std::function<void()> &step) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0)
            return;
        if (::pipe(fromChild) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        std::fflush(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            step();
            const char ready = 'r';
            if (::write(fromChild[1], &ready, 1) != 1)
                ::_exit(1);
            char how = 0;
            if (::read(toChild[0], &how, 1) != 1)
                ::_exit(1);
            if (how == 'e')
                std::exit(0);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        toChildFd = toChild[1];
        fromChildFd = fromChild[0];
        if (pid < 0)
            return;
        char ready = 0;
        stepDone = ::read(fromChildFd, &ready, 1) == 1 && ready == 'r';
    }
    ~ChildProcess() {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (toChildFd >= 0)
            ::close(toChildFd);
        if (fromChildFd >= 0)
            ::close(fromChildFd);
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // The child ran its step and waits.
    bool Started() const { return pid > 0 && stepDone; }
    pid_t Pid() const { return pid; }

    // Kills the child with the signal and reaps it.
    void Kill(int signal) {
        if (pid <= 0 || reaped)
            return;
        ::kill(pid, signal);
        ::waitpid(pid, nullptr, 0);
        reaped = true;
    }
    // Lets the child end and reaps it.
    void End(Ending ending) {
        if (pid <= 0 || reaped)
            return;
        const char how = ending == Ending::Exit ? 'e' : 'a';
        if (::write(toChildFd, &how, 1) == 1)
            ::waitpid(pid, nullptr, 0);
        else
            Kill(SIGKILL);
        reaped = true;
    }

private:
    pid_t pid = -1;
    int toChildFd = -1;
    int fromChildFd = -1;
    bool stepDone = false;
    bool reaped = false;
};

} // namespace quorlex::test
