// Image sets and the image manager over small folders of BMP pictures read
// as archives: tree names, name markers, bounds and gaps, removal, the
// source colour key, and sprites that forget what is removed.
#include "ImageTestUtil.h"

#include "tests/support/TempDir.h"
#include "cpp/VekLog.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/MultiSprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/imagekit/VekPicture.h"
#include "platform/imagekit/VekPictureEncode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using keltest::ImageFixture;

namespace
{

class ImageSets : public ImageFixture
{
protected:
    // A 1 x 1 BMP of one colour (0xRRGGBB) at a path below the folder.
    void Bmp(const std::string& rel, uint32_t rgb, int w = 1, int h = 1)
    {
        std::filesystem::path p = std::filesystem::path(m_dir.Path()) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::vector<unsigned char> rows((size_t)w * h * 3);
        for (size_t i = 0; i < rows.size(); i += 3)
        {
            rows[i] = (unsigned char)rgb;
            rows[i + 1] = (unsigned char)(rgb >> 8);
            rows[i + 2] = (unsigned char)(rgb >> 16);
        }
        ASSERT_TRUE(DDLoad_WriteBmp(p.c_str(), rows.data(), w, h, w * 3, 24, nullptr, false));
    }
    // RGBA pixels of a size (at least side square) and colours by number:
    // alpha varies; every third pixel of even pictures has the key colour.
    static std::vector<uint8_t> Pixels(int n, int* w, int* h, int side = 1)
    {
        *w = side + n % 7, *h = side + n % 5;
        std::vector<uint8_t> px((size_t)*w * *h * 4);
        for (size_t i = 0; i < px.size(); i += 4)
            if (n % 2 == 0 && i % 12 == 0)
                px[i] = 255, px[i + 1] = 0, px[i + 2] = 255, px[i + 3] = (uint8_t)(i * 5);
            else
                px[i] = (uint8_t)n, px[i + 1] = (uint8_t)(n * 7), px[i + 2] = 9,
                px[i + 3] = n % 3 == 0 ? (uint8_t)(n * 11 + i) : 255;
        return px;
    }
    // A PNG of Pixels(n, side) at a path below the folder.
    void Png(const std::string& rel, int n, const std::string& folder = "", int side = 1)
    {
        int w = 0, h = 0;
        std::vector<uint8_t> px = Pixels(n, &w, &h, side);
        std::filesystem::path p =
            std::filesystem::path(folder.empty() ? m_dir.Path() : folder) / rel;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(DDraw_WritePng(p.c_str(), px.data(), w, h, w * 4));
    }
    CRezDir* Open(const char* path)
    {
        if (!m_rez.IsOpen())
        {
            EXPECT_TRUE(m_rez.Open(m_dir.Path().c_str(), true, false));
        }
        return m_rez.GetDirFromPath(path);
    }
    // The colour of an image's top-left pixel as 0xRRGGBB.
    static uint32_t Colour(CImage* image)
    {
        if (!image || !image->GetSurface())
            return 0xFFFFFFFF;
        CDirectSurf* s = image->GetSurface();
        unsigned char* p = s->LockBytes(nullptr);
        uint32_t v = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
        s->Unlock();
        return v;
    }
    // Every byte of the surface's rows, as hex.
    static std::string Bytes(CImage* image)
    {
        CDirectSurf* s = image ? image->GetSurface() : nullptr;
        unsigned char* p = s ? s->LockBytes(nullptr) : nullptr;
        if (!p)
            return "unreadable";
        std::string out;
        const int rowBytes = s->GetWidth() * (s->GetDepth() / 8);
        for (int y = 0; y < s->GetHeight(); ++y)
            for (int x = 0; x < rowBytes; ++x)
            {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", p[s->GetLineIndex(y) + x]);
                out += hex;
            }
        s->Unlock();
        return out;
    }
    CImageMgr* Images() { return m_kel->GetImageMgr(); }

