// The information store: key/value records of ".vkf" files, in memory.
//
// A store holds types (in order of first appearance), each a list of records
// (in load order), each a list of name=value parameters (in file order).
// Several files may be loaded into one store; lookups find the first match.
// Names of types and parameters compare ignoring case and surrounding blanks.
#pragma once

#include <cstdint>
#include <cstdio>

#include "lib/VekStd/VekBaseList.h"

class CVekLog;
class CVekRezSource;
class CVekInfoType;

#define VEK_INFO_FILE_WHITESPACE " \t\n\r"
#define VEK_INFO_FILE_LINE_END "\n\r"
#define VEK_INFO_FILE_COMMENT "#"

// The longest logical line; the rest of a longer line is dropped.
#define VEK_INFO_MAX_LINE 10239
// Loose information files above this size are not read (as the settings file).
#define VEK_INFO_MAX_FILE (16 * 1024 * 1024)

inline void Vek_SwapInt(int& a, int& b)
{
    int t = a;
    a = b;
    b = t;
}

class CVekInfoElemParam : public CVekBaseListElem
{
public:
    CVekInfoElemParam();
    ~CVekInfoElemParam();

    CVekInfoElemParam(const CVekInfoElemParam&) = delete;
    CVekInfoElemParam& operator=(const CVekInfoElemParam&) = delete;

    CVekInfoElemParam* Next() const { return static_cast<CVekInfoElemParam*>(m_pNext); }

    const char* GetName() const { return m_pName; }
    const char* GetVal(const char* pDefault = nullptr) const { return m_pVal ? m_pVal : pDefault; }
    // Heap copies; NULL clears. False when memory ran out (nothing changed).
    bool SetName(const char* pName);
    bool SetVal(const char* pVal);

    int GetValInt(int nDefault, int nBase = 10) const;
    long GetValLong(long nDefault, int nBase = 10) const;
    unsigned int GetValUnsignedInt(unsigned int nDefault, int nBase = 10) const;
    unsigned long GetValUnsignedLong(unsigned long nDefault, int nBase = 10) const;
    int64_t GetValInt64(int64_t nDefault) const;
    float GetValFloat(float fDefault) const;
    double GetValDouble(double fDefault) const;
    bool GetValBool(bool bDefault) const;

    char* m_pName;
    char* m_pVal;
};

class CVekInfoElem : public CVekBaseListElem
{
public:
    explicit CVekInfoElem(CVekInfoType* pType);
    ~CVekInfoElem();

    CVekInfoElem(const CVekInfoElem&) = delete;
    CVekInfoElem& operator=(const CVekInfoElem&) = delete;

    CVekInfoElem* Next() const { return static_cast<CVekInfoElem*>(m_pNext); }
    CVekInfoType* GetType() const { return m_pType; }
    CVekBaseList& GetParams() { return m_Params; }
    CVekInfoElemParam* GetFirstParam() const
    {
        return static_cast<CVekInfoElemParam*>(m_Params.GetFirst());
    }

    CVekInfoElemParam* GetParam(const char* pName) const;
    const char* GetVal(const char* pName, const char* pDefault) const;
    int GetValInt(const char* pName, int nDefault) const;
    long GetValLong(const char* pName, long nDefault) const;
    unsigned int GetValUnsignedInt(const char* pName, unsigned int nDefault) const;
    unsigned long GetValUnsignedLong(const char* pName, unsigned long nDefault) const;
    int64_t GetValInt64(const char* pName, int64_t nDefault) const;
    float GetValFloat(const char* pName, float fDefault) const;
    double GetValDouble(const char* pName, double fDefault) const;
    bool GetValBool(const char* pName, bool bDefault) const;

    CVekBaseList m_Params;
    CVekInfoType* m_pType;
};

class CVekInfoType : public CVekBaseListElem
{
public:
    CVekInfoType();
    ~CVekInfoType();

    CVekInfoType(const CVekInfoType&) = delete;
    CVekInfoType& operator=(const CVekInfoType&) = delete;

    CVekInfoType* Next() const { return static_cast<CVekInfoType*>(m_pNext); }
    const char* GetTypeName() const { return m_pName; }
    CVekBaseList& GetElementList() { return m_Elems; }
    CVekInfoElem* GetFirstElem() const { return static_cast<CVekInfoElem*>(m_Elems.GetFirst()); }

    char* m_pName;
    CVekBaseList m_Elems;
};

