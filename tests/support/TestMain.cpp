// Test main: the application object exists before the first test, as in a program,
// and the registry keys of the process are removed after the last.
#include <gtest/gtest.h>

#include "support/TestApp.h"

testing_support::CTestApp theTestApp;

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    theTestApp.DeleteRegistryKeys();
    return result;
}
