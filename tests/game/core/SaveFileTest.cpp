// The saved game's file: its image, the refusals of damaged files, the name,
// and a write that keeps the old save through failures and a killed writer.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cpp/UtilsSettings.h"
#include "game/core/SaveFile.h"
#include "lib/VekEncrypt/VekEncrypt.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace
{

typedef std::vector<unsigned char> Bytes;

// Makes n pseudo-random bytes. The generator's sequence is fixed by the C++ standard, so a seed
// gives the same snapshot on each run and a failure can be repeated.
Bytes Snapshot(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (unsigned char& c : b)
        c = (unsigned char)rng();
    return b;
}

// Puts raw bytes in a file without going through SaveFile_Write, which is how damaged images get
// to the reader. An ASSERT here ends just this helper, not the test that called it.
void WriteBytes(const std::string& path, const Bytes& b)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // An empty vector may have a null data pointer, so fwrite is skipped for it; the file is still
    // created, with length 0.
    size_t n = b.empty() ? 0 : std::fwrite(b.data(), 1, b.size(), f);
    ASSERT_EQ(b.size(), n);
    std::fclose(f);
}

// Counts the entries of one folder without going into subfolders. The tests use it to see that no
// temporary file stays beside the save.
size_t FilesIn(const std::string& dir)
{
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
    {
        (void)e;
        ++n;
    }
    return n;
}

TEST(SaveFile, RoundTripKeepsEveryByteAndLaysOutTheImage)
{
    tvtest::TempDir dir;
    // The smallest snapshot that can be written, a middling one and the largest allowed.
    for (size_t n : {(size_t)1, (size_t)5000, (size_t)SAVEFILE_MAX_SNAPSHOT})
    {
        Bytes snap = Snapshot(n, (unsigned)n);
        std::string path = dir / "a.sav";
        ASSERT_TRUE(SaveFile_Write(path.c_str(), snap.data(), snap.size(), 1)) << n;
        Bytes image = tvtest::ReadBytes(path);
        ASSERT_EQ((size_t)SAVEFILE_SIZE, image.size());
        // The text takes two lower-case letters for each snapshot byte and one more pair: 4
        // letters for 1 byte, 10002 for 5000.
        for (size_t i = 0; i < 2 * (n + 1); ++i)
            ASSERT_TRUE(image[i] >= 'a' && image[i] <= 'z') << i;
        // Everything behind the text is zero but for the two marker bytes. The first of these
        // zeros ends the text.
        for (size_t i = 2 * (n + 1); i < SAVEFILE_SIZE; ++i)
        {
            if (i != SAVEFILE_VERSION_AT && i != SAVEFILE_MODE_AT)
            {
                ASSERT_EQ(0, image[i]) << i;
            }
        }
        EXPECT_EQ(31, image[SAVEFILE_VERSION_AT]);
        EXPECT_EQ(1, image[SAVEFILE_MODE_AT]);

        Bytes back;
        SaveFileInfo info;
        ASSERT_EQ(SAVEFILE_OK, SaveFile_Read(path.c_str(), &back, &info)) << n;
        EXPECT_EQ(snap, back);
        EXPECT_EQ(1, info.nMode);
        struct stat st;
        ASSERT_EQ(0, stat(path.c_str(), &st));
        // Just the owner may read or write the file.
        EXPECT_EQ(0600u, st.st_mode & 0777);
    }
    // Three saves went to the same name, so a count of one shows that each replaced the last and
    // left no temporary file.
    EXPECT_EQ(1u, FilesIn(dir.Path()));
}

TEST(SaveFile, BytesAfterTheImageAreIgnored)
{
    tvtest::TempDir dir;
    Bytes snap = Snapshot(100, 7), image;
    ASSERT_TRUE(SaveFile_Encode(snap.data(), snap.size(), 0, &image));
    image.resize(SAVEFILE_SIZE + 50, 'x');
    WriteBytes(dir / "long.sav", image);
    Bytes back;
    SaveFileInfo info;
    EXPECT_EQ(SAVEFILE_OK, SaveFile_Read((dir / "long.sav").c_str(), &back, &info));
    EXPECT_EQ(snap, back);
    EXPECT_EQ(0, info.nMode);
}

