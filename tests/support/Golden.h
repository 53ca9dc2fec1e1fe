// Test support: goldens, the reviewed pictures and texts a test compares its
// output with. With TV_UPDATE_GOLDEN set (to anything) the output is written
// as the golden instead and the comparison passes; look at what changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawPng.h"

namespace tvtest
{

inline bool UpdatingGoldens()
{
    return std::getenv("TV_UPDATE_GOLDEN") != nullptr;
}

// The picture in the PNG file actualPath against the golden PNG: the same
// size and every pixel the same.
inline ::testing::AssertionResult SamePixelsAsGolden(const std::string& actualPath,
                                                     const std::string& goldenPath)
{
    if (UpdatingGoldens())
    {
        std::error_code ec;
        std::filesystem::copy_file(actualPath, goldenPath,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            return ::testing::AssertionFailure() << "cannot write the golden " << goldenPath;
        return ::testing::AssertionSuccess();
    }
    std::vector<uint8_t> got, want;
    int gw = 0, gh = 0, ww = 0, wh = 0;
    if (!DDraw_ReadPng(actualPath.c_str(), got, &gw, &gh))
        return ::testing::AssertionFailure() << "cannot read " << actualPath;
    if (!DDraw_ReadPng(goldenPath.c_str(), want, &ww, &wh))
        return ::testing::AssertionFailure() << "cannot read the golden " << goldenPath;
    if (gw != ww || gh != wh)
        return ::testing::AssertionFailure()
               << actualPath << " is " << gw << "x" << gh << ", the golden " << goldenPath << " "
               << ww << "x" << wh;
    if (got != want)
        return ::testing::AssertionFailure() << "pixels differ from " << goldenPath;
    return ::testing::AssertionSuccess();
}

// Bytes (a transcript, an encoded picture) against the golden file. A
// missing golden is written and fails once; on a difference the bytes are
// kept beside the build (TV_BINARY_DIR) to look at.
inline ::testing::AssertionResult SameBytesAsGolden(const std::string& actual,
                                                    const std::string& goldenPath)
{
    std::ifstream f(goldenPath, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string want = f ? ss.str() : std::string();
    if (UpdatingGoldens() || want.empty())
    {
        std::ofstream(goldenPath, std::ios::binary) << actual;
        if (UpdatingGoldens())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "wrote the missing golden " << goldenPath;
    }
    if (want == actual)
        return ::testing::AssertionSuccess();
    const std::string out = std::string(TV_BINARY_DIR) + "/golden_" +
                            std::filesystem::path(goldenPath).filename().string();
    std::ofstream(out, std::ios::binary) << actual;
    return ::testing::AssertionFailure() << goldenPath << " differs (see " << out << ")";
}

} // namespace tvtest
