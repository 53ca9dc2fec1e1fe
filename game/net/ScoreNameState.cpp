/*
 * Takes one dialog through name entry or the cheater notice, then the score exchange, then an
 * error box if that fails. Init starts with the name or notice over the play state and with the
 * exchange otherwise. OK stores the name and turns the same object to records mode, where OnUpdate
 * steps the exchange each frame and pops the dialog on success. m_bRecordsMode, m_bErrorShown and
 * m_bDone tell the stage, and drawing, keys and commands branch on them. The name is kept twice:
 * in UTF-16 without a cursor for editing, and in UTF-8 with the blinking cursor for drawing.
 */
#include "game/net/ScoreNameState.h"

#include "cpp/UtilsSprites.h"
#include "game/net/UtilsScores.h"
#include "game/core/GameKeys.h"
#include <cctype>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/core/GameConfig.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/core/HighScoreMgr.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekRandom/VekTime.h"
#include "lib/VekStd/VekTranslate.h"
#include "lib/VekStd/VekUtf.h"

// Counted in UTF-16 units, so a character made of a surrogate pair uses two. Init may replace it
// from the BUILD values; the current value is the fallback there, so a missing entry keeps what
// was set before.
int CScoreNameState::s_nHighScoreNameLengthLimit = 128;
// Shared by all objects of the class and therefore outlives a dialog. Init clears it on both of
// its ways out, otherwise a composition left open would stop the cursor from blinking next time.
bool CScoreNameState::m_bInIMEComposition = false;
int g_nLastImePos = 0;

namespace
{

const char* const kBoxSet = "GAME_MESSAGEBOXES";
const int kNameBox = 34;
const int kCheaterBox = 35;
const int kErrorBox = 12;
const char* const kWorkingSet = "GAME_WORKING";
const char* const kWorkingAnimation = "GAME_WORKING_ANIMATION";
const int kWorkingX = 408, kWorkingY = 373;
const int64_t kWorkingPeriod = 250;
const int kWorkingFrames = 5;
// The exchange list has 24 places: 0 to 7 send entries to the server and 8 to 23 fetch them, as
// kFirstFetch divides it.
const int kPlaces = 24;
const int kFirstFetch = 8;
// Milliseconds between the latest start times of neighbouring places: place 8 is due at 8 * 333 =
// 2664 ms at the latest.
const int64_t kPlaceStagger = 333;
const int kBackspace = 8;
const uint32_t kCursorPeriod = 250;
const char kCursor[] = "_";

void LoadBox(int nFrame)
{
    if (CImageMgr* pImages = Utils_KelImageMgr())
        if (!pImages->GetImage(kBoxSet, nFrame))
            pImages->LoadImage(kBoxSet, nFrame, &g_RezMgr, "GAME_IMAGES_MESSAGEBOXES");
}

void UpperCase(char* p)
{
    for (; *p; ++p)
        *p = (char)std::toupper((unsigned char)*p);
}

// Counts units up to the terminator and stops at the array's size, so a text that fills the array
// is not read past its end.
int Length16(const uint16_t* p)
{
    int n = 0;
    while (n < SCORENAME_TEXT_SIZE && p[n])
        ++n;
    return n;
}

// A place of the exchange list with a table that has its clients; null for
// one with nothing to exchange.
CHighScoreMgr* Place(int i)
{
    CHighScoreMgr* p = g_aryHighScoresAllTypes[i];
    return p && p->GetNetScores() ? p : nullptr;
}

CVekGameState* MakeScoreName()
{
    return new CScoreNameState;
}

} // namespace

CScoreNameState::CScoreNameState()
    : m_nLeadByte(0), m_bCursorShown(false), m_nCursorTime(0), m_bRecordsMode(false),
      m_bExchangeRunning(false), m_bErrorShown(false), m_bDone(false), m_nWorkingFrame(5),
      m_nLastWorkingFrameTime(0), m_nExchangeStartTime(0), m_nNextExchange(0), m_bFlipping(true),
      m_bNoCursor(false)
{
    m_sNameUTF8[0] = 0;
    std::memset(m_wsNameUTF16, 0, sizeof(m_wsNameUTF16));
}

CScoreNameState::~CScoreNameState() = default;

bool CScoreNameState::Do(bool bDarken)
{
    return PushDialog(SCORENAME_STATE_ID, bDarken);
}

bool CScoreNameState::ExchangeOff() const
{
    return g_Options.bDisableRecordsServerCommunications;
}

