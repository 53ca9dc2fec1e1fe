// The entry of every test folder's program. --tv-files=A.cpp,B.cpp runs only
// the cases defined in those files of the folder, so each group of files
// runs in a process of its own; without it every case runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> SplitFiles(const char* list)
{
    std::vector<std::string> files;
    std::string cur;
    for (const char* p = list;; ++p)
    {
        if (*p == ',' || *p == '\0')
        {
            if (!cur.empty())
                files.push_back("/" + cur);
            cur.clear();
            if (*p == '\0')
                break;
        }
        else
            cur += *p;
    }
    return files;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The filter naming every case of the given files; ":-*" (nothing) when none.
std::string FilterForFiles(const std::vector<std::string>& files)
{
    std::string filter;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s)
    {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
        {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            std::string file = info.file() ? info.file() : "";
            for (const std::string& f : files)
            {
                if (EndsWith(file, f))
                {
                    if (!filter.empty())
                        filter += ':';
                    filter += std::string(info.test_suite_name()) + "." + info.name();
                    break;
                }
            }
        }
    }
    return filter;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* kFiles = "--tv-files=";
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kFiles, std::strlen(kFiles)) == 0)
            files = SplitFiles(argv[i] + std::strlen(kFiles));
    // A filter given by hand wins over the group's files.
    if (!files.empty() && std::string(GTEST_FLAG_GET(filter)) == "*")
    {
        std::string filter = FilterForFiles(files);
        if (filter.empty())
        {
            std::fprintf(stderr, "no test case is defined in the files of --tv-files\n");
            return 1;
        }
        GTEST_FLAG_SET(filter, filter);
    }
    return RUN_ALL_TESTS();
}
