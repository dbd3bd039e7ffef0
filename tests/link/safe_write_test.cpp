// The safe write against tq940-sim: what the backup holds, that a failed
// backup writes nothing, that the read-back catches a radio storing a block
// wrongly, the approval gate, and writes to several radios at once.
#include "link/safe_write.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "codeplug/backups.h"
#include "link/fleet.h"
#include "link/transfer.h"
#include "link/transfer_worker.h"
#include "link_fixture.h"

namespace tq940 {
namespace {

using namespace std::chrono_literals;
using testing::LinkTest;
using testing::Pattern;

// Every test starts with COM1's memory holding Pattern(3), the image to write as Pattern(90), and
// backups going to a "backups" folder in the test folder.
class SafeWriteTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    radio_ = Pattern(3);
    WriteMemory(1, radio_);
    plan_.backupFolder = dir_ + "/backups";
  }
  // Each call opens a new port and resets the shared state, then checks that the status the write
  // published matches the one it returned.
  TransferStatus Run(const WriteGate& gate = {}) {
    SerialPort port(settings_);
    state_.Reset();
    const TransferStatus status = RunSafeWrite(port, settings_, image_, plan_, gate, state_);
    EXPECT_EQ(state_.status, status);
    EXPECT_FALSE(port.IsOpen()) << "the port is closed on return";
    return status;
  }
  // Blocks the simulator was asked to write.
  int WrittenBlocks(int com) const {
    int n = 0;
    // Each log line that starts with 'W' counts as one block the simulator was asked to write.
    for (const std::string& line : ReadLog(com)) n += line[0] == 'W';
    return n;
  }
  std::vector<std::string> Backups() const { return BackupFiles(plan_.backupFolder); }
  // The image part of a .pgm file.
  static Image ImageOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Skips the header of kHeaderSize bytes; the image follows it.
    in.seekg(kHeaderSize);
    Image image{};
    in.read(reinterpret_cast<char*>(image.data()), image.size());
    EXPECT_EQ(in.gcount(), kImageSize) << path;
    return image;
  }
  // What the radio should hold after writing `sent` over `before`.
  static Image Written(const Image& sent, const Image& before) {
    Image after = before;
    // Only bytes before layout::kWriteEnd are sent; the rest of the radio keeps what it held
    // before.
    std::copy(sent.begin(), sent.begin() + layout::kWriteEnd, after.begin());
    return after;
  }

  Image radio_;
  Image image_ = Pattern(90);
  SafeWritePlan plan_;
  TransferState state_;
};

TEST_F(SafeWriteTest, BackupHoldsTheFormerMemoryThenTheWriteAndTheCheckFollow) {
  StartSim(1);
  plan_.verify = true;
  Image seen{};
  // The gate receives the memory read during the backup. It runs in the Approval phase, before any
  // block has been written.
  ASSERT_EQ(Run([&](const Image& radio) {
              seen = radio;
              EXPECT_EQ(state_.phase, WritePhase::Approval);
              EXPECT_EQ(WrittenBlocks(1), 0) << "nothing written before the gate";
              return true;
            }),
            TransferStatus::StatusWriteDone);
  ASSERT_EQ(Backups().size(), 1u);
  const std::string backup = plan_.backupFolder + "/" + Backups()[0];
  EXPECT_EQ(state_.BackupFile(), backup);
  EXPECT_NE(backup.find("-COM1.pgm"), std::string::npos) << backup;
  EXPECT_EQ(ImageOfFile(backup), radio_) << "the backup is the radio's former memory";
  EXPECT_EQ(seen, radio_);
  EXPECT_EQ(state_.RadioMemory(), radio_);
  EXPECT_EQ(ReadMemory(1), Written(image_, radio_));
  EXPECT_EQ(state_.phase, WritePhase::Verify);
  EXPECT_EQ(state_.overall, 100);
  EXPECT_EQ(state_.differingBlock, -1);
  EXPECT_TRUE(SafeWriteResult(state_, settings_).ok);

  // Each phase wakes the radio up afresh.
  int wakeUps = 0;
  // The backup read, the write and the verify each open their own connection, so PROGRAM appears
  // three times.
  for (const std::string& line : ReadLog(1)) wakeUps += line == "PROGRAM";
  EXPECT_EQ(wakeUps, 3);
}

