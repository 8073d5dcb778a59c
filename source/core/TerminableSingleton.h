#pragma once
// The single instance of a process-wide manager: made exactly once by the first Get, even
// when several threads ask at the same time, and deleted by Terminate at the library's
// termination, after which Get returns null for good. Get and Terminate may run on any
// thread; using an instance while another thread terminates it is the caller's affair.

#include <boost/thread/once.hpp>

#include <atomic>

namespace quorlex {

template <class Manager> class TerminableSingleton {
public:
    Manager *Get() {
        boost::call_once(once,
                         [this] { instance.store(new Manager(), std::memory_order_release); });
        return instance.load(std::memory_order_acquire);
    }

    void Terminate() {
        // Marks the instance as made, so that no Get after this makes a new one.
        boost::call_once(once, [] {});
        delete instance.exchange(nullptr, std::memory_order_acq_rel);
    }

private:
    boost::once_flag once = BOOST_ONCE_INIT;
    std::atomic<Manager *> instance{nullptr};
};

} // namespace quorlex
