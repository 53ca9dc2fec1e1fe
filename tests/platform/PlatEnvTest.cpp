// Numbers read from the environment: digits only, in range, a bad value
// ignored with one line.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "platform/PlatEnv.h"
#include "platform/PlatThread.h"

namespace
{

// Runs each text through EnvInt twice with the range 1 to 3600. The first pass checks the result
// and the complaint on stderr, the second that the same bad value is not reported again.
TEST(PlatEnvInt, DigitsInRangeReadOthersAreIgnoredWithOneLine)
{
    struct Case
    {
        const char* value;
        bool read;
        long n;
    };
    const Case cases[] = {
        {nullptr, false, 0},
        {"", false, 0},
        {"5", true, 5},
        {"0007", true, 7},
        {"1", true, 1},
        {"3600", true, 3600},
        {"0", false, 0},    // below the range
        {"3601", false, 0}, // above it
        {"5abc", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"+5", false, 0},
        {"-5", false, 0},
        {"0x10", false, 0},
        {"99999999999", false, 0},                // wraps in an int
        {"99999999999999999999999999", false, 0}, // overflows a long
    };
    for (const Case& c : cases)
    {
        // A marker outside the range: a rejected value must leave the output untouched, so it is
        // still -1 afterwards.
        long n = -1;
        testing::internal::CaptureStderr();
        bool read = plat::EnvInt("TV_TEST_NUMBER", c.value, 1, 3600, &n);
        std::string said = testing::internal::GetCapturedStderr();
        const char* what = c.value ? c.value : "(unset)";
        EXPECT_EQ(c.read, read) << what;
        EXPECT_EQ(c.read ? c.n : -1, n) << what;
        // Unset and empty are not bad values and must stay silent. Each bad text expects its own
        // line under the same variable name, so the record of what was reported has to tell values
        // apart.
        bool bad = c.value && c.value[0] && !c.read;
        EXPECT_EQ(bad, said.find("TV_TEST_NUMBER=") != std::string::npos) << what << ": " << said;
        // Said once a process.
        testing::internal::CaptureStderr();
        plat::EnvInt("TV_TEST_NUMBER", c.value, 1, 3600, &n);
        EXPECT_EQ("", testing::internal::GetCapturedStderr()) << what;
    }
}

TEST(PlatEnvInt, WorkerThreadsIgnoreABadValue)
{
    unsetenv("TV_WORKER_THREADS");
    // Taken with the variable unset, as the count every bad value must fall back to.
    const int nDefault = plat::WorkerThreads();
    for (const char* v : {"99999999999", "5abc", "17", "-1"})
    {
        setenv("TV_WORKER_THREADS", v, 1);
        // Keeps the complaints out of the test output; their text is not checked.
        testing::internal::CaptureStderr();
        EXPECT_EQ(nDefault, plat::WorkerThreads()) << v;
        testing::internal::GetCapturedStderr();
    }
    setenv("TV_WORKER_THREADS", "3", 1);
    // A change of the variable counts at the next call; a count cached from the calls above would
    // fail here.
    EXPECT_EQ(3, plat::WorkerThreads());
    unsetenv("TV_WORKER_THREADS");
}

} // namespace