bool CScoreNameState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    m_bDone = m_bCursorShown = m_bExchangeRunning = m_bErrorShown = m_bRecordsMode = false;
    m_nCursorTime = 0;
    m_bFlipping = true;
    // Emptied so that JoinLeaderboard cannot use the rank or entry of an earlier game.
    g_LastGame = {};
    std::memset(m_wsNameUTF16, 0, sizeof(m_wsNameUTF16));
    m_sNameUTF8[0] = 0;
    m_nLeadByte = 0;
    // The leaderboard tables hold only what this dialog fetches.
    for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
    {
        g_aryHighScoresDaily[i].RemoveAllEntries();
        g_aryHighScoresAllTime[i].RemoveAllEntries();
    }
    // The working animation and the box's texts.
    m_nWorkingFrame = 5;
    m_nLastWorkingFrameTime = 0;
    m_sBoxSetName[0] = 0;
    m_sTitleText[0] = m_sBodyText[0] = 0;
    // The build's name limits and cursor.
    s_nHighScoreNameLengthLimit =
        GetVekInfoInt("BUILD", "SCORE_NAME_MAX_SIZE", s_nHighScoreNameLengthLimit);
    m_bNoCursor = GetVekInfoBool("BUILD", "disablescorenamecursor", false) ||
                  GetVekInfoBool("BUILD", "DISABLE_SCORE_NAME_CURSOR", false);
    m_nEnterCommand = MSGBOX_OK;
    m_nEscapeCommand = MSGBOX_CANCEL;
    CVekGameState* pBelow = g_StateMgr.GetSaveState();
    if (!pBelow || pBelow->GetID() != PLAY_STATE_ID)
    {
        // The records use.
        m_bRecordsMode = true;
        if (ExchangeOff())
        {
            // With the exchange off there is nothing to show, so no box is built. m_bDone makes
            // the first OnUpdate pop the state, and until then keys, commands and repaints are
            // turned away.
            CBaseState::Init(nId, nFlags, pData, nLen);
            m_bDone = true;
            m_bInIMEComposition = false;
            return true;
        }
        // The box is chosen before Setup, and the exchange starts after it, so the start times of
        // the places are counted from a finished dialog.
        UseBox(kWorkingSet, 1);
        Setup(nId, nFlags, pData, nLen);
        StartGetHighScoreData();
    }
    else
    {
        // The name entry, or the cheater notice.
        Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), kBoxSet);
        m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_OK);
        m_nButton2 = m_nButton3 = m_nButton4 = 0;
        // A cheater gets title and body texts in place of the name field. OK goes on to the
        // exchange in both cases, but no name is stored for a cheater.
        if (g_PlaySession.bCheater)
        {
            m_nBoxFrame = kCheaterBox;
            LoadBox(m_nBoxFrame);
            m_bTitleTextIsImageName = false;
            m_nTitleFontSize = 20;
            VekInfoLoadString("NO_HIGH_SCORE_CHEATER_TITLE", m_sTitleText, 253, "");
            VekInfoLoadString("NO_HIGH_SCORE_CHEATER_BODY", m_sBodyText, 1022, "");
            // A heading in capitals as on every box; the words as written.
            if (g_Config.bLanguageIsEnglish)
                UpperCase(m_sTitleText);
        }
        else
        {
            m_nBoxFrame = kNameBox;
            LoadBox(m_nBoxFrame);
            const char* pName = g_GameMgr.GetHighScoreDefaultName();
            VekUtf8CopyCut(m_sNameUTF8, SCORENAME_MAX_BYTES + 2, pName ? pName : "");
            // The UTF-16 copy is made before the cursor is added, so the "_" never becomes part of
            // the text that is edited.
            VekConvertUTF8ToUTF16(m_sNameUTF8, m_wsNameUTF16, SCORENAME_TEXT_SIZE, VEK_UTF_LENIENT);
            if (!m_bNoCursor)
            {
                AppendCursor();
                m_nCursorTime = g_dwGameTime;
            }
        }
        Setup(nId, nFlags, pData, nLen);
        // For other languages m_bFlipping is cleared and stays so for this dialog. That is why the
        // code that draws in later methods sets flipping again after updating the display.
        if (!g_Config.bLanguageIsEnglish)
        {
            m_bFlipping = false;
            m_MBDraw.UpdateDisplay(true);
            m_MBDraw.SetFlipping(false, 0, 0, 799, 599);
        }
    }
    // Keys and commands of the box.
    m_bInIMEComposition = false;
    m_nEnterCommand = MSGBOX_OK;
    m_nEscapeCommand = MSGBOX_CANCEL;
    return true;
}

void CScoreNameState::Term()
{
    // A request left running would keep its client busy for the next
    // exchange.
    CancelGetHighScoreData();
    Finish();
}

