// A mayor sign's board: one picture composed in the working image 99 of
// "GAME_SIGNS_MAYORMESSAGE" (background, header, the mayor's words, footer
// and stamp) and its sprite buttons; the seven kinds choose what goes on it.
#pragma once

#include <string>

#include "MacUtils/Win32/WinTypes.h"
#include "cpp/VekDrawText.h"
#include "game/talk/TalkMgr.h"

class CImage;
class CImageSet;
class CSprite;
class CTalkTopic;
class CTalkItem;
class CVekGuiMgr;

// The working board and its backgrounds.
#define SIGN_IMAGESET "GAME_SIGNS_MAYORMESSAGE"
#define SIGN_IMAGE_FOLDER "GAME_IMAGES_SIGNS_MAYORMESSAGE"
#define SIGN_WORK_IMAGE 99
#define SIGN_BUTTON_DEPTH 9020
// Hilite on hover, the hover sound and the hilite kept after a click.
#define SIGN_BUTTON_FLAGS 640

// The mayor and the talk library as a sign sees them. The game's form reads
// the talk library and keeps the mayor's mood and portrait until the advisors
// are built.
class CSignPeople
{
public:
    virtual ~CSignPeople() {}
    virtual CTalkTopic* FindTopic(const char* pTopic) = 0;
    // A topic's next line that is not used up, from any group.
    virtual CTalkItem* FindTopicItem(const char* pTopic) = 0;
    virtual void SetMood(int nMood) = 0;
    virtual int GetMood() = 0;
    // The mayor's portrait, and his blink, for the mood on the sprite.
    virtual bool SetImageForSprite(CSprite* pSprite) = 0;
    virtual bool SetBlinkImageForSprite(CSprite* pSprite) = 0;
    // The blink's offset from the portrait.
    virtual void GetBlinkCoordAdj(int& dx, int& dy) = 0;
    // The developer talk-text tester runs.
    virtual bool IsTalkTesterActive() = 0;
    // The advisors' lines end: a sign speaks for the mayor now.
    virtual void EndAdvisorsTalk() = 0;
};

CSignPeople& SignPeople();

// The boxes a sign writes talk lines in.
enum SignLine
{
    SIGNLINE_TOPIC,   // a topic's line, clear of the mayor's head
    SIGNLINE_BOARD,   // the whole text box: the endless pass text
    SIGNLINE_PERFECT, // the line under the perfect stamp
};
// How a sign writes a line: its box on the board, the sign font with the
// line's adjustments and the extra advance after every character (1/64 pixel).
struct SignLineStyle
{
    RECT rc;
    VekFontInfo_struct font;
    int nExtra;
};
SignLineStyle Sign_LineStyle(SignLine line, int nAdjX, int nAdjY);

// The GUI manager sign buttons go to: the play screen's; null when none.
CVekGuiMgr* Sign_GetVekGui();

class CSignBase
{
public:
    CSignBase() { Clear(); }
    virtual ~CSignBase() {}

    virtual bool Init();
    virtual void Term();
    virtual void Clear() {}
    virtual int GetType() = 0;
    virtual CImageSet* GetImageSet();
    // The working board; null without the set.
    virtual CImage* GetImage();
    virtual bool AddGuiButtons() { return true; }
    // The background over the working board.
    virtual bool CleanImage();
    virtual bool DrawImage();
    virtual bool DrawHeaderGraphic();
    virtual bool DrawFooterGraphic(const char* pSet, int nIndex);
    // A topic's next line, else its first; the mayor takes the topic's mood.
    virtual bool DrawTalkTopicText(const char* pTopic);
    // Image nIndex of the set centred at (x, y); keyed blits by colour key.
    virtual bool DrawSourceImageToSign(const char* pSet, int nIndex, int x, int y, bool bKeyed);
    virtual bool DrawTextToSign(const char* pText, int nAdjX, int nAdjY);
    virtual bool DrawTextToSign(const char* pText, RECT& rect, int nAdjX, int nAdjY);
    virtual RECT GetTextRect();
    virtual VekFontInfo_struct GetFontInfo();
    virtual bool OnRestore();
    virtual bool OnScreenChange();
    virtual bool OnSignCommand(int) { return false; }
    virtual void PlayFallSound();
    virtual bool AddGuiButton(int nId, int x, int y, const char* pSet, bool bDisabled);

