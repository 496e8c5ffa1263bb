// The high-score file: reading the stored best of a song and appending a new one, every case in a
// scratch working directory of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>

#include "player/high_score.h"
#include "player/score.h"

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// A high-score file, and the best a run of this path reads from it.
struct ReadCase {
    const char* what;
    std::optional<std::string> file;  // nullopt: no file
    const char* path;
    int expected;
};

// Runs the test in an empty temporary directory holding an empty data/ directory.
class HighScoreFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("quenvale_high_score_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        fs::current_path(dir_);
        score = 0;
        high_score = 0;
        high_score_saved = false;
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(dir_);
        score = 0;
        high_score = 0;
        high_score_saved = false;
    }

    // The best stored for a path, as a new run would read it.
    static int stored_best(const std::string& path)
    {
        high_score = 0;
        load_high_score(path);
        return high_score;
    }
    static void write_file(const std::string& text)
    {
        std::ofstream out("data/highscores", std::ios::binary);
        out << text;
    }
    static void expect_stored_bests(std::span<const ReadCase> cases)
    {
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(c.what);
            fs::remove("data/highscores");
            if (c.file) write_file(*c.file);
            EXPECT_EQ(stored_best(c.path), c.expected);
        }
    }
    static std::optional<std::string> read_file()
    {
        std::ifstream in("data/highscores", std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A whole run: read at start-up, play to `final_score`, save at the end of the song.
    static void run(const std::string& path, int final_score)
    {
        high_score = 0;
        high_score_saved = false;
        load_high_score(path);
        score = final_score;
        save_high_score(path);
    }

    fs::path previous_, dir_;
};

TEST_F(HighScoreFile, ReadsTheLastIntactRecordOfThePath)
{
    const ReadCase cases[] = {
        {"no file", std::nullopt, "song.ogg", 0},
        {"empty file", "", "song.ogg", 0},
        {"other songs only", "a.ogg\n500\nb.ogg\n700\n", "song.ogg", 0},
        {"one record", "song.ogg\n800\n", "song.ogg", 800},
        {"the later of two records counts", "song.ogg\n500\nx.ogg\n9\nsong.ogg\n300\n", "song.ogg", 300},
        {"words after the number", "song.ogg\n1200 words\n", "song.ogg", 1200},
        {"no final newline", "a.ogg\n5\nsong.ogg\n700", "song.ogg", 700},
        {"a key without a score line", "song.ogg\n100\nsong.ogg", "song.ogg", 100},
        {"blank lines before the number are skipped", "song.ogg\n\n  42\n", "song.ogg", 42},
        {"negative score", "song.ogg\n-20\n", "song.ogg", -20},
        {"letter case matters", "Song.ogg\n900\n", "song.ogg", 0},
        {"relative and absolute paths differ", "/music/song.ogg\n900\n", "song.ogg", 0},
        {"relative and absolute paths differ, other way", "song.ogg\n900\n", "/music/song.ogg", 0},
        {"a path with spaces", "my songs/a b.ogg\n77\n", "my songs/a b.ogg", 77},
        {"CR LF line ends", "a.ogg\r\n5\r\nsong.ogg\r\n700\r\nb.ogg\r\n6\r\n", "song.ogg", 700},
        {"CR LF and LF records mixed", "song.ogg\r\n700\r\nsong.ogg\n800\n", "song.ogg", 800},
        {"only one CR is a line end", "song.ogg\r\r\n700\r\n", "song.ogg", 0},
    };
    expect_stored_bests(cases);
}

// Damage sets nothing and ends nothing: every record after it is read. A path is one line and its
// score a signed whole number on the next (blank lines between them aside); a line that cannot be
// the score of the path before it is taken for the path of the next record.
TEST_F(HighScoreFile, ReadsPastDamagedLines)
{
    const ReadCase cases[] = {
        {"a damaged score line", "song.ogg\n100\nx.ogg\nlots\nsong.ogg\n900\n", "song.ogg", 900},
        {"a damaged record of the same path sets nothing", "song.ogg\n100\nsong.ogg\nlots\n", "song.ogg", 100},
        {"a path without its score line", "song.ogg\n100\nx.ogg\nsong.ogg\n900\n", "song.ogg", 900},
        {"a damaged line first in the file", "lots of words\nsong.ogg\n900\n", "song.ogg", 900},
        {"several damaged lines in a row", "song.ogg\n100\n???\n\x01\x02\n-\n\0\0\0\nsong.ogg\n900\n"s, "song.ogg",
         900},
        {"a stray number between records", "song.ogg\n100\n77\nsong.ogg\n900\n", "song.ogg", 900},
        {"a stray number spares the record before it", "a.ogg\n5\n77\nsong.ogg\n900\n", "a.ogg", 5},
        {"a number too large for a score is damage", "song.ogg\n100\nsong.ogg\n99999999999\nb.ogg\n5\n", "song.ogg",
         100},
        {"… and the record after it counts", "song.ogg\n100\nsong.ogg\n99999999999\nb.ogg\n5\n", "b.ogg", 5},
        {"the last record cut after its path", "song.ogg\n100\nsong.ogg\n", "song.ogg", 100},
        {"the last record cut in its score's sign", "song.ogg\n100\nsong.ogg\n-", "song.ogg", 100},
        {"a cut path ended by the next record's newline", "song.ogg\n100\n/home/pl\nsong.ogg\n900\n", "song.ogg", 900},
        {"empty lines between records", "song.ogg\n100\n\n\nsong.ogg\n900\n", "song.ogg", 900},
        {"a damaged CR LF file", "a.ogg\r\nlots\r\nsong.ogg\r\n700\r\n", "song.ogg", 700},
        {"the smallest score", "song.ogg\n-2147483648\n", "song.ogg", -2147483647 - 1},
        {"a plus sign", "song.ogg\n+12\n", "song.ogg", 12},
        {"two signs are damage", "song.ogg\n100\nsong.ogg\n+-12\n", "song.ogg", 100},
        // Paths may look like numbers; a line that follows a whole record is a path, whatever it holds.
        {"a path that is a number", "a.ogg\n5\n2024\n500\nb.ogg\n6\n", "2024", 500},
        {"a path beginning with a number", "a.ogg\n5\n01 Intro.mp3\n500\n", "01 Intro.mp3", 500},
        // After a damaged path the line of a number with more is a path when a score follows it…
        {"a path beginning with a number after damage", "x.ogg\n01 Intro.mp3\n500\n", "01 Intro.mp3", 500},
        {"… followed by records of number paths", "x.ogg\n01 Intro.mp3\n500\n2024\n7\n", "01 Intro.mp3", 500},
        {"… whose records still count", "x.ogg\n01 Intro.mp3\n500\n2024\n7\n", "2024", 7},
        // … and a score with words after it when the plain numbers after it pair up on their own.
        {"words after the number before another record", "song.ogg\n1200 words\nb.ogg\n5\n", "song.ogg", 1200},
        {"words after the number before a number path", "song.ogg\n1200 words\n2024\n5\n", "song.ogg", 1200},
        {"… whose record still counts", "song.ogg\n1200 words\n2024\n5\n", "2024", 5},
    };
    expect_stored_bests(cases);
}

struct SaveCase {
    const char* what;
    std::optional<std::string> file;
    const char* path;
    int final_score;
    std::optional<std::string> after;  // nullopt: still no file
};

TEST_F(HighScoreFile, AppendsOnlyWhenTheStoredBestIsBeaten)
{
    const SaveCase cases[] = {
        {"first run creates the file", std::nullopt, "song.ogg", 250, "song.ogg\n250\n"},
        {"score of 0 is not saved", std::nullopt, "song.ogg", 0, std::nullopt},
        {"negative score is not saved", std::nullopt, "song.ogg", -100, std::nullopt},
        {"equal to the best is not saved", "song.ogg\n700\n", "song.ogg", 700, "song.ogg\n700\n"},
        {"below the best is not saved", "song.ogg\n700\n", "song.ogg", 600, "song.ogg\n700\n"},
        {"beating the best appends", "song.ogg\n700\n", "song.ogg", 701, "song.ogg\n700\nsong.ogg\n701\n"},
        {"appended after other songs", "a.ogg\n500\n", "song.ogg", 10, "a.ogg\n500\nsong.ogg\n10\n"},
        {"beats the last record, not the largest", "song.ogg\n500\nsong.ogg\n300\n", "song.ogg", 400,
         "song.ogg\n500\nsong.ogg\n300\nsong.ogg\n400\n"},
        {"a case-different key is another song", "SONG.OGG\n900\n", "song.ogg", 5, "SONG.OGG\n900\nsong.ogg\n5\n"},
        {"a file without a final newline gets its line ended first", "a.ogg\n5", "song.ogg", 8,
         "a.ogg\n5\nsong.ogg\n8\n"},
        {"a CR LF file's best is kept", "song.ogg\r\n700\r\n", "song.ogg", 600, "song.ogg\r\n700\r\n"},
        {"a CR LF file's best beaten appends", "song.ogg\r\n700\r\n", "song.ogg", 701,
         "song.ogg\r\n700\r\nsong.ogg\n701\n"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("data/highscores");
        if (c.file) write_file(*c.file);
        run(c.path, c.final_score);
        EXPECT_EQ(read_file(), c.after);
        EXPECT_TRUE(high_score_saved);
    }
}

TEST_F(HighScoreFile, SavedRecordReadsBackInTheNextRun)
{
    run("tracks/tune.flac", 1234);
    run("tracks/tune.flac", 1000);
    EXPECT_EQ(stored_best("tracks/tune.flac"), 1234);
    EXPECT_EQ(read_file(), "tracks/tune.flac\n1234\n");
}

TEST_F(HighScoreFile, ARecordAppendedAfterAnUnendedLineReadsBack)
{
    write_file("a.ogg\n5");
    run("song.ogg", 8);
    EXPECT_EQ(stored_best("song.ogg"), 8);
    EXPECT_EQ(stored_best("a.ogg"), 5);
}

// Whatever damage lies before it, the game's own record is read back by the next run, which then
// appends nothing when it does not beat it (it used to append on every run, each record lost).
TEST_F(HighScoreFile, ARecordAppendedAfterDamageReadsBack)
{
    const std::string damaged[] = {
        "x.ogg\nlots\n",                   // a damaged score line
        "a.ogg\n5\n/home/pl",              // a record cut in its path, not ended
        "a.ogg\n5\n/home/player/s.ogg\n",  // … or cut after it
        "a.ogg\n5\n77\n",                  // a stray number
        "a.ogg\n5\n12 words",              // a stray number with words, not ended
        "a.ogg\r\nlots\r\n",               // CR LF
        "\0\0\0\0\0\0\0\0"s,               // a tail of zeros, as a crash can leave
    };
    for (const std::string& before : damaged)
        for (const char* path : {"song.ogg", "/music/my songs/a b.ogg", "01 Intro.mp3", "-5 dB.ogg"}) {
            SCOPED_TRACE(::testing::PrintToString(before) + " then " + path);
            write_file(before);
            run(path, 500);
            EXPECT_EQ(stored_best(path), 500);
            const std::optional<std::string> saved = read_file();
            run(path, 400);
            EXPECT_EQ(read_file(), saved) << "a lower score appended again";
        }
}

TEST_F(HighScoreFile, SavesAtMostOncePerRun)
{
    load_high_score("song.ogg");
    score = 100;
    save_high_score("song.ogg");
    score = 200;
    save_high_score("song.ogg");
    save_high_score("song.ogg");
    EXPECT_EQ(read_file(), "song.ogg\n100\n");
    EXPECT_EQ(high_score, 0) << "the display keeps the value read at start-up";
}

TEST_F(HighScoreFile, AGuardSetWithoutWritingStillBlocksLaterSaves)
{
    score = 0;
    save_high_score("song.ogg");
    score = 50;
    save_high_score("song.ogg");
    EXPECT_EQ(read_file(), std::nullopt);
}

TEST_F(HighScoreFile, AFileThatCannotBeOpenedIsReportedAndTheRunGoesOn)
{
    // Permissions do not stop root, a directory in the file's place does.
    fs::create_directory("data/highscores");
    load_high_score("song.ogg");
    EXPECT_EQ(high_score, 0);
    score = 300;
    ::testing::internal::CaptureStderr();
    save_high_score("song.ogg");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("./data/highscores"), std::string::npos) << err;
    EXPECT_TRUE(high_score_saved);
    EXPECT_TRUE(fs::is_directory("data/highscores"));
    EXPECT_TRUE(fs::is_empty("data/highscores"));
}

TEST_F(HighScoreFile, APathWithALineBreakIsNeverSaved)
{
    // Each would plant a score for a path that was never played: "evil" by splitting its record,
    // "song.ogg" because a CR before the newline reads back as part of the line end.
    const struct {
        const char* path;
        const char* planted_for;
    } cases[] = {{"evil\n999999\nname.ogg", "evil"}, {"song.ogg\r", "song.ogg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string before = "a.ogg\n500\nsong.ogg\n50\n";
        write_file(before);
        high_score = 0;
        high_score_saved = false;
        load_high_score(c.path);
        EXPECT_EQ(high_score, 0);
        score = 999999;
        ::testing::internal::CaptureStderr();
        save_high_score(c.path);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("line break"), std::string::npos) << err;
        EXPECT_EQ(read_file(), before);
        EXPECT_TRUE(high_score_saved);

        EXPECT_NE(stored_best(c.planted_for), 999999);
    }
}

// Saves in a child process whose files may grow by at most `room` bytes, as `ulimit -f` sets it:
// the limit is all the child sets up, so a write past it raises SIGXFSZ with the action the game
// would find, which ends the process. The save must come through alive and leave the signal's
// action as it found it.
void save_with_room(const std::string& path, int final_score, std::uintmax_t room)
{
    const std::uintmax_t size = fs::exists("data/highscores") ? fs::file_size("data/highscores") : 0;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{static_cast<rlim_t>(size + room), static_cast<rlim_t>(size + room)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        high_score = 0;
        high_score_saved = false;
        load_high_score(path);
        score = final_score;
        struct sigaction before {
        }, after{};
        ::sigaction(SIGXFSZ, nullptr, &before);
        const int saved = ::dup(2), quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 2);  // the message about the failed save is not this test's business
        save_high_score(path);
        ::dup2(saved, 2);
        ::sigaction(SIGXFSZ, nullptr, &after);
        if (after.sa_handler != before.sa_handler) ::_exit(3);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the saving child was killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status)) << "the saving child did not end";
    ASSERT_NE(WEXITSTATUS(status), 3) << "the file-size signal kept another action after the save";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the saving child failed";
}