    tvtest::TempDir m_dir;
    CRezMgr m_rez;
};

TEST_F(ImageSets, FolderTreesAreNamedPrefixSeparatorFolder)
{
    Bmp("IMAGES/A1.BMP", 0x112233);
    Bmp("IMAGES/BUTTONS/B3.BMP", 0x030303);
    Bmp("IMAGES/BUTTONS/B7.BMP", 0x070707);
    Bmp("IMAGES/BUTTONS/BIG/X0.BMP", 0x101010);
    Bmp("IMAGES/LATER/L2-IL.BMP", 0x020202);
    std::filesystem::create_directories(std::filesystem::path(m_dir.Path()) / "IMAGES" / "SOUNDS");
    m_dir.Write("IMAGES/SOUNDS/S1.WAV", "RIFF");
    CRezDir* images = Open("IMAGES");
    ASSERT_NE(nullptr, images);
    EXPECT_EQ(4, Images()->AddImageSets(images, "TITLE", "_"));
    EXPECT_EQ(4, Images()->GetNumImageSets());
    EXPECT_EQ(0x112233u, Colour(Images()->GetImage("TITLE", 1)));
    EXPECT_EQ(0x101010u, Colour(Images()->GetImage("TITLE_BUTTONS_BIG", 0)));
    EXPECT_FALSE(Images()->ExistImageSet("TITLE_SOUNDS"));
    // Only delay-load items: the set stays, marked, without images.
    CImageSet* later = Images()->GetImageSet("TITLE_LATER");
    ASSERT_NE(nullptr, later);
    EXPECT_TRUE(later->HasDelayLoadImages());
    EXPECT_EQ(0, later->GetNumValidImages());

    CImageSet* buttons = Images()->GetImageSet("TITLE_BUTTONS");
    ASSERT_NE(nullptr, buttons);
    EXPECT_EQ(3, buttons->GetFirstImageIndex());
    EXPECT_EQ(7, buttons->GetLastImageIndex());
    EXPECT_EQ(8, buttons->GetNumImages());
    EXPECT_EQ(2, buttons->GetNumValidImages());
    EXPECT_EQ(nullptr, buttons->GetImage(5));
    EXPECT_EQ(nullptr, buttons->GetImage(8));
    EXPECT_EQ(0x070707u, Colour(buttons->GetImage(7)));
    char name[64] = "";
    int index = -1;
    EXPECT_TRUE(Images()->GetImageInfo(buttons->GetImage(7), name, &index));
    EXPECT_STREQ("TITLE_BUTTONS", name);
    EXPECT_EQ(7, index);

    // Bounds move by one: a gap becomes the first index.
    EXPECT_TRUE(buttons->RemoveImage(3));
    EXPECT_FALSE(buttons->RemoveImage(3));
    EXPECT_FALSE(buttons->RemoveImage(-1));
    EXPECT_EQ(4, buttons->GetFirstImageIndex());
    EXPECT_EQ(7, buttons->GetLastImageIndex());
    EXPECT_EQ(nullptr, buttons->GetFirstImage());
    EXPECT_EQ(1, buttons->GetNumValidImages());
    EXPECT_EQ(8, buttons->GetNumImages());
    // A gap can be filled again.
    EXPECT_NE(nullptr, buttons->AddImage(2, 2, 4, 0));
    EXPECT_EQ(nullptr, buttons->AddImage(2, 2, 4, 0));

    // Prefix removal spares the bare prefix and longer names.
    EXPECT_NE(nullptr, Images()->AddImage(1, 1, "TITLEBAR", 0, 0));
    EXPECT_TRUE(Images()->ExistPrefix("TITLEB"));
    EXPECT_EQ(3, Images()->RemoveImageSets("TITLE", "_"));
    EXPECT_TRUE(Images()->ExistImageSet("TITLE"));
    EXPECT_TRUE(Images()->ExistImageSet("TITLEBAR"));
    EXPECT_EQ(2, Images()->GetNumImageSets());
}

TEST_F(ImageSets, DelayLoadItemBesideItsPlainTwin)
{
    Bmp("F/01.BMP", 0xAA0000);
    Bmp("F/01-IL.BMP", 0x00BB00);
    Bmp("F/05-IL.BMP", 0x0000CC);
    CRezDir* folder = Open("F");
    ASSERT_NE(nullptr, folder);
    EXPECT_EQ(1, Images()->AddImageSet(folder, "F"));
    CImageSet* set = Images()->GetImageSet("F");
    ASSERT_NE(nullptr, set);
    EXPECT_TRUE(set->HasDelayLoadImages());
    CImage* one = set->GetImage(1);
    EXPECT_EQ(0xAA0000u, Colour(one));
    // On demand: a loaded index is answered as it is; 5 is read now.
    EXPECT_EQ(one, Images()->LoadImage("F", 1, &m_rez, "F"));
    EXPECT_EQ(0x0000CCu, Colour(Images()->LoadImage("F", 5, &m_rez, "F")));
    EXPECT_EQ(nullptr, Images()->LoadImage("F", 6, &m_rez, "F"));
    EXPECT_EQ(nullptr, Images()->LoadImage("NONE", 1, &m_rez, "F"));
    EXPECT_EQ(nullptr, Images()->LoadImage("F", 2, &m_rez, "NOWHERE"));
    EXPECT_TRUE(set->HasDelayLoadImages());

    // With the no-delay flag the first of the twins in archive order wins.
    Images()->RemoveImageSet("F");
    m_kel->SetFlag(KELFLAG_NODELAYLOAD);
    EXPECT_EQ(2, Images()->AddImageSet(folder, "F"));
    uint32_t first = 0;
    for (CRezTyp* t = folder->GetFirstType(); t && !first; t = folder->GetNextType(t))
        for (CRezItm* i = folder->GetFirstItem(t); i && !first; i = folder->GetNextItem(i))
            if (CImageSet::atoi(i->GetName()) == 1)
                first = std::string(i->GetName()) == "01" ? 0xAA0000 : 0x00BB00;
    EXPECT_EQ(first, Colour(Images()->GetImage("F", 1)));
    EXPECT_FALSE(Images()->GetImageSet("F")->HasDelayLoadImages());
}

TEST_F(ImageSets, DamagedItemsAreNamedOnceInTheLog)
{
    Bmp("D/01.BMP", 0x010203);
    // A BMP of text and a PNG cut after its signature: neither decodes.
    std::ofstream(m_dir.Path() + "/D/02.BMP") << "not a picture";
    std::ofstream(m_dir.Path() + "/D/03.PNG", std::ios::binary) << "\x89PNG\r\n\x1a\n";
    // An information file beside the pictures (a sprite set's) is no picture
    // and not damaged: passed over without a word.
    std::ofstream(m_dir.Path() + "/D/Normal01.vkf") << "[SPRITE]\nimagenum=0\n";
    const std::string log = m_dir.Path() + "/log.txt";
    g_bUseAppLog = true;
    ASSERT_TRUE(g_Log.Init(log.c_str(), true, false));
    // Loaded twice, as a screen entered again does: said the first time.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(1, Images()->AddImageSet(Open("D"), "D"));
        EXPECT_EQ(1, Images()->GetImageSet("D")->GetNumValidImages());
        Images()->RemoveImageSet("D");
    }
    g_Log.Term();
    g_bUseAppLog = false;
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("Damaged archive item skipped: \\D\\02.BMP\n"
              "Damaged archive item skipped: \\D\\03.PNG\n",
              text);
}