    // The endless pass text: the topic's line and the time played.
    bool DrawEndlessPassText();

private:
    // The topic's line this sign shows: its next line, else its first, taken
    // at the first drawing and kept for every redrawing (a screen change).
    const CTalkItem* SignLine(CTalkTopic* pTopic);

    std::string m_sLineTopic;
    CTalkItem m_Line;
};

class CSignIntro : public CSignBase
{
public:
    CSignIntro() { Clear(); }
    ~CSignIntro() override { Term(); }
    int GetType() override { return 1; }
    bool AddGuiButtons() override;
    bool DrawImage() override;
};

class CSignFail : public CSignBase
{
public:
    CSignFail() { Clear(); }
    ~CSignFail() override { Term(); }
    int GetType() override { return 2; }
    bool AddGuiButtons() override;
    bool DrawImage() override;
    void PlayFallSound() override;
};

class CSignPass : public CSignBase
{
public:
    CSignPass() { Clear(); }
    ~CSignPass() override { Term(); }
    int GetType() override { return 3; }
    bool AddGuiButtons() override;
    bool DrawImage() override;
    void PlayFallSound() override;
};

class CSignGift : public CSignBase
{
public:
    explicit CSignGift(int nLevel) : m_nLevel(nLevel) { Clear(); }
    ~CSignGift() override { Term(); }
    int GetType() override { return 4; }
    bool AddGuiButtons() override;
    bool DrawImage() override;

private:
    int m_nLevel;
};

class CSignRate : public CSignBase
{
public:
    CSignRate() { Clear(); }
    ~CSignRate() override { Term(); }
    bool Init() override;
    void Term() override;
    int GetType() override { return 5; }
    bool AddGuiButtons() override;
    bool DrawImage() override;
    // The rating stars sprite (16402).
    bool AddRatingSprites();
    bool AddRatingSprite(int nId, int x, int y);
    void RemoveRatingSprites();
};

class CSignEnd : public CSignBase
{
public:
    CSignEnd() { Clear(); }
    ~CSignEnd() override { Term(); }
    int GetType() override { return 6; }
    bool AddGuiButtons() override;
    // Also records the finished track in the profile.
    bool DrawImage() override;
};

class CSignShireIntro : public CSignBase
{
public:
    CSignShireIntro() { Clear(); }
    ~CSignShireIntro() override { Term(); }
    int GetType() override { return 7; }
    bool AddGuiButtons() override;
    bool DrawImage() override;
};

// A sign of the kind (1..7); null for any other.
CSignBase* Sign_Create(int nKind, int nLevel);

// The pass sign's buttons as (command, image set, x), by the profile; the
// count (at most 3).
struct SignButtonSpec
{
    int nCommand;
    const char* pSet;
    int x;
};
struct SignPassContext
{
    bool bEndless;
    bool bTutorial;
    bool bAllPerfect;
    bool bFinishedPerfect;
    bool bAllPlayed;
    bool bFinished;
    bool bLastMainLevel;
};
int Sign_PassButtons(const SignPassContext& c, SignButtonSpec aOut[3]);
// Perfect: career, not a tutorial, within the expert time.
bool Sign_IsPerfect(int nPlayMode, bool bTutorial, DWORD dwLevelTime, DWORD dwExpertTime);
// The time sentence of an endless pass ("VIS_ENDLESS_LEVEL_TIME" with the
// duration text) into pOut; false when a text is missing or does not fit its
// value.
bool Sign_EndlessTimeText(DWORD dwLevelTime, char* pOut, size_t nOutSize);