// Sets the picture and a single button for the next stage: Cancel for the working box, OK for the
// others. LoadBox is skipped for the working set because it loads frames of GAME_MESSAGEBOXES. The
// caller still has to call Setup or BuildBox to show the change.
void CScoreNameState::UseBox(const char* pSet, int nFrame)
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), pSet);
    m_nBoxFrame = nFrame;
    const bool bWorking = std::strcmp(pSet, kWorkingSet) == 0;
    if (!bWorking)
        LoadBox(nFrame);
    m_nButton1 = ButtonTypeToButtonIndex(bWorking ? MSGBOX_CANCEL : MSGBOX_OK);
    m_nButton2 = m_nButton3 = m_nButton4 = 0;
}

// Works on the UTF-8 text alone. The flag is set even when there was no room for the character,
// which is why RemoveCursor looks at the last byte before cutting it.
void CScoreNameState::AppendCursor()
{
    const size_t n = std::strlen(m_sNameUTF8);
    if (n + 1 < sizeof(m_sNameUTF8))
    {
        m_sNameUTF8[n] = kCursor[0];
        m_sNameUTF8[n + 1] = 0;
    }
    m_bCursorShown = true;
}

void CScoreNameState::RemoveCursor()
{
    if (!m_bCursorShown)
        return;
    const size_t n = std::strlen(m_sNameUTF8);
    if (n > 0 && m_sNameUTF8[n - 1] == kCursor[0])
        m_sNameUTF8[n - 1] = 0;
    m_bCursorShown = false;
}

// ---- Frames -------------------------------------------------------------------

bool CScoreNameState::OnUpdate()
{
    // The caller is told true when the state has been popped. Both such returns leave at once,
    // because the object no longer exists.
    if (m_bDone)
    {
        // Popping ends and deletes this state.
        g_StateMgr.PopState();
        return true;
    }
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    if (m_bRecordsMode)
    {
        // May change the stage: a failure clears m_bRecordsMode and sets m_bErrorShown, a success
        // clears m_bRecordsMode alone. The tests below read these members and not the returned
        // value.
        UpdateGetHighScoreData();
        if (!m_bErrorShown)
        {
            UpdateWorkingDisplay();
            // Records mode has ended without an error, so the dialog is finished. It is popped
            // directly here; SCORENAME_CLOSED is posted by Close.
            if (!m_bRecordsMode)
            {
                g_StateMgr.PopState();
                return true;
            }
        }
    }
    else if (!m_bErrorShown && !g_PlaySession.bCheater && !m_bNoCursor &&
             m_nCursorTime + kCursorPeriod < g_dwGameTime && !m_bInIMEComposition)
    {
        // The cursor blinks every 250 ms or so of game time, and stands still during an IME
        // composition so that the name is not redrawn under it.
        if (m_bCursorShown)
            RemoveCursor();
        else
            AppendCursor();
        DrawName(false);
        m_nCursorTime = g_dwGameTime;
    }
    m_MBDraw.UpdateDisplay(false);
    if (!m_bFlipping)
        m_MBDraw.SetFlipping(false, 0, 0, 799, 599);
    return false;
}

// ---- Commands and keys --------------------------------------------------------

void CScoreNameState::Close(int nCommand)
{
    if (!m_bFlipping)
    {
        m_MBDraw.SetFlipping(true, -1, -1, -1, -1);
        m_MBDraw.UpdateDisplay(true);
    }
    m_nButtonPressed = nCommand;
    // Draws the last frame. The callers in OnCommand arrive here with m_bDone and m_bRecordsMode
    // clear, so this call does not pop the state and the pop below is the single one.
    OnUpdate();
    // Popping ends and deletes this state.
    g_StateMgr.PopState();
    PostMessageTVR5(g_hWnd, WM_COMMAND, SCORENAME_CLOSED, (LPARAM)nCommand);
}

