/*
 * Runs CVekLog against real files in the build folder and compares what it wrote byte for byte.
 * The log appends, so each test with a file deletes the old one before its first Init. Init opens
 * a log, Term closes it, and the same object may then be opened again. The last flag of Init turns
 * on an in-memory copy of the last formatted line, which works even without a file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cpp/VekLog.h"
#include "tests/support/Files.h"

namespace
{

std::string TempPath(const char* name)
{
    std::string p = std::string(TV_BINARY_DIR) + "/veklog_test_" + name + ".log";
    std::remove(p.c_str());
    return p;
}

} // namespace

TEST(VekLog, RelativePathLandsInTheStateFolder)
{
    std::string state = std::string(TV_BINARY_DIR) + "/veklog_state";
    std::string file = state + "/TOVARRA5/TOVARRA5.log";
    std::remove(file.c_str());
    const char* old = std::getenv("XDG_STATE_HOME");
    // The value is copied before setenv, which may invalidate the pointer getenv returned. The
    // pointer itself afterwards serves only to tell an unset variable from an empty one.
    std::string saved = old ? old : "";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    for (int run = 0; run < 2; ++run)
    {
        CVekLog log;
        ASSERT_TRUE(log.Init("TOVARRA5.log", true, false));
        EXPECT_EQ(std::string(log.GetPath()), file);
        EXPECT_TRUE(log.printString("Application started.\n"));
    }
    if (old)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    // The file grows across runs; only the user may read it, whatever the
    // process's mask.
    EXPECT_EQ(tvtest::ReadText(file), "Application started.\nApplication started.\n");
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(VekLog, LinesAndLifeCycle)
{
    std::string path = TempPath("life");
    CVekLog log;
    EXPECT_FALSE(log.printString("not yet\n"));
    EXPECT_FALSE(log.printf("not yet %d\n", 1));
    ASSERT_TRUE(log.Init(path.c_str(), true, true));
    // A log that is already open refuses a second Init, and the lines below still reach the first
    // file.
    EXPECT_FALSE(log.Init(path.c_str(), true, true));
    EXPECT_FALSE(log.printString(""));
    // printString writes its text as it stands, so the %s survives; printf formats only its first
    // argument, so the percent sign in "50%" is kept too.
    EXPECT_TRUE(log.printString("plain 100%s\n"));
    EXPECT_TRUE(log.printf("value = %s %d\n", "50%", 7));
    EXPECT_STREQ(log.GetCopy(), "value = 50% 7\n");
    log.Term();
    log.Term();
    EXPECT_FALSE(log.printString("after\n"));
    ASSERT_TRUE(log.Init(path.c_str(), false, false));
    EXPECT_EQ(log.GetCopy(), nullptr);
    EXPECT_TRUE(log.printf("again\n"));
    log.Term();
    EXPECT_EQ(tvtest::ReadText(path), "plain 100%s\nvalue = 50% 7\nagain\n");
}

TEST(VekLog, WithoutAFileOnlyTheCopyIsKept)
{
    CVekLog log;
    ASSERT_TRUE(log.Init(nullptr, true, true));
    // With no file printString has nowhere to write and fails, while printf succeeds because the
    // copy takes the line.
    EXPECT_FALSE(log.printString("nowhere\n"));
    EXPECT_TRUE(log.printf("line %d\n", 3));
    EXPECT_STREQ(log.GetCopy(), "line 3\n");
    // Longer lines are cut to the copy buffer.
    std::string big(CVekLog::COPY_BUFFER_SIZE + 100, 'x');
    EXPECT_TRUE(log.printf("%s", big.c_str()));
    // The buffer size includes the terminating zero, so one character less than COPY_BUFFER_SIZE
    // is kept.
    EXPECT_EQ(std::strlen(log.GetCopy()), (size_t)CVekLog::COPY_BUFFER_SIZE - 1);
}

TEST(VekLog, LinesFromSeveralThreadsDoNotInterleave)
{
    std::string path = TempPath("threads");
    CVekLog log;
    ASSERT_TRUE(log.Init(path.c_str(), true, false));
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it; log is shared by reference, so every
    // thread must be joined before Term.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&log, t]
            {
                for (int i = 0; i < 100; ++i)
                    log.printf("thread %d line %03d %s\n", t, i,
                               "................................");
            });
    for (auto& th : threads)
        th.join();
    log.Term();
    std::istringstream in(tvtest::ReadText(path));
    std::string line;
    int n = 0;
    while (std::getline(in, line))
    {
        ++n;
        int t = -1, i = -1;
        char dots[64] = "";
        // Mixed lines would break the three fields or the run of 32 dots. The width 63 leaves room
        // in dots for the terminating zero.
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %63s", &t, &i, dots), 3) << line;
        EXPECT_EQ(std::strlen(dots), 32u) << line;
    }
    EXPECT_EQ(n, 400);
}
