// A fixture for the bar menus over the level's town: the sample data's
// pictures, the engine on the memory device, a GUI manager standing in for
// the play screen's, the bar with every built menu, and the texts of the
// sample data with each value replaced by its key and its conversions
// ("VIS_PLOT_3 %s"), so a plate shows which key it drew with what. The
// advisors and the radius are the bar's stand-ins (BarStandIns.h): the
// foreman notes every topic the menus give him.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarMenuBase.h"
#include "game/core/GameMgr.h"
#include "game/core/LivePlay.h"
#include "game/presentation/GeneralLogics.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/town/FrameGlobals.h"
#include "game/town/Player.h"
#include "game/presentation/RadiusMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatEvents.h"
#include "platform/window/PlatInput.h"
#include "tests/game/bar/BarStandIns.h"
#include "tests/game/town/MapTestUtil.h"
#include "tests/support/KelStart.h"

class BarMenuTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        m_Services.m_pBar = &m_StandIns.services;
        ASSERT_TRUE(g_RezMgr.Open(TV_BINARY_DIR "/game/data/TOVARRA5.rez", true, false));
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND));
        g_Kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
        // As the game loads them: each picture decoded when first drawn.
        g_Kel.GetImageMgr()->SetDeferDecoding(TRUE);
        g_Kel.GetImageMgr()->AddImageSets(g_RezMgr.GetDirFromPath("GAME/IMAGES"), "GAME", "_");
        LoadKeyTexts();
        GeneralLogics_Register();
        Bar_Register();
        AddLogics(&g_Kel);
        m_Gui.Init(nullptr, nullptr);
        g_LivePlay.pOtherGui = &m_Gui;
        g_FrameInput.bLeftClick = g_FrameInput.bRawLeftClick = false;
        Cursor(0, 0);
        g_GameMgr.ClearQueue();
        BarPlate_SetObserver(&m_Plate);
        const std::string fonts = "[font]\nname=Comic\nfile=/usr/share/fonts/truetype/dejavu/"
                                  "DejaVuSans.ttf\ndefault=true\n";
        ASSERT_TRUE(m_Fonts.LoadFromBuf(fonts.c_str(), (long)fonts.size()));
        ASSERT_TRUE(g_VekText.Init(&m_Fonts, nullptr, nullptr, true));
        g_RadiusMgr.Term();
        ASSERT_TRUE(g_Bar.Init(1, 1));
        m_nPlayTrack = g_Level.Chosen.nTrack;
        m_nPlayMode = g_Level.Chosen.nMode;
        m_nPlayLevel = g_Level.Chosen.nLevel;
    }
    void TearDown() override
    {
        g_Level.Chosen.nTrack = m_nPlayTrack;
        g_Level.Chosen.nMode = m_nPlayMode;
        g_Level.Chosen.nLevel = m_nPlayLevel;
        g_Bar.Term();
        g_VekText.Term();
        g_RadiusMgr.Term();
        BarPlate_SetObserver(nullptr);
        m_Gui.Term();
        g_LivePlay.pOtherGui = nullptr;
        g_GameMgr.ClearQueue();
        g_Kel.Term();
        g_RezMgr.Close();
        MapTest::TearDown();
    }

    // The sample texts, each value its key and conversions.
    static void LoadKeyTexts()
    {
        static bool s_bLoaded = false;
        if (s_bLoaded)
            return;
        s_bLoaded = true;
        std::ifstream f(TV_SOURCE_DIR "/data/rez/info/lang-english.vkf", std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        std::string out, id, line;
        while (std::getline(ss, line))
        {
            if (!line.compare(0, 3, "ID="))
                id = line.substr(3);
            else if (!line.compare(0, 4, "val=") && !id.empty())
            {
                std::string v = line.substr(4), echo = id;
                for (size_t i = v.find('%'); i != std::string::npos; i = v.find('%', i))
                {
                    size_t j = v.find_first_not_of("-+ #0123456789.", i + 1);
                    if (j == std::string::npos)
                        break;
                    if (v[j] != '%')
                        echo += " " + v.substr(i, j - i + 1);
                    i = j + 1;
                }
                line = "val=" + echo;
                id.clear();
            }
            out += line + "\n";
        }
        ASSERT_TRUE(g_VekInfo.LoadFromBuf(out.c_str(), (long)out.size()));
    }
    static void Cursor(int x, int y)
    {
        plat::PostMouseMove(x, y);
        plat::FlushAllEvents();
        g_GameFrame.xCursor = x;
        g_GameFrame.yCursor = y;
    }

    // The level chosen and loaded; on a track alone, in its own mode.
    static void Level(int nMode, int nTrack, int nLevel)
    {
        g_Level.Chosen = {nMode, nTrack, nLevel};
        g_LevelMgr.SetLevel(nLevel, nMode, nTrack);
    }
    static void Level(int nTrack, int nLevel)
    {
        Level(nTrack == LEVELTRACK_ENDLESS ? LEVELMODE_ENDLESS : LEVELMODE_CAREER, nTrack, nLevel);
    }
    // A fresh player with the money and workers (and the materials, when
    // given).
    static void Funds(int nMoney, int nWorkers, int nMaterials = -1)
    {
        g_Player.Init();
        g_Player.m_nMoney = nMoney;
        g_Player.m_nTotalWorkers = nWorkers;
        if (nMaterials >= 0)
            g_Player.m_nMaterials = nMaterials;
    }
    static std::string Money(int n)
    {
        char sz[32];
        Utils_FormatMoneyString(sz, n);
        return sz;
    }
    // The top of the plate's text that starts so, or -1.
    int TopOf(const std::string& text)
    {
        std::string l = PlateLine("\"" + text);
        long left = 0, top = -1;
        if (l.empty() || std::sscanf(l.c_str(), "text (%ld,%ld)", &left, &top) != 2)
            return -1;
        return (int)top;
    }
    // The top of the menu's line item i.
    static int LineTop(int i)
    {
        RECT rc;
        EXPECT_TRUE(CBarMenuBase::GetLineItemRect(i, rc));
        return (int)rc.top;
    }

    // An empty lot of the owner's in the state, selected.
    CMapPlot& Lot(int nOwner = OWNER_PLAYER, int nState = 0)
    {
        CMapPlot& p = Build(HOUSEMODEL_LOT, nOwner);
        p.SetStateSpecial(nState);
        g_MapMgr.SetSelectedPlot(&p);
        return p;
    }
    // Opens a menu at once; false when it did not open.
    bool Open(int nType) { return g_Bar.SetMenu(nType, false) && g_Bar.GetCurMenuType() == nType; }
    // The buttons: "ID X IMAGE STATE".
    std::vector<std::string> Buttons()
    {
        std::vector<std::string> v;
        for (CVekGuiCtrl* p = m_Gui.GetFirstControl(); p; p = m_Gui.GetNextControl())
        {
            const auto* b = dynamic_cast<const CVekGuiKel32SpriteButtonCtrl*>(p);
            const CImageSet* pSet = b ? b->GetImageSet() : nullptr;
            v.push_back(std::to_string(p->GetID()) + " " + std::to_string(p->GetCenterX() + 1) +
                        " " + (pSet ? pSet->GetName() : "-") + (p->IsDisabled() ? " off" : " on"));
        }
        return v;
    }
    // A frame of the bar with the cursor there (a button's centre).
    void Frame()
    {
        g_dwGameTime += 16;
        g_Bar.Update();
        Heard();
    }
    void Hover(int nID)
    {
        CVekGuiCtrl* p = m_Gui.GetControlFromID(nID);
        ASSERT_TRUE(p) << nID;
        Cursor(p->GetCenterX(), p->GetCenterY());
        Frame();
    }
    // The press of a click at the point, as the play screen passes it on:
    // the pointer comes there first, as a player's does (a button that came
    // under a resting pointer would take no press).
    void Press(int x, int y)
    {
        m_Gui.OnMouseMove(0, x - 1, y);
        Cursor(x, y);
        g_FrameInput.bRawLeftClick = true;
        m_Gui.OnLButtonDown(0, x, y);
    }
    // A click on a button: its command when enabled, else the disabled click.
    void Click(int nID)
    {
        CVekGuiCtrl* p = m_Gui.GetControlFromID(nID);
        ASSERT_TRUE(p) << nID;
        Press(p->GetCenterX(), p->GetCenterY());
        if (!p->IsDisabled())
            g_Bar.OnCommand(nID);
        else
            Frame();
        g_FrameInput.bRawLeftClick = false;
        Heard();
    }
    // The foreman's new line, if any, noted and ended (so he takes the next).
    void Heard()
    {
        for (std::string& t : m_StandIns.advisor.Heard())
            m_Talks.push_back(t);
    }
    // A tutorial script running on a tutorial level, or none on the level
    // the test set.
    void Script(bool bOn)
    {
        m_StandIns.advisor.m_bScript = bOn;
        if (bOn)
        {
            m_nScriptLevel = g_Level.Chosen.nLevel;
            m_nScriptLevelMgr = g_Level.Loaded.nLevel;
            m_nScriptMode = g_Level.Loaded.nMode;
            m_nScriptTrack = g_Level.Loaded.nTrack;
            g_Level.Chosen.nLevel = 1;
            g_LevelMgr.SetLevel(1, LEVELMODE_CAREER, LEVELTRACK_CAREER);
        }
        else
        {
            g_Level.Chosen.nLevel = m_nScriptLevel;
            g_LevelMgr.SetLevel(m_nScriptLevelMgr, m_nScriptMode, m_nScriptTrack);
        }
    }
    // The plate's texts, without their places.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> v;
        for (const std::string& l : m_Plate.m_Lines)
            if (!l.compare(0, 4, "text"))
                v.push_back(l.substr(l.find('"') + 1, l.rfind('"') - l.find('"') - 1));
        return v;
    }
    // The plate's line that holds the text, or "".
    std::string PlateLine(const std::string& text)
    {
        for (const std::string& l : m_Plate.m_Lines)
            if (l.find(text) != std::string::npos)
                return l;
        return "";
    }
    // The queued commands: "ID P".
    std::vector<std::string> Queued()
    {
        std::vector<std::string> v;
        for (size_t i = 0; i < g_GameMgr.GetQueueSize(); ++i)
            v.push_back(std::to_string(g_GameMgr.GetQueuedCommand(i)->dwId) + " " +
                        std::to_string(g_GameMgr.GetQueuedCommand(i)->lParam));
        g_GameMgr.ClearQueue();
        return v;
    }
    // The foreman's topics since the last look.
    std::vector<std::string> Talks()
    {
        Heard();
        std::vector<std::string> v;
        v.swap(m_Talks);
        return v;
    }

    BarStandIns m_StandIns;
    CVekGuiMgr m_Gui;
    CBarPlateLines m_Plate;
    CVekInfo m_Fonts;
    std::vector<std::string> m_Talks;
    int m_nScriptLevel = 0, m_nScriptLevelMgr = 0, m_nScriptMode = 0, m_nScriptTrack = 0;
    // The play's track, mode and level, put back after each test.
    int m_nPlayTrack = 0, m_nPlayMode = 0, m_nPlayLevel = 0;
};