TEST_F(ImageSets, ItemIndexes)
{
    struct
    {
        const char* name;
        int index;
    } cases[] = {
        {"FRAME07", 7}, {"12-il", 12}, {"NODIGITS", 0}, {"A-3B", 3}, {"X99999999999", 0x7FFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, CImageSet::atoi(c.name)) << c.name;

    // Indexes not below the empty-set bound are refused and grow nothing.
    Bmp("BIG/F99999.BMP", 0x010101);
    Bmp("BIG/F4294967297.BMP", 0x020202);
    Bmp("BIG/F00012.BMP", 0x030303);
    EXPECT_EQ(1, Images()->AddImageSet(Open("BIG"), "BIG"));
    CImageSet* set = Images()->GetImageSet("BIG");
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(13, set->GetNumImages());
    EXPECT_EQ(nullptr, set->AddImage(1, 1, -1, 0));
    EXPECT_EQ(nullptr, set->AddImage(1, 1, CImageSet::EMPTY_FIRST, 0));
    EXPECT_NE(nullptr, set->AddImage(1, 1, CImageSet::EMPTY_FIRST - 1, 0));
}

TEST_F(ImageSets, SetNamesLongerThanTheSetKeepsAreRefused)
{
    std::string prefix(60, 'P');
    Bmp("T/LONGFOLDER/A1.BMP", 0x010101);
    Bmp("T/A1.BMP", 0x010101);
    EXPECT_EQ(1, Images()->AddImageSets(Open("T"), prefix.c_str(), "_"));
    EXPECT_EQ(1, Images()->GetNumImageSets());
    std::string name63(63, 'N'), name64(64, 'N');
    EXPECT_NE(nullptr, Images()->AddImage(1, 1, name63.c_str(), 0, 0));
    EXPECT_EQ(nullptr, Images()->AddImage(1, 1, name64.c_str(), 0, 0));
    EXPECT_EQ(2, Images()->GetNumImageSets());
    Images()->RemoveImageSet(name63.c_str());
    EXPECT_EQ(1, Images()->GetNumImageSets());
}

// A picture format of its own: data "Y" is a 4 x 2 picture.
class CXyzDecoder : public CDirectSurfCustomImageDecoderBase
{
public:
    CXyzDecoder()
    {
        m_dwType = 0x58595A;
        std::memcpy(m_szExtension, ".XYZ", 5);
    }
    bool Decode(CVekPicture& image, unsigned char* data, unsigned int len) override
    {
        return len == 1 && data[0] == 'Y' && image.Init(4, 2, 24, 8);
    }
};

TEST_F(ImageSets, CustomFormatAndSystemMemoryItems)
{
    Bmp("C/9-SM.BMP", 0x010203);
    Bmp("C/8.BMP", 0x010203);
    m_dir.Write("C/4.XYZ", "Y");
    CRezDir* folder = Open("C");
    EXPECT_EQ(2, Images()->AddImageSet(folder, "C")); // the XYZ item is no picture yet
    CXyzDecoder decoder;
    EXPECT_FALSE(Images()->AddCustomImageFormat(nullptr));
    ASSERT_TRUE(Images()->AddCustomImageFormat(&decoder));
    EXPECT_STREQ(".XYZ", g_sCustomImageExtension);
    EXPECT_EQ(1, Images()->AddImageSet(folder, "C")); // 8 and 9 are taken
    CImage* custom = Images()->GetImage("C", 4);
    ASSERT_NE(nullptr, custom);
    EXPECT_EQ(4, custom->GetWidth());
    EXPECT_TRUE(Images()->GetImage("C", 9)->GetSurface()->IsSystemMemory());
    DirectSurf_SetCustomImageDecoder(nullptr);
}

int s_nProgress = 0;
int s_nProgressItems = 0;
int CountProgress(CKel* kel)
{
    ++s_nProgress;
    s_nProgressItems += kel->GetLoadItem() ? 1 : 0;
    return 0;
}

TEST_F(ImageSets, LoadProgressAfterEachImageAndSet)
{
    Bmp("P/A/1.BMP", 1);
    Bmp("P/A/2.BMP", 2);
    Bmp("P/B/1.BMP", 3);
    s_nProgress = s_nProgressItems = 0;
    m_kel->SetLoadProgressFunc(&CountProgress);
    EXPECT_EQ(2, Images()->AddImageSets(Open("P"), "P", "_"));
    EXPECT_EQ(3, s_nProgress); // two sets and the empty top folder
    EXPECT_EQ(0, s_nProgressItems);
    Images()->RemoveImageSets();
    s_nProgress = s_nProgressItems = 0;
    m_kel->SetFlag(KELFLAG_LOADPROGRESS | KELFLAG_FIRSTIMAGEONLY);
    EXPECT_EQ(2, Images()->AddImageSets(Open("P"), "P", "_"));
    EXPECT_EQ(1, Images()->GetImageSet("P_A")->GetNumValidImages());
    EXPECT_EQ(2, s_nProgressItems);
    m_kel->SetLoadProgressFunc(nullptr);
    EXPECT_EQ(0, m_kel->UpdateLoadProgressFunc(nullptr));
}

// The names of the items in progress calls, in order ("-" for a set's).
std::vector<std::string> s_progressNames;
int NameProgress(CKel* kel)
{
    s_progressNames.push_back(kel->GetLoadItem() ? kel->GetLoadItem()->GetName() : "-");
    return 0;
}

TEST_F(ImageSets, DecodedAheadLoadsAsTheMainThreadAlone)
{
    // PNGs of sizes and colours by number, with a damaged and an empty one,
    // a BMP and a delay-load item among them.
    auto png = [&](const std::string& rel, int n) { Png(rel, n); };
    for (int n = 1; n <= 30; ++n)
        png("P/A/" + std::to_string(n) + ".PNG", n);
    png("P/B/C/1.PNG", 31);
    png("P/B/2.PNG", 32);
    std::filesystem::resize_file(std::filesystem::path(m_dir.Path()) / "P/B/2.PNG", 60);
    png("P/B/3.PNG", 33);
    std::filesystem::resize_file(std::filesystem::path(m_dir.Path()) / "P/B/3.PNG", 0);
    png("P/B/4-IL.PNG", 34);
    png("P/B/5.PNG", 35);
    Bmp("P/B/6.BMP", 0x123456);
    m_kel->SetFlag(KELFLAG_LOADPROGRESS);
    m_kel->SetLoadProgressFunc(&NameProgress);
    Images()->SetSourceColorKeyForBitDepth(255, 0, 255);
    const unsigned char alphaSwitch = g_bLoadPngAlphaMasks;
    // Alone and with workers, with the PNG alpha switch off and on.
    std::vector<std::string> runs[4];
    for (int r = 0; r < 4; ++r)
    {
        setenv("TV_WORKER_THREADS", r % 2 == 0 ? "0" : "3", 1);
        g_bLoadPngAlphaMasks = r < 2 ? 0 : 1;
        s_progressNames.clear();
        EXPECT_EQ(3, Images()->AddImageSets(Open("P"), "P", "_"));
        runs[r] = s_progressNames;
        for (CImageSet* set : Images()->GetImageSets())
            for (int i = 0; i < set->GetNumImages(); ++i)
            {
                CImage* image = set->GetImage(i);
                runs[r].push_back(std::string(set->GetName()) + " " + std::to_string(i) + " " +
                                  (image
                                       ? std::to_string(image->GetWidth()) + "x" +
                                             std::to_string(image->GetHeight()) + " " + Bytes(image)
                                       : "none"));
            }
        Images()->RemoveImageSets();
    }
    unsetenv("TV_WORKER_THREADS");
    g_bLoadPngAlphaMasks = alphaSwitch;
    CImageMgr::SetSourceColorKey(0);
    m_kel->SetLoadProgressFunc(nullptr);
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[2], runs[3]);
    EXPECT_NE(runs[0], runs[2]);
    // 33 pictures, then a call per folder (the top one's set has nothing).
    const long sets = std::count(s_progressNames.begin(), s_progressNames.end(), "-");
    EXPECT_EQ(4, sets);
    EXPECT_EQ(33u, s_progressNames.size() - (size_t)sets);
}

