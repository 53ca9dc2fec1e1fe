// Numbers drawn as rows of digit sprites: CSpriteNum (32-bit), CSpriteNum64
// (64-bit) and CSpriteTimeNum (milliseconds as minutes and seconds, or hours,
// minutes and seconds). Each is a multi-sprite whose children show one
// character each from a number image set (0-9 digits, 10 suffix, 11 comma,
// 12 prefix, 13 minus or colon); every frame the parent's logic formats the
// value and lays the characters out around the parent's position.
#pragma once

#include <cstdint>

#include "kel32/MultiSprite.h"

class CKel;

// Format flags.
#define SPRITENUM_STARTED 1
#define SPRITENUM_RIGHT 2
#define SPRITENUM_HIDDEN 4
#define SPRITENUM_CENTER 8
#define SPRITENUM_PAD 16
#define SPRITENUM_COMMAS 32
#define SPRITENUM_SUFFIX 64
#define SPRITENUM_PREFIX 128
#define SPRITENUM_ABS 256

// The id of every character sprite.
#define SPRITENUM_DIGIT_ID 89654
#define SPRITENUM_TEXT_SIZE 64
#define SPRITENUM_NAME_SIZE 128

// What the three share: flags, widths, the layout and the record's tail.
class CSpriteNumBase : public CMultiSprite
{
public:
    void SetFlag(DWORD bits) { m_dwFlags |= bits; }
    void ClearFlag(DWORD bits) { m_dwFlags &= ~bits; }
    BOOL IsFlagSet(DWORD bits) const { return (m_dwFlags & bits) != 0; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetPrefixImage(int index) { m_nPrefixImage = index; }
    void SetAlphaValues(bool bOn, int nAlpha);
    // Dormant (no caller).
    void SetLastCoord();
    // The first dynamic object of the engine with the id (in list order),
    // flagged for removal, or found; false or null for none.
    static BOOL RemoveByID(CKel* pKel, DWORD id);
    static CDynamic* GetByID(CKel* pKel, DWORD id);

    // Lays out and dresses the children from the value's text.
    void Update();
    int CalcImageWidthForChar(char c);
    int CalcImageWidthForString(const char* pText);
    // The character's picture alone, without the spacing after it.
    int PictureWidth(char c);
    // The text the last Update drew.
    const char* GetText() const { return m_szText; }

    void Clear();
    void Term() override;

protected:
    CSpriteNumBase(int nChildren, int nSignImage);

    // The value's text into a 64-character buffer; whether the value counts
    // as 0 (leading zeros then stay).
    virtual void FormatValue(char* pText, bool* pZero) = 0;
    // The image of a character other than a digit, or -1 to keep its digit
    // index (the sign: '-' or ':').
    virtual int SignChar() const = 0;

    // Steps 1-8 of Init but for the value: true with the number in the
    // object manager of the engine given (null: g_Kel).
    bool InitParts(DWORD id, const char* pSetName, int x, int y, int z, int nPad, int nSpacing,
                   DWORD dwFlags, const char* pParentLogic, const char* pDigitLogic,
                   CKel* pOneShot);
    unsigned char* SaveTail(unsigned char* p) const;
    // Null for a name that does not end within its 128 bytes.
    unsigned char* LoadTail(unsigned char* p);
    unsigned char* SaveHead(unsigned char* p) const;

    int m_nChildren;
    DWORD m_dwFlags;
    int m_nPad;
    int m_nSpacing;
    int m_nLastX, m_nLastY;
    int m_nSignImage; // minus ('-') or colon (':')
    int m_nCommaImage;
    int m_nSuffixImage;
    int m_nPrefixImage;
    char m_szText[SPRITENUM_TEXT_SIZE];
};

class CSpriteNum : public CSpriteNumBase
{
public:
    using CMultiSprite::Init;
    CSpriteNum();
    static CSpriteNum* CreateNew(int id, int value, const char* pSetName, int x, int y, int z,
                                 int nPad, int nSpacing, int nFlags);
    bool Init(int id, int value, const char* pSetName, int x, int y, int z, int nPad, int nSpacing,
              int nFlags);
    void SetNumber(int n) { m_nValue = n; }
    int GetNumber() const { return m_nValue; }
    void AddNumber(int n) { m_nValue += n; }
    void SubNumber(int n) { m_nValue -= n; }
    static void SetOneShotKelUse(CKel* pKel);
    // 144 bytes.
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

protected:
    void FormatValue(char* pText, bool* pZero) override;
    int SignChar() const override { return '-'; }

private:
    int m_nValue;
};

class CSpriteNum64 : public CSpriteNumBase
{
public:
    using CMultiSprite::Init;
    CSpriteNum64();
    static CSpriteNum64* CreateNew(int id, long long value, const char* pSetName, int x, int y,
                                   int z, int nPad, int nSpacing, int nFlags);
    bool Init(int id, long long value, const char* pSetName, int x, int y, int z, int nPad,
              int nSpacing, int nFlags);
    void SetNumber(long long n) { m_llValue = n; }
    long long GetNumber() const { return m_llValue; }
    void AddNumber(long long n) { m_llValue += n; }
    void SubNumber(long long n) { m_llValue -= n; }
    static void SetOneShotKelUse(CKel* pKel);
    // 148 bytes.
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

protected:
    void FormatValue(char* pText, bool* pZero) override;
    // Its '-' has no image.
    int SignChar() const override { return 0; }

private:
    long long m_llValue;
};

class CSpriteTimeNum : public CSpriteNumBase
{
public:
    using CMultiSprite::Init;
    CSpriteTimeNum();
    static CSpriteTimeNum* CreateNew(int id, unsigned long ms, const char* pSetName, int x, int y,
                                     int z, int nPad, int nSpacing, int nFlags);
    bool Init(int id, unsigned long ms, const char* pSetName, int x, int y, int z, int nPad,
              int nSpacing, int nFlags);
    void SetTime(unsigned long ms) { m_dwValue = (uint32_t)ms; }
    unsigned long GetTime() const { return m_dwValue; }
    static void SetOneShotKelUse(CKel* pKel);
    // 144 bytes.
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

protected:
    void FormatValue(char* pText, bool* pZero) override;
    int SignChar() const override { return ':'; }

private:
    uint32_t m_dwValue;
};

extern CKel* s_pOneShotKelUse;
extern CKel* s_pOneShotKelUse64;
