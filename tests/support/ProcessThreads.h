// How many threads this process has now, for the tests of the monitors' threads.
#pragma once

namespace testing_support {

// -1 when the platform cannot take the count.
int ThreadsOfThisProcess();

}  // namespace testing_support
