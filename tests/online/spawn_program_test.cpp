/*
 * Spawns a real shell while the test holds a listening socket, then checks through the shell's
 * output that it got its variables, and through a refused connection that it did not inherit the
 * socket.
 */
#include "support/spawn_program.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_folder.h"

namespace veltrune {
namespace {

TEST(SpawnProgramTest, TheProgramGetsTheVariablesSetOverButNoneOfTheCallersSockets) {
    // Opened as the server's are, without close-on-exec.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    // Port 0 let the system choose; this writes the chosen port back into address for the connect
    // below.
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    const TempFolder folder;
    const std::filesystem::path output = folder.Path() / "output.txt";
    // The exec keeps the process id, so the later kill hits the sleep itself, which holds the
    // program alive during the check.
    const pid_t child = SpawnProgram({"/bin/sh", "-c", "echo \"$SPAWNED_WORD $HOME\"; exec sleep 60"},
                                     {{"SPAWNED_WORD", "over"}, {"HOME", "elsewhere"}}, output);
    const auto read = [&] {
        std::stringstream text;
        text << std::ifstream(output).rdbuf();
        return text.str();
    };
    // A busy machine may start the shell late; the count bounds only a failing wait.
    for (int wait = 0; wait < 3000 && read().empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(read(), "over elsewhere\n");

    // While the program runs, the closed port takes nobody in.
    close(listener);
    const int caller = socket(AF_INET, SOCK_STREAM, 0);
    // A listening socket lives until its last descriptor is closed, so an inherited copy would let
    // this connect succeed even though nobody accepts.
    EXPECT_NE(connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << "the program keeps the caller's listening socket open";
    close(caller);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace veltrune