bool CScoreNameState::OnCommand(unsigned short, unsigned long dwId, long)
{
    if (m_bDone)
        return false;
    switch (dwId)
    {
    case MSGBOX_OK:
        if (!m_bFlipping)
        {
            m_MBDraw.SetFlipping(true, -1, -1, -1, -1);
            m_MBDraw.UpdateDisplay(true);
        }
        // Tested before the name code: m_bRecordsMode is already clear while the error shows, so
        // without this test OK on the error box would store the name a second time.
        if (m_bErrorShown)
        {
            Close(MSGBOX_OK);
            return true;
        }
        // OK during the exchange acts like Cancel: the requests are stopped and the error box
        // takes over, instead of the dialog closing.
        if (m_bRecordsMode)
        {
            CancelGetHighScoreData();
            DisplayComError();
            return false;
        }
        if (!g_PlaySession.bCheater)
        {
            // The cursor has to go first, or its "_" would be saved as part of the score's name
            // and of the default name for the next game.
            RemoveCursor();
            m_nCursorTime = g_dwGameTime;
            Utils_AddScoreName(m_sNameUTF8, false);
            g_GameMgr.SetHighScoreDefaultName(m_sNameUTF8);
        }
        if (ExchangeOff())
        {
            Close(MSGBOX_OK);
            return true;
        }
        // The records use follows in the same dialog.
        m_bRecordsMode = true;
        StartGetHighScoreData();
        // Picture and button are changed before BuildBox draws them, and m_bRecordsMode is already
        // set, since AddGuiControls picks the Cancel button by it.
        UseBox(kWorkingSet, 1);
        Sounds_WorkingDialog();
        BuildBox(true);
        return false;
    case MSGBOX_CANCEL:
        if (m_bRecordsMode)
        {
            CancelGetHighScoreData();
            DisplayComError();
            return false;
        }
        Close(MSGBOX_CANCEL);
        return true;
    case MSGBOX_CHECKOFF: // the box clear: scores are exchanged
        // The option stays as it is when the configuration forces internet scores off; the click
        // still counts as handled.
        if (!g_Config.bForceDisableInternetHighScores)
            g_Options.bDisableRecordsServerCommunications = false;
        return true;
    case MSGBOX_CHECKON:
        if (!g_Config.bForceDisableInternetHighScores)
            g_Options.bDisableRecordsServerCommunications = true;
        return true;
    default: return false;
    }
}

bool CScoreNameState::OnKeyDown(int nKey, long)
{
    if (m_bDone)
        return false;
    // Enter does nothing during the exchange. Escape cancels the exchange, but in the name entry
    // it acts as OK, so the name typed so far is kept.
    if (nKey == kCharReturn && !m_bRecordsMode)
        KeyCommand(MSGBOX_OK);
    else if (nKey == kCharEscape)
        KeyCommand(m_bRecordsMode ? MSGBOX_CANCEL : MSGBOX_OK);
    return true;
}

// ---- Characters ---------------------------------------------------------------

bool CScoreNameState::OnChar(int nChar, long lData)
{
    // Here a character may arrive as two separate bytes. The first one above 127 is held in
    // m_nLeadByte and joined with the next: 130 and then 160 give 130 * 256 + 160 = 33440.
    if (!g_Config.bLanguageIsEnglish && nChar >= 0 && nChar < 256 && VekGetWindowsVersion() <= 1499)
    {
        // A waiting lead byte is handled before the test for a new one, because the second byte
        // may itself be above 127.
        if (m_nLeadByte)
        {
            nChar = m_nLeadByte * 256 + nChar;
            m_nLeadByte = 0;
        }
        else if (nChar > 127)
        {
            m_nLeadByte = nChar;
            return true;
        }
    }
    return HandleUTF16Char((unsigned)nChar, lData);
}

// Takes the same path as OnChar but without joining bytes, as the character comes in one piece.
bool CScoreNameState::OnImeChar(unsigned nChar, long lData)
{
    return HandleUTF16Char(nChar, lData);
}

bool CScoreNameState::OnImeStartComposition(WindowRef, unsigned, long)
{
    if (!m_bFlipping)
        m_MBDraw.SetFlipping(false, 0, 0, 799, 599);
    // Set before the redraw so that OnUpdate leaves the cursor off until OnImeEndComposition
    // clears the flag.
    m_bInIMEComposition = true;
    g_nLastImePos = 0;
    if (m_bCursorShown)
    {
        RemoveCursor();
        DrawName(false);
        m_nCursorTime = g_dwGameTime;
        m_MBDraw.UpdateDisplay(true);
        if (!m_bFlipping)
            m_MBDraw.SetFlipping(false, 0, 0, 799, 599);
        return false;
    }
    m_MBDraw.UpdateDisplay(true);
    return false;
}

bool CScoreNameState::OnImeEndComposition(WindowRef, unsigned, long)
{
    if (!m_bFlipping)
        m_MBDraw.SetFlipping(false, 0, 0, 799, 599);
    m_MBDraw.UpdateDisplay(true);
    m_bInIMEComposition = false;
    return false;
}