// Every picture of the sets as "SET INDEX WxH BYTES", read through locks.
static std::vector<std::string> Listing(CImageMgr* images, std::string (*bytes)(CImage* image))
{
    std::vector<std::string> out;
    for (CImageSet* set : images->GetImageSets())
        for (int i = 0; i < set->GetNumImages(); ++i)
        {
            CImage* image = set->GetImage(i);
            out.push_back(std::string(set->GetName()) + " " + std::to_string(i) + " " +
                          (image ? std::to_string(image->GetWidth()) + "x" +
                                       std::to_string(image->GetHeight()) + " " + bytes(image)
                                 : "none"));
        }
    return out;
}

static bool Freed(CImage* image)
{
    return image && image->GetSurface() && !image->GetSurface()->GetSurface()->m_pPixels;
}

TEST_F(ImageSets, FreedPicturesComeBackByteForByte)
{
    // Every kind the loader reads from an archive, of 64 KB and more (smaller
    // pictures are kept): PNGs with alpha and key colours, JPEG, JPEG 2000,
    // BMP; a damaged PNG and a damaged JPEG; a small BMP.
    const int kSide = 128;
    for (int n = 1; n <= 12; ++n)
        Png("F/A/" + std::to_string(n) + ".PNG", n, "", kSide);
    Png("F/B/1.PNG", 13, "", kSide);
    std::filesystem::resize_file(std::filesystem::path(m_dir.Path()) / "F/B/1.PNG", 60);
    for (int n = 2; n <= 3; ++n)
    {
        int w = 0, h = 0;
        std::vector<uint8_t> px = Pixels(20 + n, &w, &h, kSide);
        std::vector<uint8_t> jpg, jp2;
        ASSERT_TRUE(VekPicture_EncodeJpeg(px.data(), w, h, w * 4, 90, jpg));
        ASSERT_TRUE(VekPicture_EncodeJp2(px.data(), w, h, w * 4, jp2));
        m_dir.Write("F/B/" + std::to_string(n) + ".JPG", std::string(jpg.begin(), jpg.end()));
        m_dir.Write("F/B/" + std::to_string(n + 2) + ".JP2", std::string(jp2.begin(), jp2.end()));
    }
    m_dir.Write("F/B/6.JPG", "\xFF\xD8\xFF\xE0 not a picture");
    Bmp("F/B/7.BMP", 0x123456, kSide + 3, kSide);
    Bmp("F/B/8.BMP", 0xFF00FF, 2, 2);
    // A later archive replaces one item with another picture.
    tvtest::TempDir later;
    Png("F/A/1.PNG", 40, later.Path(), kSide);
    const unsigned char alphaSwitch = g_bLoadPngAlphaMasks;
    for (int r = 0; r < 4; ++r)
    {
        SCOPED_TRACE(r);
        setenv("TV_WORKER_THREADS", r % 2 == 0 ? "0" : "3", 1);
        const unsigned char alpha = r < 2 ? 0 : 1;
        // Never freed.
        g_bLoadPngAlphaMasks = alpha;
        Images()->SetSourceColorKeyForBitDepth(255, 0, 255);
        EXPECT_EQ(2, Images()->AddImageSets(Open("F"), "F", "_"));
        std::vector<std::string> kept = Listing(Images(), &Bytes);
        Images()->RemoveImageSets();
        // Freed, then read back after the settings changed and the item was
        // replaced.
        EXPECT_EQ(2, Images()->AddImageSets(Open("F"), "F", "_"));
        int pictures = 0;
        for (CImageSet* set : Images()->GetImageSets())
            pictures += set->GetNumValidImages();
        EXPECT_EQ(18, pictures);
        // All but the small BMP.
        EXPECT_EQ(pictures - 1, m_kel->GetDirectDrawMgr()->DropPristinePictures());
        EXPECT_FALSE(Freed(Images()->GetImage("F_B", 8)));
        EXPECT_TRUE(Freed(Images()->GetImage("F_A", 1)));
        EXPECT_EQ(0, m_kel->GetDirectDrawMgr()->DropPristinePictures());
        g_bLoadPngAlphaMasks = 1 - alpha;
        CImageMgr::SetSourceColorKey(0x12345600);
        ASSERT_TRUE(m_rez.OpenAdditional(later.Path().c_str(), true));
        EXPECT_EQ(kept, Listing(Images(), &Bytes));
        EXPECT_FALSE(Freed(Images()->GetImage("F_A", 1)));
        Images()->RemoveImageSets();
        m_rez.Close();
    }
    unsetenv("TV_WORKER_THREADS");
    g_bLoadPngAlphaMasks = alphaSwitch;
    CImageMgr::SetSourceColorKey(0);
}

