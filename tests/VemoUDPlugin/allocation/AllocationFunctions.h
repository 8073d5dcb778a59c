#pragma once
// The program's own global allocation functions (AllocationFunctions.cpp), through which a test
// makes exactly one allocation fail. One thread at a time arms them.

namespace vemoud_test {

// The allocation after the next `before` ones throws std::bad_alloc; every other succeeds.
void FailAllocationAfter(long before);
// No allocation fails from now on; true when the armed failure was made.
bool StopFailingAllocations();

} // namespace vemoud_test
