// The global allocation functions of the allocation-failure tests: malloc and free, but for the
// one allocation a test makes fail. (In a file of their own, so that the compiler never pairs
// the test code's new with this free.)
#include "AllocationFunctions.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The allocations that still succeed before the one that fails; -1 while none is to fail.
std::atomic<long> g_allocationsBeforeFailure{-1};
std::atomic<bool> g_allocationFailed{false};

bool ThisAllocationFails() {
    long left = g_allocationsBeforeFailure.load();
    while (left >= 0 && !g_allocationsBeforeFailure.compare_exchange_weak(left, left - 1)) {
    }
    if (left != 0)
        return false;
    g_allocationFailed = true;
    return true;
}

} // namespace

namespace vemoud_test {

void FailAllocationAfter(long before) {
    g_allocationFailed = false;
    g_allocationsBeforeFailure = before;
}

bool StopFailingAllocations() {
    g_allocationsBeforeFailure = -1;
    return g_allocationFailed.load();
}

} // namespace vemoud_test

void *operator new(std::size_t size) {
    if (ThisAllocationFails())
        throw std::bad_alloc();
    if (void *block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept { std::free(block); }

void operator delete(void *block, std::size_t) noexcept { std::free(block); }
