/*
 * Checks text lookup by key, formatting with looked-up texts, and the loaders that let a meta file
 * overlay other data files. The lookup tests first load a literal text into the shared store
 * g_VekInfo and then query it, so each one sets up the content it needs. The loader tests steer
 * the code through g_sVekMetaFile and g_bVekMetaFileOutsideRez, which must be set before each
 * load; the meta file name is cleared again at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cpp/UtilsText.h"
#include "CppTestUtil.h"

using cpptest::LoadStore;

namespace
{

// Holds the awkward records on purpose: a repeated ID, one without a value and one with an
// unsuitable format. The four backslashes in the last entry are two in the loaded text, which the
// store reads as one.
const char* kTexts = "[string]\n"
                     "ID=VIS_HELLO\n"
                     "val=Hello\n"
                     "[string]\n"
                     "ID=VIS_COUNT\n"
                     "val=%i houses\n"
                     "[string]\n"
                     "ID=VIS_HELLO\n"
                     "val=second\n"
                     "[string]\n"
                     "ID=VIS_NOVAL\n"
                     "[string]\n"
                     "ID=VIS_BAD\n"
                     "val=%s rent %n\n"
                     "[BUILD]\n"
                     "REGISTRY_FOLDER=Software\\\\Other\n";

} // namespace

TEST(TextsByKey, LookupMatchesIgnoringCaseAndBlanksFirstWins)
{
    LoadStore(g_VekInfo, kTexts);
    char buf[64];
    EXPECT_EQ(VekInfoLoadString("VIS_HELLO", buf, sizeof(buf), nullptr), 5);
    EXPECT_STREQ(buf, "Hello");
    // Still 5 and not 6: the later record with the same ID, "second", is not reached.
    EXPECT_EQ(VekInfoLoadString(" vis_hello  ", buf, sizeof(buf), nullptr), 5);
    EXPECT_STREQ(buf, "Hello");
    // Missing key: the default and its length, or the empty text and 0.
    EXPECT_EQ(VekInfoLoadString("VIS_NONE", buf, sizeof(buf), "x"), 1);
    EXPECT_STREQ(buf, "x");
    EXPECT_EQ(VekInfoLoadString("VIS_NONE", buf, sizeof(buf), nullptr), 0);
    EXPECT_STREQ(buf, "");
    // A record without "val" gives the default.
    EXPECT_EQ(VekInfoLoadString("VIS_NOVAL", buf, sizeof(buf), "dflt"), 4);
    EXPECT_STREQ(buf, "dflt");
    // Cut at size - 1; null buffer and bad sizes touch nothing.
    EXPECT_EQ(VekInfoLoadString("VIS_HELLO", buf, 3, nullptr), 2);
    EXPECT_STREQ(buf, "He");
    EXPECT_EQ(VekInfoLoadString("VIS_HELLO", nullptr, 10, nullptr), 0);
    EXPECT_EQ(VekInfoLoadString("VIS_HELLO", buf, 0, nullptr), 0);
    // The buffer still holds "He" from the earlier call, which shows that a size of 0 writes
    // nothing.
    EXPECT_STREQ(buf, "He");
    // A null key leaves the default.
    EXPECT_EQ(VekInfoLoadString(nullptr, buf, sizeof(buf), "d"), 0);
    // The result differs from that of a missing key: 0 is returned although the default was
    // copied.
    EXPECT_STREQ(buf, "d");
}

TEST(TextsByKey, TheDefaultMayBeTheBuffer)
{
    LoadStore(g_VekInfo, kTexts);
    char sep[8] = "abcdefg";
    // Source and destination are the same memory, and size 5 cuts the text to 4 characters, so the
    // copy has to cope with full overlap.
    EXPECT_EQ(VekInfoLoadString("THOUSANDS_SEPARATOR", sep, 5, sep), 4);
    EXPECT_STREQ(sep, "abcd");
    char dest[16] = "keep me";
    EXPECT_EQ(CopyVekInfoString(dest, sizeof(dest), "BUILD", "MISSING", dest), dest);
    EXPECT_STREQ(dest, "keep me");
    EXPECT_STREQ(CopyVekInfoString(dest, sizeof(dest), "build", "registry_folder", dest),
                 "Software\\Other");
    EXPECT_STREQ(dest, "Software\\Other");
    // Size 0 leaves the buffer as it was and still returns it, whereas a null buffer or a negative
    // size gives null.
    EXPECT_STREQ(CopyVekInfoString(dest, 0, "BUILD", "REGISTRY_FOLDER", "x"), "Software\\Other");
    EXPECT_EQ(CopyVekInfoString(nullptr, 5, "BUILD", "REGISTRY_FOLDER", "x"), nullptr);
    EXPECT_EQ(CopyVekInfoString(dest, -1, "BUILD", "REGISTRY_FOLDER", "x"), nullptr);
}

TEST(TextsByKey, CopyAndFormatUseAtMost254Characters)
{
    // Longer than the limit of 254, so both the copy and the formatting have to cut it.
    std::string longText(300, 'a');
    LoadStore(g_VekInfo, std::string(kTexts) + "[string]\nID=VIS_LONG\nval=" + longText + "\n" +
                             "[string]\nID=VIS_SEVEN\nval=%i stars\n");
    char big[512];
    EXPECT_EQ(vkfstrcpy(big, "VIS_LONG"), big);
    EXPECT_EQ(std::strlen(big), 254u);
    EXPECT_EQ(vkfsprintf(big, "VIS_LONG"), 254);
    EXPECT_EQ(vkfstrcpy(big, "VIS_MISSING"), big);
    EXPECT_STREQ(big, "");
    EXPECT_EQ(vkfstrncpy(nullptr, 4, "VIS_HELLO"), nullptr);
    // A null key gives a null result, while a missing key above empties the buffer and returns it.
    EXPECT_EQ(vkfstrcpy(big, nullptr), nullptr);

    // No size is passed, yet the results must fit these 8 bytes. "12345 houses" is cut to "12345
    // h", and the return value is the 7 characters stored, not the 12 of the full text.
    char small[8];
    EXPECT_EQ(vkfsprintf(small, "VIS_SEVEN", 3), 7);
    EXPECT_STREQ(small, "3 stars");
    EXPECT_EQ(vkfsprintf(small, "VIS_COUNT", 12345), 7);
    EXPECT_STREQ(small, "12345 h");
    EXPECT_EQ(vkfsprintf(small, "VIS_MISSING", 3), 0);
    EXPECT_STREQ(small, "");
}

TEST(TextsByKey, AFormatThatDoesNotMatchItsValuesGivesTheEmptyText)
{
    LoadStore(g_VekInfo, kTexts);
    char buf[64] = "old";
    // The format wants a text and a %n, which would write through a pointer, but gets one text. It
    // is refused as a whole, and the old content is replaced by the empty text.
    EXPECT_EQ(vkfsprintf(buf, "VIS_BAD", "a"), 0);
    EXPECT_STREQ(buf, "");
    strcpy(buf, "old");
    EXPECT_EQ(vkfsprintf(buf, "VIS_COUNT", "not a number"), 0);
    EXPECT_STREQ(buf, "");
    // A format that needs a number but is given none is refused in the same way.
    EXPECT_EQ(vkfsprintf(buf, "VIS_COUNT"), 0);
}

TEST(TextsByKey, ValuesByID)
{
    LoadStore(g_VekInfo,
              "[string]\nID=VIS_ORDER\nval=x\norder=NAME_COUNT\nn=7\n[BUILD]\nA=1\nB=TRUE\n");
    // Type, ID and value name are each matched without regard to case.
    EXPECT_STREQ(GetVekInfoStringByID("string", "vis_order", "ORDER", "COUNT_NAME"), "NAME_COUNT");
    EXPECT_STREQ(GetVekInfoStringByID("string", "VIS_X", "order", "COUNT_NAME"), "COUNT_NAME");
    EXPECT_EQ(GetVekInfoIntByID("string", "VIS_ORDER", "n", 3), 7);
    EXPECT_EQ(GetVekInfoIntByID("string", nullptr, "n", 3), 3);
    EXPECT_EQ(GetVekInfoInt("build", "a", 0), 1);
    EXPECT_TRUE(GetVekInfoBool("BUILD", "B", false));
    EXPECT_TRUE(GetVekInfoBool("BUILD", "C", true));
}

TEST(MetaFirst, SectionsOverlayTheFileInTheirOrder)
{
    cpptest::MemRez rez;
    rez.items["info\\mail.vkf"] = "[string]\nID=A\nval=file\n";
    // One meta file carries sections for two targets, each headed by the target's name in double
    // brackets; a load takes only the section for the file it was asked for.
    rez.items["info\\meta-german.vkf"] =
        "[[info\\\\mail.vkf]]\n[string]\nID=A\nval=section\n[[talk.vkf]]\n[string]\nID=T\nval=mt\n";
    tvtest::TempDir dir;
    dir.Write("talk-disk.vkf", "[string]\nID=T\nval=disk\n");
    dir.Write("meta-loose.vkf", "[[info\\\\mail.vkf]]\n[string]\nID=A\nval=loose\n");
    cpptest::DataDir data(dir.Path());

    struct Case
    {
        const char* meta;
        bool outside;
        // No row uses form 2, because that loader needs an extra disk name; it is checked after
        // the loop.
        int form; // 0 plain, 1 fixed, 2 no-rez
        bool result;
        const char* first;
        // Two records mean that the section and the file were both loaded. The fixed form stops
        // after a matching section and gives 1; with no usable meta file the file's own record is
        // the only one.
        int records;
    } cases[] = {
        {"info\\meta-german.vkf", false, 0, true, "section", 2},
        {"info\\meta-german.vkf", false, 1, true, "section", 1},
        {"", false, 0, true, "file", 1},
        {"", false, 1, true, "file", 1},
        {"meta-loose.vkf", true, 0, true, "loose", 2},
        {"info\\meta-missing.vkf", false, 1, true, "file", 1},
    };
    for (const Case& c : cases)
    {
        // A new store for each case keeps the record counts from adding up.
        CVekInfo store;
        std::strcpy(g_sVekMetaFile, c.meta);
        g_bVekMetaFileOutsideRez = c.outside;
        bool r = c.form == 0   ? VekLoadVekInfoTryMetaFirst(store, "info\\mail.vkf")
                 : c.form == 1 ? VekLoadVekInfoTryMetaFirst_Fixed(store, "info\\mail.vkf")
                               : false;
        EXPECT_EQ(r, c.result) << c.meta << " form " << c.form;
        CVekInfoType* t = store.GetType("string");
        ASSERT_NE(t, nullptr);
        // With no ID given, the first record answers, so this also shows that the section was
        // loaded ahead of the file.
        EXPECT_STREQ(store.GetVal("string", nullptr, nullptr, "val", "", true), c.first);
        int n = 0;
        for (CVekInfoElem* e = t->GetFirstElem(); e; e = e->Next())
            ++n;
        EXPECT_EQ(n, c.records) << c.meta << " form " << c.form;
    }

    // The no-archive form: the section, then the disk file from the data folder.
    CVekInfo talk;
    std::strcpy(g_sVekMetaFile, "info\\meta-german.vkf");
    g_bVekMetaFileOutsideRez = false;
    // Both sources define ID T; "mt" comes back because the section is loaded first and the first
    // match wins.
    EXPECT_TRUE(VekLoadVekInfoTryMetaFirst_NoRez(talk, "talk.vkf", "talk-disk.vkf"));
    EXPECT_STREQ(talk.GetVal("string", "ID", "T", "val", "", true), "mt");
    CVekInfo missing;
    // The meta file still has a talk.vkf section, but the result is false because the disk file
    // cannot be found; the next call fails on a path that climbs out of the folder.
    EXPECT_FALSE(VekLoadVekInfoTryMetaFirst_NoRez(missing, "talk.vkf", "nothing.vkf"));
    EXPECT_FALSE(VekLoadVekInfoTryMetaFirst_NoRez(missing, "talk.vkf", "../talk-disk.vkf"));
    g_sVekMetaFile[0] = 0;
}

TEST(MetaFirst, DataFilePathsStayInsideTheDataFolder)
{
    tvtest::TempDir dir;
    cpptest::DataDir data(dir.Path());
    char out[1024];
    // Covers absolute paths, ".." as a path part with either kind of slash, and the empty name.
    const char* refused[] = {"/etc/passwd", "..", "../x.vkf", "a/../../x", "a\\..\\x", "", "\\x"};
    for (const char* name : refused)
        EXPECT_FALSE(Utils_GetDataFilePath(name, out, sizeof(out))) << name;
    // Two dots inside a name are not a path part of their own, so this one is allowed.
    ASSERT_TRUE(Utils_GetDataFilePath("info/a..b.vkf", out, sizeof(out)));
    EXPECT_EQ(std::string(out), dir.Path() + "/info/a..b.vkf");
    EXPECT_FALSE(Utils_GetDataFilePath("startup.vkf", out, 4));
}
