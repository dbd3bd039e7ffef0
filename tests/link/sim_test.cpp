// What the simulator itself promises its users.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "codeplug/document.h"
#include "link/connect.h"
#include "link_fixture.h"

namespace tq940 {
namespace {

using testing::LinkTest;

// LinkTest unchanged; the subclass only names the suite.
class SimTest : public LinkTest {};

TEST_F(SimTest, NewMemoryFileStartsAsTheDefaultImage) {
  // No WriteMemory comes before StartSim here, so the memory file is created by the simulator
  // itself.
  StartSim(1);
  EXPECT_EQ(ReadMemory(1), DefaultImage());
}

TEST_F(SimTest, LineStaysUpWhileTheProgramReopensThePort) {
  StartSim(1);
  SerialPort port(settings_);
  // The same SerialPort object connects and closes three times; each round must connect again, so
  // the simulator's end stays usable across reopenings.
  for (int round = 0; round < 3; ++round) {
    TransferState state;
    ASSERT_EQ(ConnectToRadio(port, settings_, state), ConnectResult::Connected) << round;
    port.Close();
  }
}

TEST_F(SimTest, BadOptionsAreRefused) {
  // No arguments, a zero baud rate, a non-numeric --short and an unknown option must each end with
  // exit status 2.
  for (const char* args : {"", "--link x --baud 0", "--link x --short a", "--link x --bogus 1"}) {
    const std::string command = std::string(TQ940_APP_DIR "/tq940-sim ") + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // WIFEXITED rules out a simulator killed by a signal, which would make WEXITSTATUS
    // meaningless.
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
  }
}

}  // namespace
}  // namespace tq940
