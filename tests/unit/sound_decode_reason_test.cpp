// The reason given for a song path that cannot be played: what stands there when it is not a
// regular file (refused before anything opens it, so a named pipe never holds the game up), the
// system's own reason when the path leads nowhere, and "not a sound file" for a file that is there
// and readable but holds no sound, with nothing from either decoder that says otherwise.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/decode_song.h"
#include "platform/platform_error.h"
#include "platform/song_file_check.h"
#include "support/sound_fixtures.h"

namespace {

// What decode_song says of the path, or "" when it decodes.
std::string decode_error(const std::string& path)
{
    try {
        decode_song(path);
    } catch (const PlatformError& e) {
        return e.what();
    }
    return {};
}

// The first block device under /dev, or "" when the machine shows none.
std::string some_block_device()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec))
        if (entry.is_block_file(ec)) return entry.path().string();
    return {};
}

TEST(SoundDecodeReason, WhatIsNotARegularFileIsNamedAndNeverOpened)
{
    SoundTempDir dir;
    // Nothing ever writes to the pipe: a game that opened it would wait here until the test's time
    // limit.
    const std::string pipe = dir.file("pipe.wav");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    const std::string socket_path = dir.file("socket.wav");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    const std::string link_to_pipe = dir.file("link.mp3");
    std::filesystem::create_symlink(pipe, link_to_pipe);

    std::vector<std::pair<std::string, std::string>> cases = {
        {pipe, "it is a named pipe (FIFO), not a regular file"},
        {link_to_pipe, "it is a named pipe (FIFO), not a regular file"},
        {socket_path, "it is a socket, not a regular file"},
        {"/dev/zero", "it is a character device, not a regular file"},
        {"/dev/null", "it is a character device, not a regular file"},
        {dir.path(), "it is a directory"},
    };
    const std::string block = some_block_device();
    if (!block.empty())
        cases.push_back({block, "it is a block device, not a regular file"});
    else
        std::cout << "no block device under /dev here: that case is not checked\n";
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(decode_error(path), "cannot read song '" + path + "': " + why);
        EXPECT_EQ(probe_song_length_ms(path), -1);
    }
    ::close(listener);
}

TEST(SoundDecodeReason, APathTheSystemWillNotFollowGetsTheSystemsReason)
{
    SoundTempDir dir;
    const std::string loop = dir.file("loop.wav");
    std::filesystem::create_symlink("loop.wav", loop);
    const std::string regular = dir.file("song.wav");
    std::ofstream(regular) << "a file where a folder should be";
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {loop, "cannot reach it (Too many levels of symbolic links)"},
        {dir.file(std::string(300, 'n') + ".wav"), "cannot reach it (File name too long)"},
        {dir.path() + std::string(2100, '/') + "x/" + std::string(2100, '/') + "y.wav",
         "cannot reach it (File name too long)"},
        {regular + "/inside.wav", "cannot reach it (Not a directory)"},
        {dir.file("missing.wav"), "no such file"},
        {dir.file("nowhere/missing.wav"), "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 120));
        EXPECT_EQ(decode_error(c.path), "cannot read song '" + c.path + "': " + c.why);
        EXPECT_EQ(probe_song_length_ms(c.path), -1);
    }
}

// The words for each error number stat can give, whoever runs the test.
TEST(SoundDecodeReason, EachErrorOfStatHasItsWords)
{
    const std::pair<int, const char*> cases[] = {
        {ENOENT, "no such file"},
        {EACCES, "a folder on its path may not be searched (Permission denied)"},
        {ELOOP, "cannot reach it (Too many levels of symbolic links)"},
        {ENAMETOOLONG, "cannot reach it (File name too long)"},
        {ENOTDIR, "cannot reach it (Not a directory)"},
        {EIO, "cannot reach it (Input/output error)"},
    };
    for (const auto& [error, words] : cases) EXPECT_EQ(unreachable_reason(error), words) << error;
}

// A folder without search permission and a file without read permission, as a player meets them:
// root passes both, so under root the checks run in a child that has become the user nobody.
TEST(SoundDecodeReason, AClosedFolderAndAnUnreadableFileAreSaidToBeSo)
{
    SoundTempDir dir;
    const std::string closed = dir.file("closed");
    std::filesystem::create_directory(closed);
    const std::string inside = closed + "/song.wav";
    std::ofstream(inside) << "RIFF";
    const std::string unreadable = dir.file("locked.wav");
    std::ofstream(unreadable) << "RIFF";
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // the way in stays open to anyone

    int answers[2];
    ASSERT_EQ(::pipe(answers), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(answers[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            std::_Exit(77);
        const std::string said = song_file_problem(inside) + "\n" + song_file_problem(unreadable);
        const bool written = ::write(answers[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        std::_Exit(written ? 0 : 1);
    }
    ::close(answers[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(answers[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(answers[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(closed.c_str(), 0700);  // so that the scratch folder can be removed
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become the user nobody to meet the permissions";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(said,
              "a folder on its path may not be searched (Permission denied)\n"
              "cannot open it (Permission denied)");
}

TEST(SoundDecodeReason, ATextFileIsNotASoundFileWhateverItsName)
{
    SoundTempDir dir;
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"note.mp3", "seventeen bytes.\n"},  // libsndfile and FFmpeg both read it as MPEG by its name
        {"words.mp3", "This is not a song, only some words.\n"},
        {"words.ogg", "This is not a song, only some words.\n"},
        {"words.wav", "This is not a song, only some words.\n"},
        {"tiny.flac", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        std::ofstream(path, std::ios::binary) << c.text;
        std::string what;
        try {
            decode_song(path);
        } catch (const PlatformError& e) {
            what = e.what();
        }
        EXPECT_EQ(what.rfind("cannot read song '" + path + "': not a sound file (", 0), 0u) << what;
        for (const char* misleading : {"does not exist", "not a regular file", "pipe", "Invalid argument"})
            EXPECT_EQ(what.find(misleading), std::string::npos) << what;
    }
}

}  // namespace