// Adds one UTF-16 unit to the name, or deletes a character for a backspace, then rebuilds the
// UTF-8 text from the result. The unit is first tried on a copy, so a backspace or a control
// character does not enter the name.
bool CScoreNameState::HandleUTF16Char(unsigned nUnit, long)
{
    // Typing only while the name is asked for.
    if (m_bRecordsMode || m_bErrorShown || m_bDone || g_PlaySession.bCheater)
        return false;
    // The key as a UTF-16 unit.
    uint16_t u = (uint16_t)nUnit;
    if (g_pTranslateInput)
        u = g_pTranslateInput->ToUniCode(u);
    // The name with the new unit, as code points.
    const int n = Length16(m_wsNameUTF16);
    // One unit longer than the name and filled with zeros, so the copy still ends in a terminator
    // after the new unit is put at index n.
    uint16_t aWork[SCORENAME_TEXT_SIZE + 1] = {};
    std::memcpy(aWork, m_wsNameUTF16, sizeof(uint16_t) * (size_t)n);
    aWork[n] = u;
    uint32_t aPoints[SCORENAME_TEXT_SIZE + 2] = {};
    bool bChanged = false;
    // A high surrogate waits for its pair.
    const bool bWaiting = u >= 0xD800 && u <= 0xDBFF;
    // Half of a pair cannot be shown yet, so it is stored without a redraw or sound. U+1F600
    // arrives as D83D and then DE00: the first call stores D83D, the second converts both to one
    // code point and redraws.
    if (bWaiting ||
        !VekConvertUTF16ToUTF32(aWork, aPoints, SCORENAME_TEXT_SIZE + 2, VEK_UTF_LENIENT))
    {
        if (n <= SCORENAME_MAX_BYTES && n + 1 < SCORENAME_TEXT_SIZE)
            m_wsNameUTF16[n] = u;
    }
    else
    {
        // Backspace drops the last character; a printable one is added.
        int nPoints = 0;
        // The last code point is the character just entered, joined with its stored lead if it was
        // the second half of a pair.
        while (nPoints < SCORENAME_TEXT_SIZE + 1 && aPoints[nPoints])
            ++nPoints;
        const uint32_t c = nPoints ? aPoints[nPoints - 1] : 0;
        bool bAppended = false;
        if (c == kBackspace)
        {
            // The backspace is itself the last point. "AB" gives A, B, 8, so nPoints is 3 and
            // clearing index 1 leaves "A". Working in code points removes a surrogate pair whole.
            // In an empty name the backspace stands alone and nothing is cut.
            if (nPoints >= 2)
            {
                aPoints[nPoints - 2] = 0;
                std::memset(m_wsNameUTF16, 0, sizeof(m_wsNameUTF16));
                VekConvertUTF32ToUTF16(aPoints, m_wsNameUTF16, SCORENAME_TEXT_SIZE,
                                       VEK_UTF_LENIENT);
            }
            bChanged = true;
        }
        else if (c > 31)
        {
            // Three limits apply to the units already held: the byte limit, the build's length
            // limit, and room in the array for the unit and its terminator.
            if (n <= SCORENAME_MAX_BYTES && n < s_nHighScoreNameLengthLimit &&
                n + 1 < SCORENAME_TEXT_SIZE)
            {
                m_wsNameUTF16[n] = u;
                bAppended = true;
            }
            bChanged = true;
        }
        // A name over the byte limit in UTF-8 loses the unit just added.
        if (bChanged)
        {
            uint32_t aNew[SCORENAME_TEXT_SIZE + 2] = {};
            // UTF-8 needs at most four bytes for a code point, so this holds the longest name the
            // array can carry, and the byte limit can be tested on the full text.
            char szUtf8[4 * SCORENAME_TEXT_SIZE + 4] = {};
            const bool bOk =
                VekConvertUTF16ToUTF32(m_wsNameUTF16, aNew, SCORENAME_TEXT_SIZE + 2,
                                       VEK_UTF_LENIENT) &&
                VekConvertUTF32ToUTF8(aNew, szUtf8, (int)sizeof(szUtf8), VEK_UTF_LENIENT);
            if (bOk && std::strlen(szUtf8) > SCORENAME_MAX_BYTES)
            {
                // Taking the unit back restores the name as it was. m_sNameUTF8 has not been
                // touched yet, so both copies still agree, and clearing bChanged suppresses redraw
                // and sound.
                if (bAppended)
                {
                    // The unit just appended and, for a pair, its lead.
                    int k = Length16(m_wsNameUTF16);
                    m_wsNameUTF16[--k] = 0;
                    if (k > 0 && u >= 0xDC00 && u <= 0xDFFF && m_wsNameUTF16[k - 1] >= 0xD800 &&
                        m_wsNameUTF16[k - 1] <= 0xDBFF)
                        m_wsNameUTF16[k - 1] = 0;
                }
                bChanged = false;
            }
            else if (bOk)
            {
                // Copying the clean name overwrites the cursor character, so a cursor that was
                // shown is added again at the new end.
                Vek_StrCopy(m_sNameUTF8, sizeof(m_sNameUTF8), szUtf8);
                if (m_bCursorShown)
                    AppendCursor();
            }
        }
    }
    // The changed name is redrawn with a tick.
    if (bChanged)
    {
        DrawName(false);
        if (!g_Config.bLanguageIsEnglish)
        {
            RECT rc = {0, 0, 0, 0};
            m_MBDraw.SetNeedToUpdateDisplay(true, rc);
        }
        GameKel_PlaySound("GAME_TICK");
    }
    // The box's picture shows at once.
    if (!m_bFlipping)
    {
        m_MBDraw.SetFlipping(true, -1, -1, -1, -1);
        m_MBDraw.UpdateDisplay(true);
        m_MBDraw.SetFlipping(false, 0, 0, 799, 599);
    }
    return true;
}

