// Shared fixture for the image tests: an engine with its image and world
// managers over the memory device, a 64 x 48 page, pictures filled by hand
// and the page read back.
#pragma once

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "tests/kel32/KelTestUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace keltest
{

inline int NoLogic(CDynamic*)
{
    return 0;
}

// Picture pixel (c, r): red 10 (c + 1), green 10 (r + 1), blue 7.
inline uint32_t PicColour(int c, int r)
{
    return (uint32_t)(10 * (c + 1)) << 16 | (uint32_t)(10 * (r + 1)) << 8 | 7;
}

// What a plain copy of an opaque picture pixel leaves on the page: the
// device blends alpha 255 as (d + s * 255) >> 8.
inline uint32_t Copied(uint32_t rgb, uint32_t under = 0)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((rgb >> shift & 0xFF) * 255 + (under >> shift & 0xFF)) >> 8) << shift;
    return out;
}

class ImageFixture : public ::testing::Test
{
protected:
    static constexpr int kW = 64;
    static constexpr int kH = 48;

    void SetUp() override { Start(32); }
    void TearDown() override { Stop(); }

    // The device's screen is 32 bits; other view depths are given to the
    // view page by hand.
    void Start(int depth)
    {
        m_kel = std::make_unique<CKel>();
        ASSERT_TRUE(StartEngine(*m_kel, kW, kH, KELFLAG_NOSOUND));
        if (depth != 32)
            m_kel->GetPageMgr()->GetViewPage()->CPage::Init(kW, kH, depth);
        m_kel->GetLogicMgr()->AddLogic(&NoLogic, "NoLogic", 0);
        m_pageSurface =
            m_kel->GetDirectDrawMgr()->AddOffscreenSurface(kW, kH, 0, 0, DIRECTSURF_NOCOLORKEY);
        ASSERT_NE(nullptr, m_pageSurface);
        m_page = std::make_unique<CVirtPage>(m_kel.get(), PAGEID_WORK, 0);
        ASSERT_TRUE(m_page->Init(m_pageSurface));
        m_page->Fill(0);
    }
    // Fills the page with 0xRRGGBB.
    void FillPage(uint32_t rgb)
    {
        m_page->Fill(0xFF000000u | (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
    }
    void Stop()
    {
        m_page.reset();
        m_kel.reset();
        DDraw_SetBackend(nullptr);
    }

    // A w x h picture of PicColour pixels (opaque), no colour key.
    CImage* NewPicture(int w, int h, CImageSet* set = nullptr, int index = 0)
    {
        CImage* image = set ? set->AddImage(w, h, index, 0) : new CImage(m_kel.get(), 0, 0);
        if (!set)
        {
            EXPECT_TRUE(image->Init(w, h, 0, 0));
        }
        Paint(image, [](int c, int r) { return PicColour(c, r); });
        return image;
    }
    template <class Fn>
    void Paint(CImage* image, Fn colour)
    {
        CDirectSurf* s = image->GetSurface();
        unsigned char* p = s->LockBytes(nullptr);
        ASSERT_NE(nullptr, p);
        for (int r = 0; r < image->GetHeight(); ++r)
            for (int c = 0; c < image->GetWidth(); ++c)
            {
                uint32_t v = colour(c, r);
                unsigned char* q = p + (size_t)r * s->GetPitch() + (size_t)c * 4;
                q[0] = (unsigned char)(v >> 16);
                q[1] = (unsigned char)(v >> 8);
                q[2] = (unsigned char)v;
                q[3] = 255;
            }
        s->Unlock();
    }
    // The page pixel as 0xRRGGBB.
    uint32_t Page(int x, int y)
    {
        unsigned char* p = m_pageSurface->LockBytes(nullptr);
        unsigned char* q = p + (size_t)y * m_pageSurface->GetPitch() + (size_t)x * 4;
        uint32_t v = (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2];
        m_pageSurface->Unlock();
        return v;
    }
    // The columns of row y that are not black, as [first, last]; -1s when none.
    std::pair<int, int> RowSpan(int y)
    {
        int first = -1, last = -1;
        for (int x = 0; x < kW; ++x)
            if (Page(x, y))
            {
                if (first < 0)
                    first = x;
                last = x;
            }
        return {first, last};
    }

    CDirectDrawMgr& DD() { return *m_kel->GetDirectDrawMgr(); }

    std::unique_ptr<CKel> m_kel;
    CDirectSurf* m_pageSurface = nullptr;
    std::unique_ptr<CVirtPage> m_page;
};

} // namespace keltest
