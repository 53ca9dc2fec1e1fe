/*
 * Checks that Utils_LogTrace writes to g_Log only while g_bUseAppLog is on, and cuts a message at
 * 511 characters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "CppTestUtil.h"
#include "cpp/UtilsLog.h"
#include "cpp/VekLog.h"

TEST(LogTrace, OnlyWithLoggingOnVerbatimAndCutAt511)
{
    tvtest::TempDir dir;
    std::string path = dir / "TOVARRA5.log";
    g_bUseAppLog = false;
    Utils_LogTrace("never %s\n", "written");
    ASSERT_TRUE(g_Log.Init(path.c_str(), true, false));
    Utils_LogTrace("still off\n");
    g_bUseAppLog = true;
    // These % signs are in an argument, so they are copied and not read as a format.
    Utils_LogTrace("rent %s\n", "100% of %n");
    Utils_LogTrace("%s", std::string(600, 'x').c_str());
    g_bUseAppLog = false;
    g_Log.Term();
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "rent 100% of %n\n" + std::string(511, 'x'));
}
