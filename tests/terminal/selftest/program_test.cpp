// The k7m24-sim program: the path on its first line, the terminal behind it, its end.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/terminal/selftest/slave_client.h"

extern char** environ;

namespace testterminal::selftest {
namespace {

const std::string kProgram = std::string(K7_PROGRAM_DIR) + "/k7m24-sim";

class Program {
  public:
    explicit Program(std::vector<std::string> args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The child must not keep a copy of our pipe ends: with in[1] still open in the child
        // itself, CloseStdin() would never give it an end of file.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), kProgram);
        std::vector<char*> argv;
        // argv points into the strings of args, so the program's name has to be inserted before
        // this loop; a later insert could move them.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, kProgram.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // Our copies of the child's ends go as well. With out[1] still open here, ReadLine() would
        // not see the end of the output and would wait out its bound.
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~Program() {
        CloseStdin();
        // Ended(0ms) looks once and also reaps a child that is already gone. A pid of -1 must not
        // reach kill(), which would then signal every process it may.
        if (pid_ > 0 && !Ended(0ms)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) close(stdout_);
    }

    // Output up to and including the first line end (or all of it when the program ends).
    std::string ReadLine() {
        std::string line;
        // Reading byte by byte leaves whatever follows the line end in the pipe for the next call.
        // The bound applies to each byte, not to the line; when it runs out, the part read so far
        // is returned.
        char c;
        pollfd p{stdout_, POLLIN, 0};
        while (poll(&p, 1, static_cast<int>(kBound.count())) > 0 && read(stdout_, &c, 1) == 1) {
            line += c;
            if (c == '\n') break;
        }
        return line;
    }
    // Stops at an empty result, which means the end of the output or 10 s of silence. A blank line
    // comes back as "\n" and does not stop it.
    std::string ReadAll() {
        std::string all, line;
        while (!(line = ReadLine()).empty()) all += line;
        return all;
    }
    void CloseStdin() {
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
    }
    bool Ended(milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                pid_ = -1;
                return true;
            }
            if (pid_ < 0) return true;
            usleep(2000);  // polling the child's end; no thread of ours is waited for
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Ask only after Ended() has returned true: status_ starts at 0, which reads as an exit with
    // code 0. A child ended by a signal gives -1.
    int ExitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

  private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    int status_ = 0;
};

TEST(Program, ServesThePathOnItsFirstLineUntilStdinCloses) {
    Program program({"--no-boot"});
    std::string path = program.ReadLine();
    ASSERT_TRUE(path.starts_with("/dev/")) << path;
    // Drops the line end that ReadLine() keeps, which is not part of the path.
    path.pop_back();
    SlaveClient client(path);
    ASSERT_TRUE(client.Ok()) << path;
    ASSERT_TRUE(client.Write("+++"));
    EXPECT_EQ(client.ReadUntil("!\r\n"), "\r\nenter setting!\r\n");
    EXPECT_EQ(program.ReadLine(), "< +++\n");
    program.CloseStdin();
    ASSERT_TRUE(program.Ended(kBound));
    EXPECT_EQ(program.ExitCode(), 0);
}

TEST(Program, HelpTellsHowToMapAPortInConfigIni) {
    Program program({"--help"});
    const std::string help = program.ReadAll();
    EXPECT_NE(help.find("[Ports]"), std::string::npos);
    EXPECT_NE(help.find("COM200=/dev/pts/"), std::string::npos);
    ASSERT_TRUE(program.Ended(kBound));
    EXPECT_EQ(program.ExitCode(), 0);
}

TEST(Program, RefusesAMalformedOption) {
    for (const char* bad : {"--baud=fast", "--split=,5", "--frobnicate"}) {
        // The program's stdin stays open while Ended() waits, so the exit comes from the bad
        // option and not from a closed stdin.
        Program program({bad});
        ASSERT_TRUE(program.Ended(kBound)) << bad;
        EXPECT_EQ(program.ExitCode(), 2) << bad;
    }
}

}  // namespace
}  // namespace testterminal::selftest
