/*
 * Checks that text parsed into a CVekInfo comes back right: types hold a chain of records, records
 * hold a chain of name=value parameters, and lookups and typed getters read them. Many tests feed
 * text through Parse and compare the whole store with the string Shape builds, so order and stray
 * entries count as well as values. Text also arrives from disk files, the resource folder and
 * MemRez. Loads into one object add up, so a test that needs a clean store uses a fresh CVekInfo.
 * Tests that read a log file back end the log with Term first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "cpp/VekLog.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekStd/VekRezSource.h"
#include "platform/PlatResources.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace
{

// Items in memory, looked up by exact name.
class MemRez : public CVekRezSource
{
public:
    // An item with empty text differs from a missing one: Get succeeds for it and reports size 0.
    std::map<std::string, std::string> items;
    // The data goes out as a malloc block of exactly the item's size, without a terminator, and no
    // pointer to it is kept here, so it is the caller's to free. Both out pointers may be null.
    bool Get(const char* pName, void** ppData, long* pnSize, char**, int*) override
    {
        // A null name must not reach find, because building a std::string from a null pointer is
        // undefined.
        auto it = pName ? items.find(pName) : items.end();
        if (it == items.end())
            return false;
        if (pnSize)
            *pnSize = (long)it->second.size();
        // For an empty item *ppData is left as the caller set it, so the caller has to go by the
        // size.
        if (ppData && !it->second.empty())
        {
            *ppData = std::malloc(it->second.size());
            std::memcpy(*ppData, it->second.data(), it->second.size());
        }
        return true;
    }
};

// The length is passed along, so a zero byte inside the text reaches the parser. A null section
// asks for a plain parse; an empty string is a section parse that takes the unnamed lines.
bool Parse(CVekInfo& info, const std::string& text, const char* section = nullptr)
{
    return info.LoadFromBuf(text.data(), (long)text.size(), section);
}

// The store as "[type]{name=val;...}..." for comparisons.
std::string Shape(const CVekInfo& info)
{
    // Walks the links in store order and adds no blanks of its own, so blanks in the result belong
    // to the stored names and values. A record without parameters shows as "{}".
    std::string s;
    for (CVekInfoType* t = info.GetFirstType(); t; t = t->Next())
    {
        s += "[" + std::string(t->GetTypeName()) + "]";
        for (CVekInfoElem* e = t->GetFirstElem(); e; e = e->Next())
        {
            s += "{";
            for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
                s += std::string(p->GetName()) + "=" + p->GetVal("") + ";";
            s += "}";
        }
    }
    return s;
}

std::string TempLogPath(const char* name)
{
    std::string p = std::string(TV_BINARY_DIR) + "/vekinfo_test_" + name + ".log";
    // Removes the log of an earlier run, so a test reads back only what it wrote itself.
    std::remove(p.c_str());
    return p;
}

} // namespace

TEST(VekInfoParse, LineEndsGiveTheSameStore)
{
    std::string lf = "[BUILD]\nA=1\n\n\nB = two \n[string]\nID=x\nval=y\n";
    std::string crlf, cr;
    for (char c : lf)
    {
        // Only the line ends change: one "\n" becomes two characters in crlf and a lone "\r" in
        // cr. The empty lines in the text must add nothing in either form.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    std::string zero = lf;
    // "[BUILD]" fills positions 0 to 6, so position 7 is the line end right behind the header.
    zero[7] = '\0'; // a zero byte ends a line too
    CVekInfo a, b, c, d;
    ASSERT_TRUE(Parse(a, lf));
    ASSERT_TRUE(Parse(b, crlf));
    ASSERT_TRUE(Parse(c, cr));
    ASSERT_TRUE(Parse(d, zero));
    // The line "B = two " is split at the "=" and nothing is trimmed: the name is stored as "B "
    // and the value as " two ".
    EXPECT_EQ(Shape(a), "[BUILD]{A=1;B = two ;}[string]{ID=x;val=y;}");
    EXPECT_EQ(Shape(b), Shape(a));
    EXPECT_EQ(Shape(c), Shape(a));
    EXPECT_EQ(Shape(d), Shape(a));
}

TEST(VekInfoParse, HeaderWithBlanksAndTrailingText)
{
    CVekInfo info;
    // Blanks before the "[" are skipped and the name ends at the first "]", so the later "]" and
    // the words around it are ignored.
    ASSERT_TRUE(Parse(info, "   \t[BUILD] anything here ] more\nSKIP_LOGO_1=1\n"));
    CVekInfoType* t = info.GetType("build");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetTypeName(), "BUILD");
    EXPECT_EQ(info.GetValInt("build", nullptr, nullptr, "skip_logo_1", 0, true), 1);
    EXPECT_EQ(Shape(info), "[BUILD]{SKIP_LOGO_1=1;}");
}

TEST(VekInfoParse, EscapesAndComments)
{
    // The lines are C literals: "k=a\\nb" is six characters with a real backslash, which the
    // parser has to turn into a line feed. An unknown escape such as "\q" keeps the letter, a
    // backslash at the line end vanishes, and blanks in front of a comment stay in the value.
    struct Case
    {
        const char* line;
        const char* value;
    } cases[] = {
        {"k=a\\nb", "a\nb"},  {"k=a\\tb", "a\tb"},
        {"k=a\\vb", "a\vb"},  {"k=a\\bb", "a\bb"},
        {"k=a\\rb", "a\rb"},  {"k=a\\fb", "a\fb"},
        {"k=a\\ab", "a\ab"},  {"k=a\\#b", "a#b"},
        {"k=a\\\\b", "a\\b"}, {"k=a\\qb", "aqb"},
        {"k=a\\", "a"},       {"k=v  # note", "v  "},
        {"k=a#b", "a"},       {"k=a=b=c", "a=b=c"},
        {"k=", ""},           {"k=  padded  ", "  padded  "},
    };
    for (const Case& c : cases)
    {
        CVekInfo info;
        ASSERT_TRUE(Parse(info, std::string("[t]\n") + c.line + "\n"));
        // The default "MISSING" tells an empty value from an absent one: "k=" must give "", not
        // the default.
        EXPECT_STREQ(info.GetVal("t", nullptr, nullptr, "k", "MISSING", true), c.value) << c.line;
    }
}

TEST(VekInfoParse, LinesThatAddNothing)
{
    CVekInfo info;
    // "DUP =second" is dropped because names are compared without case and surrounding blanks, and
    // the first one stays. The header without "]" closes the current record, so "dropped=1" has
    // nowhere to go until the next header.
    ASSERT_TRUE(Parse(info,
                      "lost=before any header\n"
                      "[t]\n"
                      "   # an indented comment line\n"
                      "=no name\n"
                      "no equals sign\n"
                      "dup=first\n"
                      "DUP =second\n"
                      "\\[u]\n"   // an escaped "[" still starts a header
                      "a\\=b=c\n" // an escaped "=" still ends the name
                      "[broken\n"
                      "dropped=1\n"
                      "[t]\n"
                      "second=record\n"));
    // The second "[t]" adds a record to the existing type instead of a new type, so it appears
    // before "[u]" although it was read later. In the last pair the name is "a" and the value
    // "b=c".
    EXPECT_EQ(Shape(info), "[t]{dup=first;}{second=record;}[u]{a=b=c;}");
}

TEST(VekInfoParse, LongLines)
{
    // With the two characters of "k=" the line is exactly VEK_INFO_MAX_LINE long, the longest that
    // is kept whole.
    std::string exact(VEK_INFO_MAX_LINE - 2, 'x');
    CVekInfo info;
    ASSERT_TRUE(Parse(info, "[t]\nk=" + exact + "\n"));
    EXPECT_EQ(std::strlen(info.GetVal("t", nullptr, nullptr, "k", "", true)), exact.size());

    // A longer line keeps its first 10,239 characters; the rest is dropped
    // (not read as a further line) and the drop is logged.
    std::string path = TempLogPath("long");
    // Declared before the store that is given its address, so the log is destroyed after it.
    CVekLog log;
    ASSERT_TRUE(log.Init(path.c_str(), true, false));
    CVekInfo cut;
    cut.SetLog(&log);
    // One character shorter than above, so exactly one "y" still fits. Had the rest been read as a
    // line of its own, "yyy=tail" would have become a parameter.
    std::string base(VEK_INFO_MAX_LINE - 3, 'x');
    ASSERT_TRUE(Parse(cut, "[t]\nk=" + base + "yyyy=tail\nnext=1\n"));
    log.Term();
    const char* v = cut.GetVal("t", nullptr, nullptr, "k", "", true);
    EXPECT_EQ(std::strlen(v), base.size() + 1);
    EXPECT_EQ(v[base.size()], 'y');
    EXPECT_EQ(Shape(cut).find("tail"), std::string::npos);
    EXPECT_STREQ(cut.GetVal("t", nullptr, nullptr, "next", "", true), "1");
    EXPECT_NE(tvtest::ReadText(path).find(
                  "CVekInfo::Load line longer than 10239 characters, rest dropped\n"),
              std::string::npos);
}

TEST(VekInfoLookup, FirstRecordAndKeyedLookups)
{
    CVekInfo info;
    ASSERT_TRUE(Parse(info, "[string]\nID=VIS_HELLO\nval=Hello\n"
                            "[string]\nID=  vis_bye \nval=Bye\nonly2=here\n"));
    // Keyless: the first record only.
    EXPECT_STREQ(info.GetVal("string", nullptr, nullptr, "val", "D", true), "Hello");
    // "only2" exists in the second record only, and a keyless lookup doesn't go on to it.
    EXPECT_STREQ(info.GetVal("string", nullptr, nullptr, "only2", "D", true), "D");
    // Keyed, ignoring case and surrounding blanks.
    EXPECT_STREQ(info.GetVal("string", "ID", "VIS_BYE", "val", "D", true), "Bye");
    // With false the case of the key value counts, so "VIS_BYE" misses the stored "vis_bye". The
    // next lookup shows that the stored blanks are still ignored and that the key name "id" still
    // finds "ID".
    EXPECT_STREQ(info.GetVal("string", "ID", " VIS_BYE\t", "val", "D", false), "D");
    EXPECT_STREQ(info.GetVal("string", "id", "vis_bye", "val", "D", false), "Bye");
    EXPECT_STREQ(info.GetVal("string", "ID", "VIS_HELLO", "missing", "D", true), "D");
    // A key name without a value, a NULL type or parameter, an unknown type.
    EXPECT_EQ(info.GetElem("string", "ID", nullptr, true), nullptr);
    EXPECT_STREQ(info.GetVal(nullptr, nullptr, nullptr, "val", "D", true), "D");
    EXPECT_STREQ(info.GetVal("string", nullptr, nullptr, nullptr, "D", true), "D");
    EXPECT_EQ(info.GetElem("nothing", nullptr, nullptr, true), nullptr);
    EXPECT_EQ(info.GetValInt("string", nullptr, nullptr, nullptr, 5, true), 5);
    CVekInfoElem* e = info.GetElem("string", "ID", "vis_hello", true);
    ASSERT_NE(e, nullptr);
    // Comparing pointers works because lookups return the store's own records, which are linked in
    // the order of the text.
    EXPECT_EQ(e->Next(), info.GetElem("string", "ID", "vis_bye", true));
}

TEST(VekInfoLookup, GetterTable)
{
    CVekInfo info;
    ASSERT_TRUE(Parse(
        info, "[g]\nempty=\nsign=-\nplus=+\nhex=0x10\noct=010\nmixed=12abc\nspaced=  7  \nneg=-3\n"
              "t1= TRUE \nt2=false\nyes=yes\none=1\nf=1.5\nfneg=-2.5\nfzero=0\nfbig=1e39\npoint=.\n"
              "big=99999999999\nu=4000000000\n"));
    // The default -99 is no value in the table, so a result of -99 means that the getter fell
    // back.
    auto I = [&](const char* p) { return info.GetValInt("g", nullptr, nullptr, p, -99, true); };
    EXPECT_EQ(I("empty"), -99);
    EXPECT_EQ(I("sign"), -99);
    EXPECT_EQ(I("plus"), -99);
    // Read in base 10, "0x10" stops at the "x" after one valid digit, so the result is 0 and not
    // the default. "010" is 10 for the same reason, and "12abc" gives 12.
    EXPECT_EQ(I("hex"), 0);
    EXPECT_EQ(I("oct"), 10);
    EXPECT_EQ(I("mixed"), 12);
    EXPECT_EQ(I("spaced"), 7);
    EXPECT_EQ(I("neg"), -3);
    // 99999999999 doesn't fit an int and is held at the largest one instead of wrapping or falling
    // back.
    EXPECT_EQ(I("big"), 2147483647);
    EXPECT_EQ(I("missing"), -99);
    EXPECT_EQ(info.GetValLong("g", nullptr, nullptr, "mixed", -1, true), 12);
    EXPECT_EQ(info.GetValUnsignedInt("g", nullptr, nullptr, "u", 1, true), 4000000000u);
    EXPECT_EQ(info.GetValUnsignedInt("g", nullptr, nullptr, "sign", 1, true), 1u);
    EXPECT_EQ(info.GetValUnsignedLong("g", nullptr, nullptr, "spaced", 1, true), 7ul);

    auto I64 = [&](const char* p) { return info.GetValInt64("g", nullptr, nullptr, p, -99, true); };
    // Unlike the int getter this one takes the base from the prefix, so "0x10" is 16 and "010" is
    // 8. An empty value also differs: it gives 0 here, and only a missing parameter gives the
    // default.
    EXPECT_EQ(I64("hex"), 16);
    EXPECT_EQ(I64("oct"), 8);
    EXPECT_EQ(I64("empty"), 0);
    EXPECT_EQ(I64("big"), 99999999999LL);
    EXPECT_EQ(I64("missing"), -99);

    auto B = [&](const char* p, bool d)
    { return info.GetValBool("g", nullptr, nullptr, p, d, true); };
    EXPECT_TRUE(B("t1", false));
    EXPECT_FALSE(B("t2", true));
    // Asked with both defaults, "yes" returns whichever was passed, so it isn't understood as a
    // boolean. Only true and false are shown to count, whatever their case and surrounding blanks.
    EXPECT_TRUE(B("yes", true));
    EXPECT_FALSE(B("yes", false));
    EXPECT_FALSE(B("one", false));
    EXPECT_TRUE(B("missing", true));

    auto D = [&](const char* p)
    { return info.GetValDouble("g", nullptr, nullptr, p, -99.0, true); };
    EXPECT_EQ(D("f"), 1.5);
    EXPECT_EQ(D("point"), -99.0);
    EXPECT_EQ(D("sign"), -99.0);
    // 1e39 fits a double but lies above the largest float, about 3.4e38, so the float getter below
    // returns its default for the same text.
    EXPECT_EQ(D("fbig"), 1e39);
    auto F = [&](const char* p)
    { return info.GetValFloat("g", nullptr, nullptr, p, -99.0f, true); };
    EXPECT_EQ(F("f"), 1.5f);
    EXPECT_EQ(F("fbig"), -99.0f); // beyond single precision
    // A real zero must come back as 0 and not be mistaken for text without a number.
    EXPECT_EQ(F("fzero"), 0.0f);
    EXPECT_EQ(F("fneg"), -2.5f);
    EXPECT_EQ(F("point"), -99.0f);

    // The parameter level takes other bases.
    CVekInfoElemParam* p = info.GetElem("g", nullptr, nullptr, true)->GetParam("hex");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetValInt(0, 16), 16);
}

TEST(VekInfoMeta, SectionsSelectTheirLines)
{
    std::string meta = "[[alpha]]\n[t]\nv=1\n[[beta]]\n[t]\nv=2\n";
    CVekInfo beta, none, plain;
    ASSERT_TRUE(Parse(beta, meta, "BETA"));
    EXPECT_EQ(Shape(beta), "[t]{v=2;}");
    ASSERT_TRUE(Parse(none, meta, ""));
    // The empty name selects unnamed lines, and here all lines belong to a named section.
    EXPECT_EQ(Shape(none), "");
    ASSERT_TRUE(Parse(plain, meta));
    // Without a section name "[[alpha]]" is an ordinary header: its name runs from behind the
    // first "[" to the first "]", which gives the type "[alpha" with one empty record. Both "[t]"
    // headers then feed one type.
    EXPECT_EQ(Shape(plain), "[[alpha]{}[t]{v=1;}{v=2;}[[beta]{}");

    // Lines before the first section and one-character sections are unnamed.
    std::string unnamed = "[top]\na=1\n[[x]]\n[one]\nb=2\n[[alpha]]\n[al]\nc=3\n";
    CVekInfo forEmpty, forAlpha;
    ASSERT_TRUE(Parse(forEmpty, unnamed, ""));
    // "[[x]]" ends no unnamed stretch, as its name has one character, so "[one]" is taken along
    // with "[top]".
    EXPECT_EQ(Shape(forEmpty), "[top]{a=1;}[one]{b=2;}");
    ASSERT_TRUE(Parse(forAlpha, unnamed, "alpha"));
    EXPECT_EQ(Shape(forAlpha), "[al]{c=3;}");

    // Sections of one name are all taken; a later section continues the record.
    CVekInfo twice;
    // "[[S1]]" matches "s1" without regard to case. Skipping "b=2" leaves the open record alone,
    // so "c=3" lands in "[r]" without a new header.
    ASSERT_TRUE(Parse(twice, "[[s1]]\n[r]\na=1\n[[zz]]\nb=2\n[[S1]]\nc=3\n", "s1"));
    EXPECT_EQ(Shape(twice), "[r]{a=1;c=3;}");
}

TEST(VekInfoMeta, SectionLineWithoutBracketStopsTheLoad)
{
    CVekInfo info;
    // The load fails at "[[broken", what was stored before it stays, and the later "[[aa]]"
    // section isn't reached although its name matches.
    EXPECT_FALSE(Parse(info, "[[aa]]\n[t]\nv=1\n[[broken\n[[aa]]\n[u]\nw=2\n", "aa"));
    EXPECT_EQ(Shape(info), "[t]{v=1;}");
}

// Only a regular file of at most VEK_INFO_MAX_FILE bytes is read: a named pipe
// is refused at once (no wait for a writer), a larger file is not read.
TEST(VekInfoLoad, OnlyRegularFilesWithinTheCap)
{
    tvtest::TempDir dir;
    std::string pipe = dir / "pipe.vkf";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    CVekInfo info;
    EXPECT_FALSE(info.LoadFromFile(pipe.c_str()));
    std::string big = dir / "big.vkf";
    {
        // The inner block closes the stream, so the text is in the file before truncate changes
        // its length.
        std::ofstream out(big, std::ios::binary);
        out << "[t]\nv=1\n";
    }
    // Growing the file with truncate fills it with zero bytes, so one byte above the cap needs no
    // large write.
    ASSERT_EQ(truncate(big.c_str(), VEK_INFO_MAX_FILE + 1), 0);
    EXPECT_FALSE(info.LoadFromFile(big.c_str()));
    EXPECT_EQ(info.GetFirstType(), nullptr);
    // The text is 8 bytes long, so 9 keeps one zero byte behind it, which must add nothing.
    ASSERT_EQ(truncate(big.c_str(), 9), 0);
    EXPECT_TRUE(info.LoadFromFile(big.c_str()));
    EXPECT_EQ(Shape(info), "[t]{v=1;}");
}

TEST(VekInfoLoad, FromTheResourceFolderAndFirstFileWins)
{
    // This setting outlives the test object, so it is set back to null at the end for the tests
    // that follow.
    plat::SetResourceDir(TV_TEST_DATA "/data/");
    CVekInfo info;
    EXPECT_FALSE(info.Load(nullptr));
    EXPECT_FALSE(info.Load(""));
    EXPECT_FALSE(info.Load("missing.vkf"));
    EXPECT_FALSE(info.Load(".")); // a folder is no information file
    EXPECT_FALSE(info.LoadFromFile(TV_TEST_DATA "/data"));
    EXPECT_EQ(info.GetFirstType(), nullptr);
    ASSERT_TRUE(info.Load("a.vkf"));
    ASSERT_TRUE(info.Load("b.vkf"));
    // The second load adds a record to "[BUILD]" instead of merging into the first. A keyless
    // lookup sees only the first record, so a.vkf decides and "ONLY_B" from b.vkf gives the
    // default.
    EXPECT_STREQ(info.GetVal("BUILD", nullptr, nullptr, "SKIP_LOGO_1", "", true), "1");
    EXPECT_STREQ(info.GetVal("BUILD", nullptr, nullptr, "ONLY_B", "D", true), "D");
    EXPECT_EQ(Shape(info), "[BUILD]{SKIP_LOGO_1=1;NAME=from a;}{SKIP_LOGO_1=0;ONLY_B=yes;}");
    // A section of a meta file in the same folder.
    CVekInfo meta;
    // With a meta file the first argument names the section and the third the file that holds it.
    ASSERT_TRUE(meta.Load("beta", nullptr, "meta.vkf"));
    EXPECT_EQ(Shape(meta), "[t]{v=2;}");
    plat::SetResourceDir(nullptr);
}

TEST(VekInfoLoad, ThroughTheResourceAccess)
{
    MemRez rez;
    rez.items["info\\game.vkf"] = "[BUILD]\nX=1\n";
    rez.items["info\\empty.vkf"] = "";
    rez.items["lang.vkf"] = "[[english]]\n[string]\nval=hi\n[[german]]\n[string]\nval=hallo\n";
    CVekInfo info;
    EXPECT_FALSE(info.Load("info\\missing.vkf", &rez));
    // The item is found but has no bytes, and Load reports that as a failure just like a missing
    // item.
    EXPECT_FALSE(info.Load("info\\empty.vkf", &rez));
    ASSERT_TRUE(info.Load("info\\game.vkf", &rez));
    ASSERT_TRUE(info.Load("German", &rez, "lang.vkf"));
    // Both loads went into one store: the plain item, then only the german section, found although
    // asked for as "German".
    EXPECT_EQ(Shape(info), "[BUILD]{X=1;}[string]{val=hallo;}");
    EXPECT_FALSE(info.LoadFromWinResource("STARTUP", "VKFFILE", nullptr, nullptr));
    EXPECT_FALSE(info.LoadFromBuf(nullptr, 5));
    EXPECT_FALSE(info.LoadFromBuf("x", 0));
}

TEST(VekInfoLog, LoadLinesAndDumpFormat)
{
    std::string path = TempLogPath("dump");
    CVekLog log;
    ASSERT_TRUE(log.Init(path.c_str(), true, false));
    MemRez rez;
    rez.items["a.vkf"] = "[t]\nk=v\n";
    rez.items["m.vkf"] = "[[ss]]\n[u]\nx=1\n[[oo]]\ny=2\n";
    CVekInfo info;
    info.SetLog(&log);
    ASSERT_TRUE(info.Load("a.vkf", &rez));
    ASSERT_TRUE(info.Load("SS", &rez, "m.vkf"));
    info.DumpToLog();
    log.Term();
    char szRez[64];
    // The address differs from run to run, so the expected text is built with the same object's
    // "%p" output.
    std::snprintf(szRez, sizeof(szRez), "%p", (void*)&rez);
    // The whole file is compared, so an extra or reordered log line fails too. A plain load logs
    // its lines as "line", a section load as "including" or "skipping", and the section lines
    // themselves count as skipped.
    std::string expected = std::string("CVekInfo::Load file name = a.vkf pRez = ") + szRez +
                           " sMetaFile = (null)\n"
                           "CVekInfo::Load line = [t]\n"
                           "CVekInfo::Load line = k=v\n"
                           "CVekInfo::Load file name = SS pRez = " +
                           szRez +
                           " sMetaFile = m.vkf\n"
                           "CVekInfo::Load skipping line = [[ss]]\n"
                           "CVekInfo::Load including line = [u]\n"
                           "CVekInfo::Load including line = x=1\n"
                           "CVekInfo::Load skipping line = [[oo]]\n"
                           "CVekInfo::Load skipping line = y=2\n"
                           "CVekInfo::DumpToLog start\n"
                           "  type = t\n"
                           "    ---\n"
                           "      name = k val = v\n"
                           "  type = u\n"
                           "    ---\n"
                           "      name = x val = 1\n"
                           "CVekInfo::DumpToLog end\n";
    EXPECT_EQ(tvtest::ReadText(path), expected);
}

TEST(VekInfoStore, ReplaceCharsAndWordHelpers)
{
    CVekInfo info;
    ASSERT_TRUE(Parse(info, "[a]\nk=a-b c\nj=xyz\n[b]\nk=a-b\n"));
    // The last argument lists the characters to keep; others become "_". In "a-b c" that hits the
    // "-" and the blank. "j" and type "b" must stay as they are because the type and name don't
    // match.
    info.ReplaceCharsWithString("a", "k", '_', "abc");
    EXPECT_STREQ(info.GetVal("a", nullptr, nullptr, "k", "", true), "a_b_c");
    EXPECT_STREQ(info.GetVal("a", nullptr, nullptr, "j", "", true), "xyz");
    EXPECT_STREQ(info.GetVal("b", nullptr, nullptr, "k", "", true), "a-b");
    // Null for type and name means all of them, and null for the kept characters means that none
    // is kept, so "a-b" becomes "***".
    info.ReplaceCharsWithString(nullptr, nullptr, '*', nullptr);
    EXPECT_STREQ(info.GetVal("b", nullptr, nullptr, "k", "", true), "***");

    // Room for seven characters and the terminator, which is why the longer words below come back
    // cut.
    char w[8];
    int pos = 0;
    // Covers leading blanks, quotes, a blank escaped by a backslash and a tab as separator. pos
    // carries the place from call to call, so the order of the calls matters.
    const char* t = "  one \"two words\" th\\ ree\t\"long quoted word\"";
    ASSERT_TRUE(CVekInfo::GetWord(t, pos, w, sizeof(w)));
    EXPECT_STREQ(w, "one");
    ASSERT_TRUE(CVekInfo::GetWord(t, pos, w, sizeof(w)));
    EXPECT_STREQ(w, "two wor"); // cut to the buffer, the rest of the word skipped
    ASSERT_TRUE(CVekInfo::GetWord(t, pos, w, sizeof(w)));
    EXPECT_STREQ(w, "th ree");
    ASSERT_TRUE(CVekInfo::GetWord(t, pos, w, sizeof(w)));
    EXPECT_STREQ(w, "long qu");
    EXPECT_FALSE(CVekInfo::GetWord(t, pos, w, sizeof(w)));

    int l, tp, r, b;
    pos = 0;
    // The numbers are left, top, right and bottom. 50 and 10 are swapped so that left is the
    // smaller, then -5 is raised to 0 and 900 lowered to 480 to fit the bounds.
    ASSERT_TRUE(CVekInfo::GetRect("50 -5 10 900", pos, l, tp, r, b, 0, 0, 640, 480));
    EXPECT_EQ(l, 10);
    EXPECT_EQ(tp, 0);
    EXPECT_EQ(r, 50);
    EXPECT_EQ(b, 480);
    pos = 0;
    // Three numbers make no rectangle. pos was set to 0 again because it is the start of the read.
    EXPECT_FALSE(CVekInfo::GetRect("1 2 3", pos, l, tp, r, b, 0, 0, 640, 480));
}