// ---- Drawing ------------------------------------------------------------------

bool CScoreNameState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    // The name or notice belongs to the first stage; the working and error boxes carry their own
    // pictures, and this text must not be drawn over them.
    if (!m_bRecordsMode && !m_bErrorShown)
        DrawName(true);
    return BuildBoxFinish(bFromWorkPage);
}

void CScoreNameState::DrawName(bool)
{
    CPageMgr* pPages = Utils_KelPageMgr();
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    CDirectSurf* pSurf = pBack ? pBack->GetSurface() : nullptr;
    if (!pSurf)
        return;
    const int l = m_nBoxLeft, t = m_nBoxTop, w = m_nBoxWidth, h = m_nBoxHeight;
    if (g_PlaySession.bCheater)
    {
        // The heading and words of the name box, dark on the box's light
        // paper: above its rule and under it.
        m_MBDraw.DrawColorShadowTextEx(pSurf, m_sTitleText, l + 40, t + 32, l + w - 40, t + 92,
                                       m_nTitleFontSize + 10, 0, 0, "Title", &g_VekText, 255, 0,
                                       104, 64, 30, 0, 0, 0, DT_CENTER | DT_VCENTER);
        m_MBDraw.DrawColorShadowTextEx(pSurf, m_sBodyText, l + 60, t + 110, l + w - 60, t + h - 80,
                                       m_nBodyFontSize + 2, 0, 0, "Primary", &g_VekText, 255, 0, 78,
                                       46, 1, 0, 0, 0, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    }
    else
    {
        // The field is 375 by 29 pixels, relative to the box. Its fill is the same shade as the
        // text background of 8, 8, 8 below, so the text leaves no visible block, and filling first
        // removes the old name.
        RECT rcField = {l + 80, t + 203, l + 455, t + 232};
        pSurf->FillRect(&rcField, 0x080808ul);
        CVekDrawTextVekFontDirSurf r;
        if (r.Init(pSurf, &g_VekText))
        {
            r.SetFont("comic")
                .SetFontSize(22)
                .SetTextFormat(DT_SINGLELINE)
                .SetTextColor(255, 255, 255)
                .SetTextBkColor(8, 8, 8)
                .SetTextBkMode(2)
                .SetShadowOffset(0, 0)
                .SetTruePositioning(false)
                .SetClipToRect(true)
                .SetRect(l + 85, t + 204, l + 453, t + 233);
            r.Draw(m_sNameUTF8);
        }
    }
    // The whole box is marked for update and not just the field, since the cheater texts cover
    // most of it.
    RECT rc = {l, t, l + w, t + h};
    m_MBDraw.SetNeedToUpdateDisplay(true, rc);
}

bool CScoreNameState::AddGuiControls()
{
    if (m_bRecordsMode)
    {
        m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_CANCEL);
        // Placement goes by the box height, so a smaller height for the length of the call raises
        // the button. Each branch restores it before returning, as drawing uses the true height.
        m_nBoxHeight -= 10;
        AddGuiControls2("GAME_BUTTONS_CANCEL");
        m_nBoxHeight += 10;
        return true;
    }
    if (m_bErrorShown)
    {
        m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_OK);
        // The button goes up 48 pixels in this box. The check box is placed from the top edge and
        // does not depend on the changed height.
        m_nBoxHeight -= 48;
        CMessageBoxState::AddGuiControls();
        m_nBoxHeight += 48;
        // Ticked: the exchange off. It shows the switch as it is, so a
        // repaint after a click keeps the tick.
        CMessageBoxRadioCtrl* p = new CMessageBoxRadioCtrl;
        if (p->Init(2, m_nBoxLeft + 58, m_nBoxTop + 303, MSGBOX_CHECKOFF, MSGBOX_CHECKON, &g_Kel,
                    "GAME_CHECKBOXES", 0, VEKGUI_HOVERHILITE))
        {
            p->ExtendRectToRight(200);
            p->SetState(g_Options.bDisableRecordsServerCommunications ? 1 : 0);
        }
        if (!m_GuiMgr.AddControl(p, true))
            delete p;
        return true;
    }
    m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_OK);
    m_nBoxHeight -= 10;
    CMessageBoxState::AddGuiControls();
    m_nBoxHeight += 10;
    return true;
}

