// "backup ... --ftp": the archive on a real server, and what comes back from that copy.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/console/console.h"
#include "app/console/console_options.h"
#include "play/ftp_address.h"
#include "play/page_driver.h"
#include "play/round_trip.h"
#include "play/sample_machine.h"
#include "play/scratch_folder.h"

namespace quorvale {
namespace {

namespace fs = std::filesystem;

class FtpBackup : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MakeMachine(source_folder_, source_plan_), "");
    target_plan_.user = "Bernd";
    target_plan_.computer = "LAPTOP";
    ASSERT_EQ(MakeMachine(target_folder_, target_plan_), "");
    std::string problem;
    const std::unique_ptr<RunningMachine> source = RunningMachine::Open(source_folder_, &problem);
    ASSERT_TRUE(source) << problem;
    ASSERT_TRUE(FillSample(source->platform(), source_plan_, {30000, 3}));
    ASSERT_EQ(source->SaveRegistry(), "");
  }

  // Runs the shell's words with these servers at hand; $BACKUP is a backup of all to "--ftp", files
  // without an extension among it. The status, and what was printed in printed_.
  int WithServers(const std::string& servers, const std::string& words) {
    const std::string script = scratch_.path() + "/script";
    const std::string output = scratch_.path() + "/output";
    std::ofstream(script) << "BACKUP=\"" << QUORVALE_CONSOLE << " --machine " << source_folder_
                          << " backup Mail --all --ftp\"\n"
                          << QUORVALE_CONSOLE << " --machine " << source_folder_
                          << " settings set chkNoExtension 1\nmkdir -p "
                          << fs::path(Copy()).parent_path().string() << "\ncopy=" << Copy() << "\n"
                          << words << "\n";
    const std::string command = std::string(QUORVALE_TESTS_FOLDER) +
                                "/support/ftp_servers/with_ftp_servers.py " + servers + " sh " +
                                script + " > " + output + " 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    std::ifstream file(output);
    printed_.assign(std::istreambuf_iterator<char>(file), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // In a folder of its own, under the name that the backup has.
  std::string Copy() const { return scratch_.path() + "/copy/Mail.obk"; }

  const ScratchFolder scratch_;
  const std::string source_folder_ = scratch_.path() + "/source";
  const std::string target_folder_ = scratch_.path() + "/target";
  const MachinePlan source_plan_;
  MachinePlan target_plan_;
  std::string printed_;
};

TEST_F(FtpBackup, LandsOnTheServerAndIsRestoredFromTheCopy) {
  ASSERT_EQ(WithServers("pyftpdlib",
                        "$BACKUP ftp://anna:secret@127.0.0.1:$FTP_PYFTPDLIB_PORT/upload && "
                        "cp $FTP_PYFTPDLIB_ROOT/upload/Mail.obk $copy"),
            0)
      << printed_;
  std::string problem;
  const std::unique_ptr<RunningMachine> source = RunningMachine::Open(source_folder_, &problem);
  const std::unique_ptr<RunningMachine> target = RunningMachine::Open(target_folder_, &problem);
  ASSERT_TRUE(source && target) << problem;
  target->ui().box_handler = [](const ui::MessageBoxRequest& request) {
    return request.buttons == ui::Buttons::kOk ? ui::Answer::kOk : ui::Answer::kYes;
  };
  RestoreWishes job;
  job.file = Copy();
  job.all = true;
  PageDriver driver(*target);
  ASSERT_EQ(driver.Restore(job), Outcome::kDone) << driver.problem();
  ASSERT_EQ(target->EndProgram(), "");
  RoundTrip round_trip(*source, source_plan_, *target, target_plan_);
  const RoundTripVerdict verdict =
      round_trip.Compare({SampleKind::kMail, SampleKind::kOutlook, SampleKind::kBrowser,
                          SampleKind::kDocuments, SampleKind::kDesktop});
  EXPECT_GT(verdict.files, 10);
  EXPECT_TRUE(verdict.AllWell()) << (verdict.differences.empty() ? "" : verdict.differences[0]);
}

TEST_F(FtpBackup, GoesToAServerThatLetsEverybodyInWithoutANameInTheAddress) {
  EXPECT_EQ(WithServers("vsftpd",
                        "$BACKUP ftp://127.0.0.1:$FTP_VSFTPD_PORT/with%20blank && "
                        "cp \"$FTP_VSFTPD_ROOT/with blank/Mail.obk\" $copy"),
            0)
      << printed_;
  EXPECT_TRUE(fs::exists(Copy()));
}

TEST_F(FtpBackup, IsNotStartedWhereTheServerRefuses) {
  const std::string refusal =
      "[information] There was error in FTP connection. Please check the FTP settings and try "
      "connection again\n";
  EXPECT_EQ(WithServers("odd", "$BACKUP ftp://plain:wrong@127.0.0.1:$FTP_ODD_PORT/upload"), 1);
  EXPECT_EQ(printed_, refusal);
  EXPECT_EQ(WithServers("odd", "$BACKUP ftp://sdds:x@127.0.0.1:$FTP_ODD_PORT/nowhere"), 1);
  EXPECT_EQ(printed_, refusal);
  EXPECT_EQ(WithServers("odd", "$BACKUP ftp://plain:x@127.0.0.1:$FTP_CLOSED_PORT/upload"), 1);
  EXPECT_EQ(printed_, refusal);
}

TEST_F(FtpBackup, StaysOnTheHardDiskWhereTheServerHasNoRoom) {
  EXPECT_EQ(WithServers("odd", "$BACKUP ftp://full:x@127.0.0.1:$FTP_ODD_PORT/upload"), 1);
  EXPECT_NE(printed_.find("but the server did not get it."), std::string::npos) << printed_;
  const std::string backups =
      "C:\\Documents and Settings\\Anna\\Application Data\\Tarnwick\\Quorvale\\Backup\\";
  EXPECT_TRUE(fs::exists(MachineHostPath(source_folder_, backups + "Mail.obk")));
}

TEST_F(FtpBackup, NothingHalfStaysOnAServerThatHadNoRoom) {
  EXPECT_EQ(WithServers("odd",
                        "echo earlier > $FTP_ODD_ROOT/upload/Mail.obk\n"
                        "$BACKUP ftp://full:x@127.0.0.1:$FTP_ODD_PORT/upload\n"
                        "status=$?\nls $FTP_ODD_ROOT/upload; cat $FTP_ODD_ROOT/upload/Mail.obk\n"
                        "exit $status"),
            1);
  EXPECT_NE(printed_.find("\nMail.obk\nearlier\n"), std::string::npos) << printed_;
}

TEST(FtpAddress, NamesPersonServerPortAndFolder) {
  const auto address = ReadFtpAddress("ftp://anna:secret@ftp.example.com:2121/backups/mail");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->user, "anna");
  EXPECT_EQ(address->password, "secret");
  EXPECT_EQ(address->host, "ftp.example.com");
  EXPECT_EQ(address->port, "2121");
  EXPECT_EQ(address->folder, "/backups/mail");
}