TEST_F(SafeWriteTest, ANamedBackupFileAndNoBackup) {
  StartSim(1);
  plan_.backupFile = dir_ + "/before.pgm";
  ASSERT_EQ(Run(), TransferStatus::StatusWriteDone);
  EXPECT_EQ(ImageOfFile(plan_.backupFile), radio_);
  EXPECT_EQ(state_.BackupFile(), plan_.backupFile);
  EXPECT_TRUE(Backups().empty()) << "a named file instead of the folder";

  // Back to the defaults, with the backup then turned off for the second run.
  plan_ = SafeWritePlan{};
  plan_.backup = false;
  image_ = Pattern(44);
  bool asked = false;
  // The assignment also returns true, so a gate that was called would approve; the test expects it
  // never to be called.
  ASSERT_EQ(Run([&](const Image&) { return asked = true; }), TransferStatus::StatusWriteDone);
  EXPECT_FALSE(asked) << "no gate without a backup";
  EXPECT_EQ(state_.BackupFile(), "");
  EXPECT_EQ(ReadMemory(1), Written(image_, radio_));
}

TEST_F(SafeWriteTest, AFailedBackupWritesNothingAndKeepsNoFile) {
  struct Row {
    const char* name;
    std::vector<std::string> sim;
    std::string folder;  // relative to the test folder
    TransferStatus status;
    const char* key;
  } rows[] = {
      {"a block short three times", {"--short", "9"}, "backups", TransferStatus::StatusReadFailed,
       "IDS_ERROR_BACKUPREAD"},
      {"a block answered for another address", {"--wrong-address", "200"}, "backups",
       TransferStatus::StatusReadFailed, "IDS_ERROR_BACKUPREAD"},
      {"the line hangs up", {"--hangup-after", "100"}, "backups", TransferStatus::StatusReadFailed,
       "IDS_ERROR_BACKUPREAD"},
      {"incomplete identification", {"--id-bytes", "5"}, "backups", TransferStatus::StatusTypeError,
       "IDS_ERROR_TYPE"},
      {"silent radio", {"--silent"}, "backups", TransferStatus::StatusPortError, "IDS_ERROR_PORTCONN"},
      {"the folder cannot be made", {}, "file/backups", TransferStatus::StatusBackupFailed, "IDS_ERROR_FILESAVE"},
  };
  // A plain file called "file" stops "file/backups" from being created as a folder, which is what
  // the last row needs.
  std::ofstream(dir_ + "/file") << "a file where a folder should be";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row restores the memory and removes the log, so WrittenBlocks and ReadMemory see only
    // this row's run.
    WriteMemory(1, radio_);
    std::filesystem::remove(LogPath(1));
    StartSim(1, row.sim);
    plan_.backupFolder = dir_ + "/" + row.folder;
    EXPECT_EQ(Run(), row.status);
    EXPECT_EQ(WrittenBlocks(1), 0);
    EXPECT_EQ(ReadMemory(1), radio_);
    EXPECT_TRUE(Backups().empty());
    const Status result = SafeWriteResult(state_, settings_);
    EXPECT_EQ(result.messageKey, row.key);
    // Only a failed backup folder puts the folder's path in the detail.
    if (row.status == TransferStatus::StatusBackupFailed) {
      EXPECT_EQ(result.detail, plan_.backupFolder);
    }
  }
}

TEST_F(SafeWriteTest, ReadBackCatchesABlockStoredWrongly) {
  // The verify must report block 13 as the one that differs. The detail reads "13 (0x0D0)" because
  // 13 × 16 = 0xD0.
  StartSim(1, {"--corrupt-write", "13,200"});
  plan_.backup = false;
  plan_.verify = true;
  ASSERT_EQ(Run(), TransferStatus::StatusVerifyFailed);
  EXPECT_EQ(state_.differingBlock, 13);
  EXPECT_EQ(state_.phase, WritePhase::Verify);
  const Status result = SafeWriteResult(state_, settings_);
  EXPECT_EQ(result.messageKey, "IDS_ERROR_VERIFY");
  EXPECT_EQ(result.detail, "13 (0x0D0)");

  // A block the radio will not send back is not taken as verified.
  StartSim(1, {"--wrong-address", "7"});
  ASSERT_EQ(Run(), TransferStatus::StatusVerifyFailed);
  EXPECT_EQ(state_.differingBlock, 7);
  // Beyond 0x0FDF nothing was written, so nothing is compared.
  StartSim(1, {"--wrong-address", "254"});
  EXPECT_EQ(Run(), TransferStatus::StatusWriteDone);
}