class CVekInfo
{
public:
    CVekInfo();
    ~CVekInfo();

    CVekInfo(const CVekInfo&) = delete;
    CVekInfo& operator=(const CVekInfo&) = delete;

    // Reads pFileName (or, with pMetaFile, the section pFileName of the meta
    // file) through the resource access, or without one from the resource
    // folder, and appends it.
    bool Load(const char* pFileName, CVekRezSource* pRez = nullptr,
              const char* pMetaFile = nullptr);
    // Reads a file by its full path and appends it (all of it, or only the
    // sections named pSection when given).
    bool LoadFromFile(const char* pPath, const char* pSection = nullptr);
    // Parses text in memory (all of it, or only the sections named pSection).
    bool LoadFromBuf(const char* pText, long nLen, const char* pSection = nullptr);
    // Executable resources do not exist here: always false.
    bool LoadFromWinResource(const char* pName, const char* pType, void* hModule,
                             const char* pSpare);

    CVekInfoType* GetType(const char* pTypeName) const;
    CVekInfoElem* GetElem(const char* pTypeName, const char* pKeyName, const char* pKeyVal,
                          bool bIgnoreCase) const;

    const char* GetVal(const char* pType, const char* pKeyName, const char* pKeyVal,
                       const char* pParam, const char* pDefault, bool bIgnoreCase) const;
    const char* GetValString(const char* pType, const char* pKeyName, const char* pKeyVal,
                             const char* pParam, const char* pDefault, bool bIgnoreCase) const
    {
        return GetVal(pType, pKeyName, pKeyVal, pParam, pDefault, bIgnoreCase);
    }
    int GetValInt(const char* pType, const char* pKeyName, const char* pKeyVal, const char* pParam,
                  int nDefault, bool bIgnoreCase) const;
    long GetValLong(const char* pType, const char* pKeyName, const char* pKeyVal,
                    const char* pParam, long nDefault, bool bIgnoreCase) const;
    unsigned int GetValUnsignedInt(const char* pType, const char* pKeyName, const char* pKeyVal,
                                   const char* pParam, unsigned int nDefault,
                                   bool bIgnoreCase) const;
    unsigned long GetValUnsignedLong(const char* pType, const char* pKeyName, const char* pKeyVal,
                                     const char* pParam, unsigned long nDefault,
                                     bool bIgnoreCase) const;
    int64_t GetValInt64(const char* pType, const char* pKeyName, const char* pKeyVal,
                        const char* pParam, int64_t nDefault, bool bIgnoreCase) const;
    float GetValFloat(const char* pType, const char* pKeyName, const char* pKeyVal,
                      const char* pParam, float fDefault, bool bIgnoreCase) const;
    double GetValDouble(const char* pType, const char* pKeyName, const char* pKeyVal,
                        const char* pParam, double fDefault, bool bIgnoreCase) const;
    bool GetValBool(const char* pType, const char* pKeyName, const char* pKeyVal,
                    const char* pParam, bool bDefault, bool bIgnoreCase) const;

    CVekBaseList& GetTypes() { return m_Types; }
    CVekInfoType* GetFirstType() const { return static_cast<CVekInfoType*>(m_Types.GetFirst()); }

    void SetLog(CVekLog* pLog) { m_pLog = pLog; }
    CVekLog* GetLog() const { return m_pLog; }
    // Writes the whole store to the attached log.
    void DumpToLog();
    // Writes the same lines to a stream.
    void DumpToFile(FILE* pFile);

    // In every matching value (NULL names match all), replaces each character
    // not among pKeep (every character when NULL) by cReplace.
    void ReplaceCharsWithString(const char* pTypeName, const char* pParamName, char cReplace,
                                const char* pKeep);
    void RemoveDuplicatesByParameter(const char* pTypeName, const char* pParamName) {}

    // Word helpers: blanks, tabs and line ends separate words; a backslash
    // takes the next character literally; double quotes group blanks.
    static bool GetWord(const char* pText, int& nPos, char* pOut, int nOutSize);
    static bool GetInt(const char* pText, int& nPos, int& nOut);
    static bool GetRect(const char* pText, int& nPos, int& nLeft, int& nTop, int& nRight,
                        int& nBottom, int nMinLeft, int nMinTop, int nMaxRight, int nMaxBottom);

private:
    template <typename Sink>
    void Dump(Sink sink);
    CVekInfoType* AddType(const char* pName, int nLen);

    CVekBaseList m_Types;
    CVekLog* m_pLog;
};