TEST_F(HighScoreFile, AFailedAppendLeavesTheFileAsItWas)
{
    const std::string before = "a.ogg\n500\nsong.ogg\n300";  // unended, so the record starts with a newline
    const std::string record = "\nsong.ogg\n900\n";
    for (const std::uintmax_t room : {std::uintmax_t{0}, std::uintmax_t{1}, std::uintmax_t{6}, record.size() - 1}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        write_file(before);
        save_with_room("song.ogg", 900, room);
        EXPECT_EQ(read_file(), before);

        // With room again, the next run's record is read back, and so are the older ones.
        run("song.ogg", 1000);
        EXPECT_EQ(stored_best("song.ogg"), 1000);
        EXPECT_EQ(stored_best("a.ogg"), 500);
    }
    // No file at all before: none after.
    fs::remove("data/highscores");
    save_with_room("song.ogg", 900, 4);
    EXPECT_FALSE(fs::exists("data/highscores"));
    save_with_room("song.ogg", 900, 100);
    EXPECT_EQ(read_file(), "song.ogg\n900\n") << "the limit itself lets a record through";
}

TEST_F(HighScoreFile, ASuccessfulSaveIsQuiet)
{
    score = 10;
    ::testing::internal::CaptureStderr();
    save_high_score("song.ogg");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