TEST_F(SafeWriteTest, TheGateCanStopTheWrite) {
  StartSim(1);
  // A refusing gate stops the run after the backup, before any write; the completed backup file is
  // kept.
  ASSERT_EQ(Run([](const Image&) { return false; }), TransferStatus::StatusNotApproved);
  EXPECT_EQ(WrittenBlocks(1), 0);
  EXPECT_EQ(ReadMemory(1), radio_);
  EXPECT_EQ(Backups().size(), 1u) << "the backup read completed, so it is kept";
  EXPECT_FALSE(SafeWriteResult(state_, settings_).ok);
}

TEST_F(SafeWriteTest, TheWindowApprovesOrCancelsAfterLookingAtTheRadio) {
  StartSim(1);
  for (bool approve : {false, true}) {
    SCOPED_TRACE(approve ? "approved" : "cancelled");
    RadioLink link(settings_);
    auto state = std::make_shared<TransferState>();
    auto worker = link.StartSafeWrite(std::make_shared<Image>(image_), plan_, true, state);
    ASSERT_TRUE(worker);
    // Polls every 5 ms, up to 15 s, until the worker reaches the gate.
    for (int i = 0; i < 3000 && state->phase != WritePhase::Approval; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(state->phase, WritePhase::Approval);
    EXPECT_EQ(state->RadioMemory(), radio_);
    // After 150 ms the worker must still be waiting at Approval with nothing written, so it waits
    // for Approve or Cancel.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(state->phase, WritePhase::Approval) << "it waits for the owner";
    EXPECT_EQ(WrittenBlocks(1), 0);
    if (approve) {
      worker->Approve();
    } else {
      worker->Cancel();
    }
    ASSERT_TRUE(worker->Wait(30s));
    // A cancelled run leaves the memory as it was; an approved one writes the image over it.
    EXPECT_EQ(ReadMemory(1), approve ? Written(image_, radio_) : radio_);
    EXPECT_EQ(state->status == TransferStatus::StatusWriteDone, approve);
  }
}

TEST_F(SafeWriteTest, PhasesShareOneProgressFigure) {
  StartSim(1);
  plan_.verify = true;
  // 256 blocks for the backup, 254 for the write and 256 for the verify: 766 in all, which
  // `overall` turns into a single percentage.
  EXPECT_EQ(SafeWriteBlocks(plan_), 256 + 254 + 256);
  std::vector<std::pair<WritePhase, int>> seen;
  std::atomic<bool> done{false};
  // Samples the phase and figure every 2 ms; `seen` is read only after join.
  std::thread poll([&] {
    while (!done) {
      seen.emplace_back(state_.phase.load(), state_.overall.load());
      std::this_thread::sleep_for(2ms);
    }
  });
  Run([](const Image&) { return true; });
  done = true;
  poll.join();
  // Never backwards, and each phase starts where the one before ended.
  for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_GE(seen[i].second, seen[i - 1].second) << i;
  for (const auto& [phase, overall] : seen) {
    if (phase == WritePhase::Write) {
      // 256 × 100 / 766 is 33 in integer arithmetic, where the backup's share ends: the write
      // never shows less and the backup never more.
      EXPECT_GE(overall, 256 * 100 / 766);
    } else if (phase == WritePhase::Backup) {
      EXPECT_LE(overall, 256 * 100 / 766);
    }
  }
  EXPECT_EQ(PhaseTextKey(WritePhase::Backup), "IDS_PROMPT_BACKUP");
  EXPECT_EQ(PhaseTextKey(WritePhase::Write), "IDS_PROMPT_WRITE");
  EXPECT_EQ(PhaseTextKey(WritePhase::Verify), "IDS_PROMPT_VERIFY");
  // The approval phase has no text key.
  EXPECT_EQ(PhaseTextKey(WritePhase::Approval), "");
}

class FleetTest : public SafeWriteTest {};

TEST_F(FleetTest, ThreeRadiosOneSilent) {
  for (int com : {1, 2}) {
    WriteMemory(com, Pattern(com));
    StartSim(com);
  }
  StartSim(3, {"--silent"});
  plan_.verify = true;
  // Ports 1, 2 and 3 are written at once with no gate; COM3's silent radio ends with a port error.
  auto fleet = FleetWrite::Start(settings_, {1, 2, 3}, image_, plan_, {}, false);
  ASSERT_TRUE(fleet->Wait(120s));
  ASSERT_EQ(fleet->radios().size(), 3u);
  for (const auto& radio : fleet->radios()) {
    SCOPED_TRACE(radio->port);
    EXPECT_TRUE(radio->Ended());
    EXPECT_FALSE(radio->Skipped());
    EXPECT_EQ(radio->device, LinkPath(radio->port));
    EXPECT_GT(radio->Seconds(), 0.0);
  }
  EXPECT_EQ(fleet->radios()[0]->state->status, TransferStatus::StatusWriteDone);
  EXPECT_EQ(fleet->radios()[1]->state->status, TransferStatus::StatusWriteDone);
  EXPECT_EQ(fleet->radios()[2]->state->status, TransferStatus::StatusPortError);
  EXPECT_EQ(ReadMemory(1), Written(image_, Pattern(1)));
  EXPECT_EQ(ReadMemory(2), Written(image_, Pattern(2)));
  // One backup for each radio that answered, named after its port.
  EXPECT_EQ(ImageOfFile(fleet->radios()[0]->state->BackupFile()), Pattern(1));
  EXPECT_EQ(ImageOfFile(fleet->radios()[1]->state->BackupFile()), Pattern(2));
  EXPECT_NE(fleet->radios()[1]->state->BackupFile().find("-COM2.pgm"), std::string::npos);
  EXPECT_EQ(Backups().size(), 2u);
  // No thread strayed onto another port: the silent radio heard the ten
  // wake-ups of its own thread only, the others three connections each.
  for (int com : {1, 2, 3}) {
    int wakeUps = 0;
    for (const std::string& line : ReadLog(com)) wakeUps += line == "PROGRAM";
    // COM3 hears the ten wake-ups of its own failed connect; COM1 and COM2 hear one PROGRAM each
    // for the backup, the write and the verify.
    EXPECT_EQ(wakeUps, com == 3 ? 10 : 3) << "COM" << com;
  }
}

TEST_F(FleetTest, ProbingSkipsPortsWithoutARadio) {
  StartSim(1);
  StartSim(2, {"--silent"});
  std::vector<int> asked;
  std::mutex mutex;
  // The gate can be called from several radios' threads, so it locks before recording the port.
  auto fleet = FleetWrite::Start(settings_, {1, 2, 5}, image_, plan_,
                                 [&](int port, const Image& radio) {
                                   std::lock_guard<std::mutex> lock(mutex);
                                   asked.push_back(port);
                                   EXPECT_EQ(radio, radio_);
                                   return true;
                                 },
                                 true);
  ASSERT_TRUE(fleet->Wait(60s));
  EXPECT_FALSE(fleet->radios()[0]->Skipped());
  EXPECT_EQ(fleet->radios()[0]->state->status, TransferStatus::StatusWriteDone);
  EXPECT_TRUE(fleet->radios()[1]->Skipped()) << "silent";
  // No simulator was started for COM5, so its mapped link file does not exist.
  EXPECT_TRUE(fleet->radios()[2]->Skipped()) << "no device";
  EXPECT_EQ(fleet->radios()[1]->state->status, TransferStatus::StatusIdle);
  EXPECT_EQ(asked, std::vector<int>{1});
  EXPECT_EQ(WrittenBlocks(2), 0);
}

TEST_F(FleetTest, CancelAllStopsEveryRadio) {
  // At 9600 baud the radios are slow enough for a cancel to land during the backup.
  for (int com : {1, 2}) StartSim(com, {"--baud", "9600"});
  auto fleet = FleetWrite::Start(settings_, {1, 2}, image_, plan_, {}, false);
  // Waits up to 30 s for COM2 to reach 3 percent, below the backup's share of 33, then cancels
  // both radios.
  for (int i = 0; i < 6000 && fleet->radios()[1]->state->overall < 3; ++i) std::this_thread::sleep_for(5ms);
  ASSERT_GE(fleet->radios()[1]->state->overall, 3) << "the radios never started";
  fleet->CancelAll();
  ASSERT_TRUE(fleet->Wait(30s));
  for (const auto& radio : fleet->radios()) {
    EXPECT_NE(radio->state->status, TransferStatus::StatusWriteDone);
    EXPECT_EQ(WrittenBlocks(radio->port), 0) << "cancelled during the backup";
  }
}

}  // namespace
}  // namespace tq940
