// The high-score file: reading the stored best of a song and appending a new one, every case in a
// scratch working directory of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "player/high_score.h"
#include "player/score.h"

namespace fs = std::filesystem;

namespace {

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

    static void write_file(const std::string& text)
    {
        std::ofstream out("data/highscores", std::ios::binary);
        out << text;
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

struct ReadCase {
    const char* what;
    std::optional<std::string> file;  // nullopt: no file
    const char* path;
    int expected;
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
        {"a damaged score line stops the read", "song.ogg\n100\nx.ogg\nlots\nsong.ogg\n900\n", "song.ogg", 100},
        {"a key without a score line", "song.ogg\n100\nsong.ogg", "song.ogg", 100},
        {"blank lines before the number are skipped", "song.ogg\n\n  42\n", "song.ogg", 42},
        {"negative score", "song.ogg\n-20\n", "song.ogg", -20},
        {"letter case matters", "Song.ogg\n900\n", "song.ogg", 0},
        {"relative and absolute paths differ", "/music/song.ogg\n900\n", "song.ogg", 0},
        {"relative and absolute paths differ, other way", "song.ogg\n900\n", "/music/song.ogg", 0},
        {"a path with spaces", "my songs/a b.ogg\n77\n", "my songs/a b.ogg", 77},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("data/highscores");
        if (c.file) write_file(*c.file);
        high_score = 0;
        load_high_score(c.path);
        EXPECT_EQ(high_score, c.expected);
    }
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
    high_score = 0;
    load_high_score("tracks/tune.flac");
    EXPECT_EQ(high_score, 1234);
    EXPECT_EQ(read_file(), "tracks/tune.flac\n1234\n");
}

TEST_F(HighScoreFile, ARecordAppendedAfterAnUnendedLineReadsBack)
{
    write_file("a.ogg\n5");
    run("song.ogg", 8);
    high_score = 0;
    load_high_score("song.ogg");
    EXPECT_EQ(high_score, 8);
    high_score = 0;
    load_high_score("a.ogg");
    EXPECT_EQ(high_score, 5);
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

TEST_F(HighScoreFile, APathWithANewlineIsNeverSaved)
{
    const std::string before = "a.ogg\n500\n";
    write_file(before);
    const std::string path = "evil\n999999\nname.ogg";
    load_high_score(path);
    EXPECT_EQ(high_score, 0);
    score = 100;
    ::testing::internal::CaptureStderr();
    save_high_score(path);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(read_file(), before);
    EXPECT_TRUE(high_score_saved);

    // Without the mend, its record would have planted a score for "evil" and split the file.
    high_score = 0;
    load_high_score("evil");
    EXPECT_EQ(high_score, 0);
}

TEST_F(HighScoreFile, ASuccessfulSaveIsQuiet)
{
    score = 10;
    ::testing::internal::CaptureStderr();
    save_high_score("song.ogg");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