TEST(SaveFile, DamagedFilesAreRefusedWithTheirReasonAndLeftAlone)
{
    Bytes snap = Snapshot(300, 1), good;
    ASSERT_TRUE(SaveFile_Encode(snap.data(), snap.size(), 1, &good));
    // A snapshot one byte over the limit, scrambled over the markers as the
    // unchecked writer would.
    Bytes over = Snapshot(SAVEFILE_MAX_SNAPSHOT + 1, 2), intoMarkers(SAVEFILE_SIZE + 8, 0);
    // The scrambler is called directly because SaveFile_Write refuses a snapshot of this size. The
    // 8 spare bytes give the text room to run past the image's end.
    ASSERT_TRUE(vekEncryptFromBuf(over.data(), (int)over.size(),
                                  reinterpret_cast<char*>(intoMarkers.data()),
                                  (int)intoMarkers.size(), 0));
    // Cut back to the exact image size, with valid markers put over the letters. Size, version and
    // mode then pass, and the text without an end is what remains to be refused.
    intoMarkers.resize(SAVEFILE_SIZE);
    intoMarkers[SAVEFILE_VERSION_AT] = 31;
    intoMarkers[SAVEFILE_MODE_AT] = 1;

    // One damaged image with everything the reader should say about it: the result, the mode and
    // the log line.
    struct Case
    {
        const char* name;
        Bytes image;
        SaveFileResult result;
        int mode; // the mode reported (-1: none passed its check)
        const char* line;
    };
    // Copies the good image and changes one byte, so that each such case has a single defect.
    auto with = [&](size_t at, unsigned char value)
    {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    Bytes noEnd = good;
    // The 300-byte snapshot's text ends at 2 * 301 = 602. Letters from there up to the version
    // marker remove every zero that could end it.
    for (size_t i = 2 * 301; i < SAVEFILE_VERSION_AT; ++i)
        noEnd[i] = 'a' + (unsigned char)(i % 26);
    // The rows show the order of the checks: size, version, mode, then the text. The mode is
    // reported once it has passed its own check, so the text failures give 1 and the earlier ones
    // -1. Both kinds of text failure share one log line, though their results differ.
    const Case cases[] = {
        {"one byte short", Bytes(good.begin(), good.end() - 1), SAVEFILE_BAD_SHORT, -1,
         "CGameMgr::LoadGame() - Unable to read all the data from the save file!"},
        {"empty", Bytes(), SAVEFILE_BAD_SHORT, -1,
         "CGameMgr::LoadGame() - Unable to read all the data from the save file!"},
        {"version 30", with(SAVEFILE_VERSION_AT, 30), SAVEFILE_BAD_VERSION, -1,
         "CGameMgr::LoadGame() - Save file version mismatch! (30 / 31)"},
        {"version 32", with(SAVEFILE_VERSION_AT, 32), SAVEFILE_BAD_VERSION, -1,
         "CGameMgr::LoadGame() - Save file version mismatch! (32 / 31)"},
        {"mode 2", with(SAVEFILE_MODE_AT, 2), SAVEFILE_BAD_MODE, -1,
         "CGameMgr::LoadGame() - Invalid game mode in save data!"},
        {"mode 255", with(SAVEFILE_MODE_AT, 255), SAVEFILE_BAD_MODE, -1,
         "CGameMgr::LoadGame() - Invalid game mode in save data!"},
        {"a letter changed", with(10, good[10] == 'a' ? 'b' : 'a'), SAVEFILE_BAD_DECRYPT, 1,
         "CGameMgr::LoadGame() - Unable to decrypt the save data!"},
        {"no letters", with(0, 0), SAVEFILE_BAD_DECRYPT, 1,
         "CGameMgr::LoadGame() - Unable to decrypt the save data!"},
        {"no terminating zero", noEnd, SAVEFILE_BAD_NOEND, 1,
         "CGameMgr::LoadGame() - Unable to decrypt the save data!"},
        {"text running into the markers", intoMarkers, SAVEFILE_BAD_NOEND, 1,
         "CGameMgr::LoadGame() - Unable to decrypt the save data!"},
    };
    tvtest::TempDir dir;
    for (const Case& c : cases)
    {
        std::string path = dir / "bad.sav";
        WriteBytes(path, c.image);
        // Known contents, to show that a refused read leaves the caller's buffer as it was.
        Bytes out = {9, 9, 9};
        SaveFileInfo info;
        EXPECT_EQ(c.result, SaveFile_Read(path.c_str(), &out, &info)) << c.name;
        EXPECT_EQ(Bytes({9, 9, 9}), out) << c.name;
        EXPECT_EQ(c.mode, info.nMode) << c.name;
        char line[128];
        SaveFile_RefusalText(c.result, info, line, sizeof(line));
        EXPECT_STREQ(c.line, line) << c.name;
        // Reading must not delete or repair a refused file.
        EXPECT_EQ(c.image, tvtest::ReadBytes(path)) << c.name;
    }
    Bytes out;
    SaveFileInfo info;
    EXPECT_EQ(SAVEFILE_MISSING, SaveFile_Read((dir / "none.sav").c_str(), &out, &info));
    // A folder in place of the save counts as missing, like a name that does not exist.
    EXPECT_EQ(SAVEFILE_MISSING, SaveFile_Read(dir.Path().c_str(), &out, &info));
}

TEST(SaveFile, AShorterSaveLeavesZerosBehindItsText)
{
    tvtest::TempDir dir;
    std::string path = dir / "a.sav";
    Bytes big = Snapshot(90000, 3), small = Snapshot(10, 4);
    ASSERT_TRUE(SaveFile_Write(path.c_str(), big.data(), big.size(), 0));
    ASSERT_TRUE(SaveFile_Write(path.c_str(), small.data(), small.size(), 0));
    Bytes image = tvtest::ReadBytes(path);
    ASSERT_EQ((size_t)SAVEFILE_SIZE, image.size());
    // 10 bytes take 2 * 11 = 22 letters, so the text ends at 22. The earlier save's letters
    // reached to 180002, and none of them may remain.
    for (size_t i = 22; i < SAVEFILE_VERSION_AT; ++i)
        ASSERT_EQ(0, image[i]) << i;
    Bytes back;
    SaveFileInfo info;
    EXPECT_EQ(SAVEFILE_OK, SaveFile_Read(path.c_str(), &back, &info));
    EXPECT_EQ(small, back);
}

TEST(SaveFile, SnapshotsThatCannotBeWrittenKeepTheOldFile)
{
    tvtest::TempDir dir;
    std::string path = dir / "a.sav";
    Bytes old = Snapshot(50, 5);
    ASSERT_TRUE(SaveFile_Write(path.c_str(), old.data(), old.size(), 0));
    Bytes before = tvtest::ReadBytes(path);
    Bytes over = Snapshot(SAVEFILE_MAX_SNAPSHOT + 1, 6);
    // Four refusals: no bytes, one byte over the limit, a mode past 1, and a null snapshot with a
    // length.
    EXPECT_FALSE(SaveFile_Write(path.c_str(), old.data(), 0, 0));
    EXPECT_FALSE(SaveFile_Write(path.c_str(), over.data(), over.size(), 0));
    EXPECT_FALSE(SaveFile_Write(path.c_str(), old.data(), old.size(), 2));
    EXPECT_FALSE(SaveFile_Write(path.c_str(), nullptr, 10, 0));
    EXPECT_EQ(before, tvtest::ReadBytes(path));
    EXPECT_EQ(1u, FilesIn(dir.Path()));
    // The folder "no" does not exist, and the write does not create it.
    EXPECT_FALSE(SaveFile_Write((dir / "no/a.sav").c_str(), old.data(), old.size(), 0));
}

// Context for FailStep: the step that is to fail, and how often the hook was called.
struct FailAt
{
    plat::WriteStep step;
    int calls = 0;
};

// Step hook for SaveFile_Write. True lets a step go ahead and false makes it fail, so just the
// chosen step fails and the clean-up after it can still run.
bool FailStep(plat::WriteStep step, void* context)
{
    FailAt* f = static_cast<FailAt*>(context);
    ++f->calls;
    return step != f->step;
}

TEST(SaveFile, AFailedStepKeepsTheOldSaveByteForByte)
{
    using plat::WriteStep;
    // Create stands for a read-only folder (root ignores the folder's mode).
    const WriteStep steps[] = {WriteStep::Create, WriteStep::Write, WriteStep::Sync,
                               WriteStep::Close, WriteStep::Rename};
    tvtest::TempDir dir;
    std::string path = dir / "a.sav";
    Bytes old = Snapshot(4000, 8), next = Snapshot(9000, 9);
    ASSERT_TRUE(SaveFile_Write(path.c_str(), old.data(), old.size(), 0));
    Bytes before = tvtest::ReadBytes(path);
    for (WriteStep s : steps)
    {
        FailAt f{s};
        EXPECT_FALSE(SaveFile_Write(path.c_str(), next.data(), next.size(), 1, FailStep, &f))
            << (int)s;
        // Without this, a writer that ignored the hook and failed for another reason would pass.
        EXPECT_GT(f.calls, 0);
        EXPECT_EQ(before, tvtest::ReadBytes(path)) << (int)s;
        // The failed write has also removed its temporary file.
        EXPECT_EQ(1u, FilesIn(dir.Path())) << (int)s;
    }
    // After the rename the new save is in place, but unsynced: false.
    FailAt f{WriteStep::SyncFolder};
    // A false result therefore does not prove that the old save is still there: here the file
    // already holds the new snapshot.
    EXPECT_FALSE(SaveFile_Write(path.c_str(), next.data(), next.size(), 1, FailStep, &f));
    Bytes back;
    SaveFileInfo info;
    EXPECT_EQ(SAVEFILE_OK, SaveFile_Read(path.c_str(), &back, &info));
    EXPECT_EQ(next, back);

    // Root may write to the folder whatever its mode, so this part would fail for root.
    if (geteuid() != 0)
    {
        // Mode 0500 allows listing and opening but no new entries, so the temporary file cannot be
        // created.
        ASSERT_EQ(0, chmod(dir.Path().c_str(), 0500));
        EXPECT_FALSE(SaveFile_Write(path.c_str(), old.data(), old.size(), 0));
        // Write permission is given back so that the folder's contents can be removed again.
        chmod(dir.Path().c_str(), 0700);
        // The comma expression reads the file first and then yields the buffer. The save expected
        // is the one left by the SyncFolder case above.
        EXPECT_EQ(next, (SaveFile_Read(path.c_str(), &back, &info), back));
    }
}

// Step hook that runs in the forked child. SIGKILL cannot be caught, so no clean-up code runs
// after it. The hook is asked before a step is carried out: dying at Rename leaves the old save in
// place, dying at SyncFolder the new one.
bool KillAt(plat::WriteStep step, void* context)
{
    plat::WriteStep at = *static_cast<plat::WriteStep*>(context);
    // Killed halfway through the write: half the bytes land, then the
    // process dies before it can clean up.
    if (at == plat::WriteStep::Write && step == plat::WriteStep::Write)
        return false;
    // For Write the kill comes at Remove, the clean-up that follows the failed write; for the
    // other steps it comes at the step itself.
    if (step == at || (at == plat::WriteStep::Write && step == plat::WriteStep::Remove))
        raise(SIGKILL);
    return true;
}

TEST(SaveFile, AWriterKilledAtAnyStepLeavesTheOldOrTheNewSave)
{
    using plat::WriteStep;
    const WriteStep steps[] = {WriteStep::Create, WriteStep::Write,  WriteStep::Sync,
                               WriteStep::Close,  WriteStep::Rename, WriteStep::SyncFolder};
    Bytes old = Snapshot(4000, 10), next = Snapshot(7000, 11);
    for (WriteStep s : steps)
    {
        // A fresh folder for each step, since a killed writer can leave its temporary file behind.
        tvtest::TempDir dir;
        std::string path = dir / "a.sav";
        ASSERT_TRUE(SaveFile_Write(path.c_str(), old.data(), old.size(), 0));
        // Pending output is flushed before the fork, or the child would hold a copy of it and
        // could print it a second time.
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            WriteStep at = s;
            SaveFile_Write(path.c_str(), next.data(), next.size(), 1, KillAt, &at);
            // Reached when the hook did not kill the child. _exit skips destructors and exit
            // handlers, so the child neither removes the parent's folder nor goes on with the
            // tests; the signal check below then fails.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << (int)s;
        Bytes back;
        SaveFileInfo info;
        ASSERT_EQ(SAVEFILE_OK, SaveFile_Read(path.c_str(), &back, &info)) << (int)s;
        // The rename is the turning point: a writer killed before it leaves the old save whole,
        // one killed after it the new.
        EXPECT_EQ(s == WriteStep::SyncFolder ? next : old, back) << (int)s;
    }
}

// A named pipe in place of a save: refused at once, not waited on; temporary
// files of writes cut short are removed at start, nothing else.
TEST(SaveFile, PipesAreRefusedAndStaleTemporaryFilesRemoved)
{
    tvtest::TempDir dir;
    std::string pipe = dir / "Tovarra5_Track2_AB-12.sav";
    // Opening a pipe for reading normally waits for a writer. There is none here, so a reader that
    // waited would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Both outputs may be null when just the result is wanted.
    EXPECT_EQ(SaveFile_Read(pipe.c_str(), nullptr, nullptr), SAVEFILE_MISSING);
    EXPECT_FALSE(Utils_ExistFile(pipe.c_str()));

    // A stale name is a save's name followed by a dot and six letters or digits.
    const char* stale[] = {"Tovarra5_Track2_AB-12.sav.a1B2c3", "Tovarra5_Track7_CD.sav.XXXXXX"};
    // Each name misses the pattern in one way: a suffix of five characters, another prefix, a
    // finished save with no suffix, and a six-character suffix with a dash in it.
    const char* kept[] = {"Tovarra5_Track2_AB-12.sav.a1B2c", "Other.sav.a1B2c3",
                          "Tovarra5_Track5_AB-12.sav", "Tovarra5_Track2_AB-12.sav.bak-12"};
    for (const char* name : stale)
        std::ofstream(dir / name) << "x";
    for (const char* name : kept)
        std::ofstream(dir / name) << "x";
    std::vector<unsigned char> snap(100, 7);
    std::string save = dir / "Tovarra5_Track3_EF.sav";
    ASSERT_TRUE(SaveFile_Write(save.c_str(), snap.data(), snap.size(), 0));
    // The folder is passed with its closing slash, and the result is the number of files removed.
    EXPECT_EQ(SaveFile_RemoveStale((dir.Path() + "/").c_str()), 2u);
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_EQ(SaveFile_Read(save.c_str(), nullptr, nullptr), SAVEFILE_OK);
}

// The identifier becomes part of a file name, so a slash, dot or space in it is refused, as are an
// empty one and letters past f.
TEST(SaveFile, NamesTakeOnlyAnIdentifierOfHexDigitsDashesAndBraces)
{
    struct Case
    {
        const char* guid;
        const char* name; // null: refused
    };
    const Case cases[] = {
        {"{0A1B2C3D-4E5F-6789-AB-CD-EF-01-23-45-67-89}",
         "/d/Tovarra5_Track2_{0A1B2C3D-4E5F-6789-AB-CD-EF-01-23-45-67-89}.sav"},
        {"abc-DEF", "/d/Tovarra5_Track2_abc-DEF.sav"},
        {"", nullptr},
        {"../x", nullptr},
        {"ab/cd", nullptr},
        {"ab cd", nullptr},
        {"abg", nullptr},
        {"ab.", nullptr},
    };
    // SaveFile_BuildName is not told the buffer's size, so the caller has to provide
    // SAVEFILE_NAME_SIZE bytes.
    char out[SAVEFILE_NAME_SIZE];
    for (const Case& c : cases)
    {
        bool ok = SaveFile_BuildName(out, "/d/", 2, c.guid);
        EXPECT_EQ(c.name != nullptr, ok) << c.guid;
        // The buffer is compared after a success alone; nothing is expected of its contents after
        // a refusal.
        if (c.name)
        {
            EXPECT_STREQ(c.name, out);
        }
    }
    // Each character here is a valid hex digit, so length is the reason for the refusal: the
    // identifier alone would fill the buffer and leave no room for the terminating zero.
    std::string longGuid(SAVEFILE_NAME_SIZE, 'a');
    EXPECT_FALSE(SaveFile_BuildName(out, "/d/", 5, longGuid.c_str()));
    EXPECT_FALSE(SaveFile_BuildName(out, nullptr, 5, "ab"));
}

} // namespace
