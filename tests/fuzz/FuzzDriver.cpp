// Runs a fuzz target once over every file of its seed corpus (files or folders
// given on the command line). Used where libFuzzer is not built.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int RunFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", p.c_str());
        return 1;
    }
    std::vector<uint8_t> buf((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(buf.empty() ? nullptr : buf.data(), buf.size());
    return 0;
}

int main(int argc, char** argv)
{
    int files = 0, failures = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p))
        {
            std::vector<std::filesystem::path> all;
            for (auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file())
                    all.push_back(e.path());
            std::sort(all.begin(), all.end());
            for (auto& f : all)
            {
                failures += RunFile(f);
                ++files;
            }
        }
        else
        {
            failures += RunFile(p);
            ++files;
        }
    }
    // An empty input once as well: every target must take it.
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("ran %d corpus files\n", files);
    return (failures || files == 0) ? 1 : 0;
}