TEST(FtpAddress, NeedsOnlyTheHost) {
  const auto address = ReadFtpAddress("FTP://ftp.example.com");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->host, "ftp.example.com");
  EXPECT_EQ(address->port, "21");
  EXPECT_EQ(address->user, "");
  EXPECT_EQ(address->folder, "/");
}

TEST(FtpAddress, SignsCanBeWrittenAsNumbers) {
  const auto address = ReadFtpAddress("ftp://anna%40home:p%3Aw%2f%25@[::1]:21/a%20b");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->user, "anna@home");
  EXPECT_EQ(address->password, "p:w/%");
  EXPECT_EQ(address->host, "[::1]");
  EXPECT_EQ(address->folder, "/a b");
  const auto plain = ReadFtpAddress("ftp://anna:p@ss@host");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->password, "p@ss");
}

TEST(FtpAddress, OtherTextsAreRefused) {
  for (const char* text : {"", "host", "http://host/", "ftp://", "ftp://:21/", "ftp://host:x/",
                           "ftp://host:123456/", "ftp://:pw@host/", "ftp://host/%", "ftp://host/%2",
                           "ftp://host/%zz", "ftp://host/a%0d%0ab", "ftp://[::1"}) {
    EXPECT_FALSE(ReadFtpAddress(text)) << text;
  }
}

TEST(FtpAddress, AWrongOneIsWrongUsage) {
  std::string problem;
  EXPECT_FALSE(ReadConsoleOptions({"--machine", "m", "backup", "x", "--ftp", "host"}, &problem));
  EXPECT_EQ(problem, "--ftp is ftp://USER:PASSWORD@HOST:PORT/FOLDER.");
  EXPECT_FALSE(ReadConsoleOptions(
      {"--machine", "m", "backup", "x", "--ftp", "ftp://host", "--disc", "1"}, &problem));
  EXPECT_EQ(problem, "Only one of --disc and --ftp can be given.");
  EXPECT_FALSE(ReadConsoleOptions({"--machine", "m", "quick", "--ftp", "ftp://host"}, &problem));
}

}  // namespace
}  // namespace quorvale