// A PNG's bytes with one byte of its first IDAT's data changed and the
// chunk's checksum made right again: whole chunks, data that does not decode.
static void SpoilCompressedData(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    in.close();
    auto be32 = [&](size_t at)
    {
        return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 |
               b[at + 3];
    };
    size_t pos = 8;
    while (pos + 12 <= b.size() && std::memcmp(&b[pos + 4], "IDAT", 4) != 0)
        pos += 12 + be32(pos);
    ASSERT_LT(pos + 12, b.size());
    const uint32_t n = be32(pos);
    ASSERT_GT(n, 8u);
    // The zlib header's method nibble: nothing after it inflates.
    b[pos + 8] ^= 0x0F;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = pos + 4; i < pos + 8 + n; ++i)
    {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k)
            crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int k = 0; k < 4; ++k)
        b[pos + 8 + n + k] = (unsigned char)(crc >> (24 - 8 * k));
    std::ofstream(p, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

TEST_F(ImageSets, PicturesDecodedOnFirstUseMatchThoseDecodedAtLoad)
{
    // Small and paged pictures, with alpha and key colours; a cut file and
    // one with a wrong checksum (both load at once and fail as before); one
    // whose chunks are whole but whose data does not decode.
    for (int n = 1; n <= 6; ++n)
        Png("D/A/" + std::to_string(n) + ".PNG", n, "", n % 2 == 0 ? 128 : 3);
    Png("D/B/1.PNG", 7, "", 16);
    std::filesystem::resize_file(std::filesystem::path(m_dir.Path()) / "D/B/1.PNG", 60);
    Png("D/B/2.PNG", 8, "", 16);
    {
        // A byte of the last IDAT's data, IEND being the last 12.
        const std::filesystem::path p = std::filesystem::path(m_dir.Path()) / "D/B/2.PNG";
        const auto size = (std::streamoff)std::filesystem::file_size(p);
        std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
        f.seekg(size - 20);
        const char c = (char)f.get();
        f.seekp(size - 20);
        f.put((char)(c ^ 0x5A));
    }
    Png("D/B/3.PNG", 9, "", 16);
    SpoilCompressedData(std::filesystem::path(m_dir.Path()) / "D/B/3.PNG");
    Png("D/B/4.PNG", 10, "", 16);
    // Both the surface's pixels and its memory copy's, the copy read first
    // when copyFirst.
    auto both = [](CImage* image, bool copyFirst)
    {
        CDirectSurf* s = image->GetSurface();
        auto read = [&](bool copy)
        {
            unsigned char* p = copy ? s->SysMemCopy_LockBytes(nullptr) : s->LockBytes(nullptr);
            if (!p)
                return std::string(copy && !s->SysMemCopy_GetSurface() ? "" : "unreadable");
            std::string out(p, p + (size_t)s->GetLineIndex(s->GetHeight() - 1) + s->GetWidth() * 4);
            if (copy)
                s->SysMemCopy_Unlock();
            else
                s->Unlock();
            return out;
        };
        std::string first = read(copyFirst), second = read(!copyFirst);
        return copyFirst ? second + "|" + first : first + "|" + second;
    };
    const unsigned char alphaSwitch = g_bLoadPngAlphaMasks;
    CDirectDrawMgr* dd = m_kel->GetDirectDrawMgr();
    for (int r = 0; r < 8; ++r)
    {
        SCOPED_TRACE(r);
        const bool copyFirst = r % 2 == 1;
        dd->SetKeepVidMemCopyInSysMem(r / 2 % 2);
        g_bLoadPngAlphaMasks = r < 4 ? 0 : 1;
        Images()->SetSourceColorKeyForBitDepth(255, 0, 255);
        std::vector<std::string> at[2];
        for (int deferred = 0; deferred < 2; ++deferred)
        {
            Images()->SetDeferDecoding(deferred);
            EXPECT_EQ(2, Images()->AddImageSets(Open("D"), "D", "_"));
            for (CImageSet* set : Images()->GetImageSets())
                for (int i = 0; i < set->GetNumImages(); ++i)
                {
                    CImage* image = set->GetImage(i);
                    if (!image)
                    {
                        at[deferred].push_back("none");
                        continue;
                    }
                    CDirectSurf* s = image->GetSurface();
                    // Nothing decoded before the first use.
                    if (deferred && std::string(set->GetName()) == "D_A")
                    {
                        EXPECT_EQ(nullptr, s->GetSurface()->m_pPixels);
                        if (s->SysMemCopy_GetSurface())
                        {
                            EXPECT_EQ(nullptr, s->SysMemCopy_GetSurface()->m_pPixels);
                        }
                    }
                    at[deferred].push_back(std::to_string(image->GetWidth()) + "x" +
                                           std::to_string(image->GetHeight()) + " " +
                                           std::to_string(s->IsSystemMemory()) +
                                           std::to_string(s->IsTransparent()) + " " +
                                           both(image, copyFirst));
                }
            Images()->RemoveImageSets();
        }
        Images()->SetDeferDecoding(FALSE);
        ASSERT_EQ(at[0].size(), at[1].size());
        // The spoilt one: skipped at load, or of its size and unreadable.
        for (size_t i = 0; i < at[0].size(); ++i)
            if (at[0][i] == "none" && at[1][i] != "none")
            {
                EXPECT_NE(std::string::npos, at[1][i].find("unreadable")) << i;
                at[1][i] = "none";
            }
        EXPECT_EQ(at[0], at[1]);
        // The three bad ones and each set's empty place 0.
        EXPECT_EQ(5, std::count(at[0].begin(), at[0].end(), "none"));
    }
    dd->SetKeepVidMemCopyInSysMem(0);
    g_bLoadPngAlphaMasks = alphaSwitch;
    CImageMgr::SetSourceColorKey(0);
    m_rez.Close();
}

TEST_F(ImageSets, WrittenOrUsedPicturesAreNeverFreed)
{
    for (int n = 1; n <= 7; ++n)
        Png("W/" + std::to_string(n) + ".PNG", n, "", 128);
    // Small: kept.
    Png("W/8.PNG", 8);
    ASSERT_EQ(1, Images()->AddImageSets(Open("W"), "W", "_"));
    auto surf = [&](int i) { return Images()->GetImage("W", i)->GetSurface(); };
    // Filled; locked; drawn into; given a port; recoloured; drawn from.
    RECT box = {0, 0, 1, 1};
    surf(1)->FillRect(&box, 0x00102030);
    surf(2)->LockBytes(nullptr);
    surf(2)->Unlock();
    ASSERT_EQ(DD_OK, surf(3)->Blt(nullptr, surf(7), nullptr, 0, nullptr));
    void* port = nullptr;
    surf(4)->GetDC(&port);
    surf(4)->ReleaseDC(port);
    CDirectSurf* copy =
        m_kel->GetDirectDrawMgr()->AddOffscreenSurface(8, 8, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_NE(nullptr, copy);
    ASSERT_EQ(DD_OK, copy->Blt(nullptr, surf(5), nullptr, 0, nullptr));
    // Only the picture nothing touched goes: a source was used.
    EXPECT_EQ(1, m_kel->GetDirectDrawMgr()->DropPristinePictures());
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(i == 6, Freed(Images()->GetImage("W", i))) << i;
    EXPECT_EQ(0x302010u, Colour(Images()->GetImage("W", 1)));
    m_kel->GetDirectDrawMgr()->RemoveSurface(copy);
}

TEST_F(ImageSets, RestoreAndReCreateFromTheFolder)
{
    Bmp("R/A/1.BMP", 0x0A0B0C);
    Bmp("R/A/2.BMP", 0x0D0E0F);
    CRezDir* root = Open("R");
    ASSERT_EQ(1, Images()->AddImageSets(root, "R", "_"));
    EXPECT_EQ(1, Images()->RestoreImageSets(root, "R", "_"));
    EXPECT_EQ(1, Images()->ReCreateImageSets(root, "R", "_"));
    EXPECT_EQ(0x0D0E0Fu, Colour(Images()->GetImage("R_A", 2)));
    // An image with no item in the folder fails the re-creation.
    EXPECT_NE(nullptr, Images()->AddImage(1, 1, "R_A", 9, 0));
    EXPECT_EQ(-1, Images()->ReCreateImageSets(root, "R", "_"));
    EXPECT_EQ(-1, Images()->ReCreateImageSets(nullptr, "R", "_"));
}

TEST_F(ImageSets, SourceColorKeyForTheViewDepth)
{
    Images()->SetSourceColorKeyForBitDepth(255, 0, 255);
    EXPECT_EQ(0xFF00FF00u, CImageMgr::GetSourceColorKey());
    Images()->Term();
    EXPECT_EQ(0u, CImageMgr::GetSourceColorKey());
    Stop();
    Start(16);
    Images()->SetSourceColorKeyForBitDepth(255, 0, 255);
    EXPECT_EQ((DWORD)CDirectSurf::RgbToWord(255, 0, 255), CImageMgr::GetSourceColorKey());
    Stop();
    Start(8); // no palette: the key stays
    CImageMgr::SetSourceColorKey(7);
    Images()->SetSourceColorKeyForBitDepth(255, 0, 255);
    EXPECT_EQ(7u, CImageMgr::GetSourceColorKey());
    CImageMgr::SetSourceColorKey(0);
}

TEST_F(ImageSets, SpritesForgetRemovedImagesAndSets)
{
    CImageSet* set = nullptr;
    ASSERT_NE(nullptr, Images()->AddImage(4, 2, "S", 1, 0));
    ASSERT_NE(nullptr, Images()->AddImage(4, 2, "S", 2, 0));
    set = Images()->GetImageSet("S");
    CDynamicMgr* dm = m_kel->GetDynamicMgr();
    CSprite* sprite = dm->AddSprite(1, 10, 10, 0, "NoLogic", 0);
    CMultiSprite* multi = dm->AddMultiSprite(2, 0, 0, 1, "NoLogic", 0);
    ASSERT_NE(nullptr, sprite);
    ASSERT_NE(nullptr, multi);
    CSprite* child = multi->AddSprite(3, 20, 10, 0, "NoLogic", 0);
    ASSERT_NE(nullptr, child);
    CKel overlay;
    ASSERT_TRUE(overlay.InitAsSecondary(m_kel.get()));
    CSprite* over = overlay.GetDynamicMgr()->AddSprite(4, 30, 10, 0, "NoLogic", 0);
    ASSERT_NE(nullptr, over);
    // One sprite queued for deletion but not yet deleted.
    dm->LockRemovals();
    CSprite* going = dm->AddSprite(5, 40, 10, 0, "NoLogic", 0);
    going->SetImage("S", 1);
    dm->Remove(going);
    for (CSprite* s : {sprite, child, over})
        ASSERT_TRUE(s->SetImage("S", 1));
    dm->UnlockRemovals();

    EXPECT_TRUE(set->RemoveImage(1));
    for (CSprite* s : {sprite, child, over})
    {
        EXPECT_EQ(nullptr, s->GetImage());
        EXPECT_EQ(set, s->GetImageSet());
        EXPECT_EQ(1, s->GetImageIndex());
        s->SetImage(2);
    }
    Images()->RemoveImageSet("S");
    for (CSprite* s : {sprite, child, over})
    {
        EXPECT_EQ(nullptr, s->GetImage());
        EXPECT_EQ(nullptr, s->GetImageSet());
        EXPECT_FALSE(s->IncImage());
    }
    // Drawing reads nothing freed.
    dm->Draw(m_page.get());
    overlay.GetDynamicMgr()->Draw(m_page.get());
    EXPECT_EQ(std::make_pair(-1, -1), RowSpan(10));

    // A sprite unloading its own image stops showing it.
    ASSERT_NE(nullptr, Images()->AddImage(4, 2, "T", 0, 0));
    sprite->SetImage("T", 0);
    EXPECT_TRUE(sprite->UnloadCurrentImage());
    EXPECT_EQ(nullptr, sprite->GetImage());
    EXPECT_FALSE(sprite->UnloadCurrentImage());
    overlay.Term();
}

} // namespace

// A switch of the display rebuilds the pages only: every picture, whether
// loaded from the archive (freed while unused or not) or drawn by hand,
// stays with its pixels through switches both ways, and the restore and the
// re-creation that follow each switch give the same pictures back without
// leaving surfaces behind.
TEST_F(ImageSets, PicturesOutliveSwitchesOfTheDisplay)
{
    Png("S/A/1.PNG", 3, "", 128);
    Png("S/A/2.PNG", 4);
    Bmp("S/B/5.BMP", 0x102030, 3, 2);
    CRezDir* root = Open("S");
    ASSERT_NE(nullptr, root);
    struct Row
    {
        const char* name;
        int (CImageMgr::*after)(CRezDir*, const char*, const char*);
    };
    for (const Row& row : {Row{"restore", &CImageMgr::RestoreImageSets},
                           Row{"re-create", &CImageMgr::ReCreateImageSets}})
    {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(2, Images()->AddImageSets(root, "S", "_"));
        // Drawn by hand, with no item to come back from.
        CImage* drawn = Images()->AddImage(6, 3, "DRAWN", 0, 0);
        ASSERT_NE(nullptr, drawn);
        Paint(drawn, [](int c, int r) { return keltest::PicColour(r, c); });
        EXPECT_EQ(1, m_kel->GetDirectDrawMgr()->DropPristinePictures());
        ASSERT_TRUE(Freed(Images()->GetImage("S_A", 1)));
        const std::vector<std::string> kept = Listing(Images(), &Bytes);
        const int surfaces = m_kel->GetDirectDrawMgr()->GetSurfaceCount();
        for (int n = 1; n <= 4; ++n)
        {
            SCOPED_TRACE(n);
            ASSERT_TRUE(m_kel->ToggleScreen());
            EXPECT_EQ(n % 2 == 1, m_kel->IsFullScreen());
            EXPECT_EQ(2, (Images()->*row.after)(root, "S", "_"));
            EXPECT_EQ(kept, Listing(Images(), &Bytes));
            EXPECT_EQ(surfaces, m_kel->GetDirectDrawMgr()->GetSurfaceCount());
            m_page->Fill(0);
            drawn->Draw(m_page.get(), 3, 2, 0);
            EXPECT_EQ(keltest::Copied(keltest::PicColour(0, 1)), Page(1, 1));
        }
        Images()->RemoveImageSets();
    }
}
