// Picture loading by file name and type code, through the loaders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"

namespace
{

// A 2 x 2 24-bit BMP, bottom row first: blue, green, red bytes.
std::vector<unsigned char> Bmp2x2()
{
    // 54 bytes of headers, then two rows of 8: two pixels take 6 bytes, and BMP pads each row to a
    // multiple of 4.
    std::vector<unsigned char> f(54 + 16, 0);
    auto put32 = [&](int at, unsigned v)
    {
        for (int i = 0; i < 4; ++i)
            f[at + i] = (unsigned char)(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(2, (unsigned)f.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    // A positive height means that the rows are stored from the bottom up.
    put32(22, 2);
    f[26] = 1;
    f[28] = 24;
    put32(34, 16);
    // The bottom row is red, then 10 20 30; the top row starts with magenta, the colour used as
    // key below.
    const unsigned char rows[16] = {0x00, 0x00, 0xFF, 0x10, 0x20, 0x30, 0, 0,
                                    0xFF, 0x00, 0xFF, 1,    2,    3,    0, 0};
    for (int i = 0; i < 16; ++i)
        f[54 + i] = rows[i];
    return f;
}

// Returns the path even if the file could not be opened; the load that follows then fails the
// test.
std::string WriteFile(const std::string& name, const std::vector<unsigned char>& data)
{
    std::string path = std::string(TV_BINARY_DIR) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f)
    {
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    return path;
}

class LoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        ASSERT_EQ(1, mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
    }
    CDirectDrawMgr mgr;
};

TEST_F(LoadTest, ByNameAndByCode)
{
    std::vector<unsigned char> bmp = Bmp2x2();
    std::string lower = WriteFile("ddload_pic.bmp", bmp);
    COffscreenSurf* a = mgr.AddOffscreenSurface(lower.c_str(), 0, 0xFF00FF00);
    ASSERT_TRUE(a);
    EXPECT_EQ(2, a->GetWidth());
    EXPECT_TRUE(a->IsTransparent());
    EXPECT_EQ(0xFF00FF00ul, a->GetSrcColorKey());
    unsigned char* p = a->LockBytes(nullptr);
    // The loader reverses the file's byte order: 00 00 FF arrives with FF first, and 10 20 30 with
    // 30 first.
    EXPECT_EQ(0xFF, p[a->GetIndex(0, 1) + 0]); // bottom row first, red
    EXPECT_EQ(0x30, p[a->GetIndex(1, 1) + 0]);
    a->Unlock();

    COffscreenSurf* b = mgr.AddOffscreenSurface(
        bmp.data(), IMAGETYPE_BMP, (unsigned long)bmp.size(), 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->IsTransparent());
    EXPECT_EQ(nullptr,
              mgr.AddOffscreenSurface(bmp.data(), IMAGETYPE_RID, (unsigned long)bmp.size(), 0, 0));
    // The length must be given; 0 is refused although the data is a valid picture.
    EXPECT_EQ(nullptr, mgr.AddOffscreenSurface(bmp.data(), IMAGETYPE_BMP, 0, 0, 0));
    // By name the extension picks the loader, so correct BMP bytes under an unknown extension give
    // null.
    EXPECT_EQ(nullptr, mgr.AddOffscreenSurface(WriteFile("ddload_pic.xyz", bmp).c_str(), 0, 0));
    EXPECT_EQ(nullptr, mgr.AddOffscreenSurface("/nonexistent/pic.bmp", 0, 0));

    // Reloading by name and by code into the existing surface.
    b->Fill(0);
    // The surface was just cleared, so the 0xFF read next can only come from this load.
    EXPECT_EQ(1, b->Load(&mgr, lower.c_str(), 0));
    EXPECT_EQ(0xFF, b->LockBytes(nullptr)[b->GetIndex(0, 1)]);
    b->Unlock();
    EXPECT_EQ(0, b->Load(&mgr, bmp.data(), IMAGETYPE_BMP, 0, 0));
    EXPECT_EQ(0, b->Load(&mgr, "pic.none", 0));
    // Reloading by code is bounded by the length given, not the file's own size field.
    std::vector<unsigned char> cut(bmp.begin(), bmp.end() - 8);
    // The header still claims 70 bytes but only 62 are passed, so the top row is missing and the
    // load must fail. The full data afterwards shows that the surface can still be loaded.
    EXPECT_EQ(0, b->Load(&mgr, cut.data(), IMAGETYPE_BMP, (unsigned long)cut.size(), 0));
    EXPECT_EQ(1, b->Load(&mgr, bmp.data(), IMAGETYPE_BMP, (unsigned long)bmp.size(), 0));

    std::string saved = std::string(TV_BINARY_DIR) + "/ddload_saved.bmp";
    // Saving is refused for the PCX type code and for an empty file name.
    EXPECT_EQ(0, b->Save(saved.c_str(), IMAGETYPE_PCX, nullptr, 0));
    EXPECT_EQ(0, b->Save("", IMAGETYPE_BMP, nullptr, 0));
}

TEST_F(LoadTest, NumberedFiles)
{
    std::vector<unsigned char> bmp = Bmp2x2();
    WriteFile("DDIMG1.BMP", bmp);
    WriteFile("DDIMG2.BMP", bmp);
    // A file left by an earlier run would make the count 3, so it is removed first.
    std::remove((std::string(TV_BINARY_DIR) + "/DDIMG3.BMP").c_str());
    std::string prefix = std::string(TV_BINARY_DIR) + "/DDIMG";
    COffscreenSurf* out[3] = {};
    EXPECT_EQ(2,
              mgr.AddOffscreenSurfaces(out, 1, 3, prefix.c_str(), "BMP", 0, DIRECTSURF_NOCOLORKEY));
    EXPECT_TRUE(out[0] && out[1]);
    // The result is the number of pictures loaded, and the entry for the missing third file stays
    // null.
    EXPECT_EQ(nullptr, out[2]);
    COffscreenSurf* again[3] = {};
    // The extension may come with or without its dot; both forms find the same files.
    EXPECT_EQ(
        2, mgr.AddOffscreenSurfaces(again, 1, 3, prefix.c_str(), ".BMP", 0, DIRECTSURF_NOCOLORKEY));
}

} // namespace
