// The program's own paths and starting a process without a shell.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/scripted_process_starter.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace platformtest {

using testsupport::TempFolder;
namespace {

using namespace platform;

// These tests run against the real file system and real child processes, apart from the last one.
// They compare the reported program and folder paths with each other and with the build's own
// directory, then start small shell scripts written into a temporary folder to see how a start
// succeeds or fails. The last test swaps the process-wide starter that Processes() returns and
// checks that the swap ends with its scope.
TEST(Processes, ProgramPathsNameTheRunningExecutable) {
    const std::string file = ProgramFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.front(), '/');
    EXPECT_EQ(std::filesystem::path(file).filename(), "platform_tests");
    const std::string folder = ProgramFolder();
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder + "platform_tests", file);
    EXPECT_EQ(folder, std::filesystem::canonical(K7_PROGRAM_DIR).string() + "/");
}

TEST(Processes, CurrentFolderHasNoTrailingSlash) {
    const std::string current = CurrentFolder();
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(std::filesystem::path(current), std::filesystem::current_path());
    if (current != "/") {
        EXPECT_NE(current.back(), '/');
    }
}

TEST(Processes, SpawnsAPathWithBlanksAndShellCharactersWithoutArguments) {
    TempFolder folder;
    const std::string dir = folder.Path("a folder; with 'odd' $(chars)");
    std::filesystem::create_directory(dir);
    const std::string program = dir + "/the program";
    // The script writes how many arguments it got beside itself.
    testsupport::WriteFile(program,
                           "#!/bin/sh\necho $# > \"$0.ran.tmp\" && mv \"$0.ran.tmp\" \"$0.ran\"\n");
    // A freshly written file has no execute permission, and without it the start would be refused,
    // as the plain.txt case below expects.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    SpawnProcessStarter starter;
    ASSERT_TRUE(starter.Start(program));
    const std::string marker = program + ".ran";
    // The script runs on its own, so its result has to be waited for. It renames a finished
    // temporary file to the marker name, so once the marker exists its content is complete.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(marker); }));
    EXPECT_EQ(testsupport::ReadFile(marker), "0\n");
}

TEST(Processes, SpawnReportsAProgramThatCannotStart) {
    TempFolder folder;
    SpawnProcessStarter starter;
    EXPECT_FALSE(starter.Start(folder.Path("missing program")));
    EXPECT_FALSE(starter.Start(""));
    const std::string notExecutable = folder.Path("plain.txt");
    testsupport::WriteFile(notExecutable, "text");
    EXPECT_FALSE(starter.Start(notExecutable));
}

TEST(Processes, AnInstalledStarterTakesOverUntilRemoved) {
    EXPECT_NE(dynamic_cast<SpawnProcessStarter*>(&Processes()), nullptr);
    testsupport::ScriptedProcessStarter scripted;
    // Only one result is queued: the first Start uses up this false, and the second finds the
    // queue empty and gets true.
    scripted.QueueResult(false);
    {
        testsupport::ScopedProcessStarter installed(&scripted);
        EXPECT_FALSE(Processes().Start("/opt/k7/first"));
        EXPECT_TRUE(Processes().Start("/opt/k7/second")) << "true once the results run out";
    }
    EXPECT_EQ(scripted.Paths(), (std::vector<std::string>{"/opt/k7/first", "/opt/k7/second"}));
    EXPECT_NE(dynamic_cast<SpawnProcessStarter*>(&Processes()), nullptr);
}

}  // namespace
}  // namespace platformtest