void CScoreNameState::AddGuiControls2(const char* pButtonImageSet)
{
    // Starting the manager afresh drops the controls of the previous stage, so the old OK button
    // cannot remain beside the new one.
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    int aButtons[4];
    int n = 0;
    // Slots of 0 are unused, and the rest close up to the left in order. UseBox leaves just the
    // first slot filled.
    for (int b : {m_nButton1, m_nButton2, m_nButton3, m_nButton4})
        if (b > 0)
            aButtons[n++] = b;
    CImageMgr* pImages = Utils_KelImageMgr();
    CImage* pImage = pImages ? pImages->GetImage(pButtonImageSet, 1) : nullptr;
    const int nWidth = pImage ? pImage->GetWidth() : 0;
    const int nGap = 10;
    const int nRow = n * nWidth + (n - 1) * nGap;
    // x is the centre of the first button, chosen so that the row is centred on the box. Two
    // buttons 100 wide make a row of 210; around a centre of 400 they stand at 400 - 105 + 50 =
    // 345 and at 455. A missing picture counts as width 0.
    int x = m_nBoxLeft + m_nBoxWidth / 2 - nRow / 2 + nWidth / 2;
    const int y = m_nBoxTop + m_nBoxHeight - 41;
    for (int i = 0; i < n; ++i, x += nWidth + nGap)
    {
        const int nCommand = ButtonIndexToButtonType(aButtons[i]);
        CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
        pButton->Init(1, x, y, nCommand, &g_Kel, pButtonImageSet, 0, VEKGUI_HOVERHILITE);
        if (!m_GuiMgr.AddControl(pButton, true))
            delete pButton;
        // The keys follow the buttons really present: OK or Yes becomes the Enter command, Cancel
        // or No the Escape command.
        if (nCommand == MSGBOX_OK || nCommand == MSGBOX_YES)
            m_nEnterCommand = nCommand;
        else if (nCommand == MSGBOX_CANCEL || nCommand == MSGBOX_NO)
            m_nEscapeCommand = nCommand;
    }
}

bool CScoreNameState::OnRePaint(bool)
{
    if (m_bDone || !g_Kel.IsValid() || !g_Kel.GetPageMgr())
        return false;
    // Painted from back to front: the state below, then the dynamic objects, then this box, which
    // would otherwise be covered.
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    g_Kel.DrawDynamicObjects();
    BuildBox(true);
    if (!m_bFlipping)
    {
        m_MBDraw.UpdateDisplay(true);
        m_MBDraw.SetFlipping(false, 0, 0, 799, 599);
    }
    return true;
}

// ---- The exchange -------------------------------------------------------------

bool CScoreNameState::StartGetHighScoreData()
{
    if (ExchangeOff())
        return false;
    m_bExchangeRunning = true;
    m_nExchangeStartTime = Vek_GetSystemTime_MS();
    m_nNextExchange = 0;
    return true;
}

bool CScoreNameState::UpdateGetHighScoreData()
{
    if (ExchangeOff() || !m_bExchangeRunning)
        return false;
    // Each place's status this frame: 0 idle, 1 busy, 2 ended well,
    // 3 failed.
    const int64_t nNow = Vek_GetSystemTime_MS();
    int aStatus[kPlaces];
    for (int i = 0; i < kPlaces; ++i)
    {
        // Every place is polled each frame, also those already finished, and a place without a
        // table counts as idle.
        CHighScoreMgr* p = Place(i);
        aStatus[i] = p ? p->CommUpdate() : 0;
    }
    // One place starts at its time or once the one before has ended.
    if (m_nNextExchange < kPlaces)
    {
        const int k = m_nNextExchange;
        // Place 3 is due 999 ms after the start, but goes as soon as place 2 reports 0 or 2. If
        // place 2 is busy or has failed, place 3 waits for its time. At most one place starts in a
        // frame.
        if (nNow >= m_nExchangeStartTime + k * kPlaceStagger ||
            (k > 0 && (aStatus[k - 1] == 2 || aStatus[k - 1] == 0)))
        {
            CHighScoreMgr* p = Place(k);
            if (!p)
                aStatus[k] = 0;
            else if (k < kFirstFetch)
                aStatus[k] = p->BeginPutEntriesToServer() ? 1 : 3;
            else
                aStatus[k] = p->BeginGetEntriesFromServer() ? 1 : 3;
            ++m_nNextExchange;
        }
        // Places not started yet would report idle, and the exchange could end before their turn.
        // Counting them as busy keeps it running until all 24 have started.
        for (int i = m_nNextExchange; i < kPlaces; ++i)
            aStatus[i] = 1;
    }
    // Only a failed fetch ends the exchange early.
    bool bFailed = false, bBusy = false;
    for (int i = 0; i < kPlaces; ++i)
    {
        // A failed upload in places 0 to 7 is passed over, while one failed fetch in places 8 to
        // 23 is enough to stop everything.
        bFailed = bFailed || (i >= kFirstFetch && aStatus[i] == 3);
        bBusy = bBusy || aStatus[i] == 1;
    }
    if (!bFailed && bBusy)
        return true;
    // The exchange is over; a failed one shows the error.
    m_bExchangeRunning = m_bRecordsMode = false;
    if (bFailed)
    {
        // The other places may still be busy, so all are cancelled before the error box replaces
        // the working box.
        for (int i = 0; i < kPlaces; ++i)
            if (CHighScoreMgr* p = Place(i))
                p->CommCancel();
        DisplayComError();
        return false;
    }
    // The fetched boards give the ranks.
    const int nBoard = Utils_GetScoresIndexForMode(g_Level.Chosen.nMode, g_Level.Chosen.nLevel);
    // The index is checked because the chosen mode and level may have no board.
    if (nBoard >= 0 && nBoard < HIGHSCORE_NUM_BOARDS)
    {
        JoinLeaderboard(&g_aryHighScoresDaily[nBoard], g_LastGame.nDailyRank);
        JoinLeaderboard(&g_aryHighScoresAllTime[nBoard], g_LastGame.nAllTimeRank);
    }
    return true;
}

// Puts the player's last entry into a fetched board when its rank is among those shown and the
// board lacks it. Rank 0 or less, a rank past the shown entries, or no entry leaves the board
// alone.
void CScoreNameState::JoinLeaderboard(CHighScoreMgr* pTable, int nRank)
{
    if (nRank < 1 || nRank > HIGHSCORE_SHOWN_ENTRIES || !g_LastGame.pEntry)
        return;
    // Ranks count from 1 and entries from 0, so rank 1 is looked up at index 0. Finding the same
    // entry there means the fetched board already has it, and adding it would list it twice.
    CHighScoreEntry* pAt = pTable->GetEntryAtIndex(nRank - 1);
    if (pAt && pAt->IsSame(g_LastGame.pEntry))
        return;
    // A full board gives up its lowest entry to make room for the new one.
    if (pTable->IsFull())
        pTable->RemoveLowestEntry();
    pTable->AddEntry(static_cast<CHighScoreEntryBase*>(g_LastGame.pEntry));
}

bool CScoreNameState::CancelGetHighScoreData()
{
    // Term calls this after every dialog, including one whose exchange has ended or never began,
    // so the running flag decides whether there is anything to cancel.
    if (!m_bExchangeRunning)
        return false;
    for (int i = 0; i < kPlaces; ++i)
        if (CHighScoreMgr* p = Place(i))
            p->CommCancel();
    m_bExchangeRunning = false;
    return true;
}

void CScoreNameState::UpdateWorkingDisplay()
{
    const int64_t nNow = Vek_GetSystemTime_MS();
    if (nNow - m_nLastWorkingFrameTime < kWorkingPeriod)
        return;
    m_nLastWorkingFrameTime = nNow;
    // Frames run from 1 to 5 and then return to 1, one step every 250 ms, so a full round takes
    // about 1.25 seconds.
    m_nWorkingFrame = m_nWorkingFrame >= kWorkingFrames ? 1 : m_nWorkingFrame + 1;
    CPageMgr* pPages = Utils_KelPageMgr();
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    if (pBack && pBack->GetSurface())
        m_MBDraw.Draw(kWorkingX, kWorkingY, kWorkingAnimation, m_nWorkingFrame);
}

void CScoreNameState::DisplayComError()
{
    // Both flags change before BuildBox, because AddGuiControls chooses the OK button and the
    // check box by them, and BuildBox skips the name. From here OK leads to Close.
    m_bRecordsMode = false;
    m_bErrorShown = true;
    UseBox(kBoxSet, kErrorBox);
    Sounds_WorkingDialog();
    BuildBox(false);
}

// Has to be called before SCORENAME_STATE_ID is pushed, so that the state table can make the
// dialog.
void ScoreNameState_Register()
{
    CStateMgr::SetCreateFn(SCORENAME_STATE_ID, MakeScoreName);
}
