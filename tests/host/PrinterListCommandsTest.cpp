// `vantorprint printers list|add|remove` as users run them: the names the entry dialog refuses
// and keeps, byte for byte; the rest of the settings left as they were; and several processes
// changing the list at once, none of them losing another's change or seeing a half-written file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/EndToEndSupport.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

std::string Program() { return vantor::test::BinDir() + "/vantorprint"; }
std::string Sample() { return vantor::test::SourceDir() + "/samples/sample.tif"; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct NameStep {
  std::vector<std::string> args;
  int status;
  const char* message;  // in standard error ("" = none)
  std::vector<std::string> listAfter;
};

// One user's session, step by step; each step's list is what `printers list` shows after it.
TEST(PrinterNames, RefusedKeptAndMatchedAsTheEntryDialogDoes) {
  const std::string config = vantor::test::MakeTempDir("printer-names");
  const std::string latin1 = "B\xFCro";  // not UTF-8
  const NameStep steps[] = {
      {{"add", "Lab", "127.0.0.1"}, 0, "", {"Lab\t127.0.0.1"}},
      {{"add", latin1, "127.0.0.2"}, 0, "", {"Lab\t127.0.0.1", latin1 + "\t127.0.0.2"}},
      {{"add", "Lab #2", "127.0.0.3"}, 0, "", {"Lab\t127.0.0.1", latin1 + "\t127.0.0.2", "Lab #2\t127.0.0.3"}},
      {{"add", "  lab  ", "127.0.0.4"}, 1, "has been", {}},
      {{"add", "add/edit PRINTERS", "127.0.0.4"}, 1, "belongs to an entry of the printer list", {}},
      {{"add", "--", "---------------", "127.0.0.4"}, 1, "belongs to an entry of the printer list", {}},
      {{"add", "   ", "127.0.0.4"}, 1, "Please enter a name", {}},
      {{"add", "Tab\tName", "127.0.0.4"}, 1, "control characters", {}},
      {{"remove", "La"}, 1, "There is no network printer named", {}},
      {{"remove", "LAB  "}, 0, "", {latin1 + "\t127.0.0.2", "Lab #2\t127.0.0.3"}},
      {{"remove", latin1}, 0, "", {"Lab #2\t127.0.0.3"}},
  };
  std::vector<std::string> expected;
  for (const NameStep& step : steps) {
    std::vector<std::string> args = {"printers"};
    args.insert(args.end(), step.args.begin(), step.args.end());
    SCOPED_TRACE(args[1] + " " + args.back());
    const ProgramRun run = RunVantorprint(args, config);
    EXPECT_EQ(run.status, step.status) << run.err;
    if (*step.message) {
      EXPECT_NE(run.err.find(step.message), std::string::npos) << run.err;
    }
    if (step.status == 0) expected = step.listAfter;
    const ProgramRun list = RunVantorprint({"printers", "list"}, config);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(Lines(list.out), expected);
  }
  // The port combo offers the names byte for byte too (through the dialog's dump); its own two
  // entries (the separator and "Add/Edit Printers") are no ports and are not listed.
  ASSERT_EQ(RunVantorprint({"printers", "add", latin1, "127.0.0.2"}, config).status, 0);
  const ProgramRun ports = RunVantorprint({"list", "ports", "TCP/IP"}, config);
  EXPECT_EQ(Lines(ports.out), (std::vector<std::string>{"Lab #2", latin1})) << ports.err;
}

// Length of the dialog's fields and the record counts at the start of a settings file (texts
// with a one-byte length here): five flags, two texts, the separation, four texts, the scale,
// two texts, landscape, two texts, the version and the two counts.
std::size_t DialogFieldsLength(const std::string& bytes) {
  std::size_t pos = 10;
  auto text = [&] { pos += 1 + static_cast<unsigned char>(bytes.at(pos)); };
  text(), text();
  pos += 8;
  text(), text(), text(), text();
  pos += 2;
  text(), text();
  pos += 4;
  text(), text();
  return pos + 6;
}

// The entry dialog's rules hold for the name the host hands over; the list edit itself must
// leave every other byte of the file as it was.
TEST(PrinterNames, AddingAndRemovingKeepsEveryOtherSetting) {
  const std::string config = vantor::test::MakeTempDir("printer-keep");
  const std::string out = config + "/job.ps";
  const ProgramRun print = RunVantorprint({"print", Sample(), "--output", out, "--scale", "130", "--landscape",
                                           "-m", "Vantor Iver", "-o", "Media Size=A4"},
                                          config);
  ASSERT_EQ(print.status, 0) << print.err;
  const std::string ini = config + "/vantorprint/VNTRPRNT.ini";
  const std::string before = vantor::test::ReadFileOrEmpty(ini);
  ASSERT_FALSE(before.empty());

  ASSERT_EQ(RunVantorprint({"printers", "add", "Office", "127.0.0.9"}, config).status, 0);
  const std::string added = vantor::test::ReadFileOrEmpty(ini);
  EXPECT_NE(added, before);
  // The dialog's fields (channel "PostScript File", model, scale ...) come first and stay.
  const std::size_t head = DialogFieldsLength(before);
  EXPECT_EQ(added.substr(0, head), before.substr(0, head));
  ASSERT_EQ(RunVantorprint({"printers", "remove", "office"}, config).status, 0);
  EXPECT_EQ(vantor::test::ReadFileOrEmpty(ini), before) << "the list edit changed other settings";
}

// A settings file the plug-in must not replace stays as it is: the edit is refused and says why.
TEST(PrinterNames, AnUnusableSettingsFileIsNotReplacedByAnEdit) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> arrange;
    const char* message;
    bool isLink;
  } cases[] = {
      {"fifo", [](const std::string& ini) { ::mkfifo(ini.c_str(), 0600); }, "not a regular file", false},
      {"folder", [](const std::string& ini) { ::mkdir(ini.c_str(), 0700); }, "not a regular file", false},
      {"/dev/null", [](const std::string& ini) { ::symlink("/dev/null", ini.c_str()); }, "leads to a device", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string config = vantor::test::MakeTempDir("printer-unusable");
    ::mkdir((config + "/vantorprint").c_str(), 0700);
    const std::string ini = config + "/vantorprint/VNTRPRNT.ini";
    c.arrange(ini);
    const ProgramRun run = RunVantorprint({"printers", "add", "Lab", "127.0.0.1"}, config);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    struct stat st;
    ASSERT_EQ(::lstat(ini.c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), c.isLink);
    EXPECT_FALSE(S_ISREG(st.st_mode));
  }
}

// Runs `count` copies of `command(i)` at the same moment; returns their exit statuses.
std::vector<int> RunAtOnce(const std::string& config, int count, const std::function<std::string(int)>& command) {
  const std::string dir = vantor::test::MakeTempDir("at-once");
  std::string script = "cd " + vantor::test::ShellQuoted(dir) + " || exit 9\n";
  for (int i = 0; i < count; ++i)
    script += "( XDG_CONFIG_HOME=" + vantor::test::ShellQuoted(config) + " timeout -k 5 60 " + command(i) + " >out" +
              std::to_string(i) + " 2>err" + std::to_string(i) + " </dev/null; echo $? >rc" + std::to_string(i) +
              " ) &\n";
  script += "wait\n";
  const std::string file = dir + "/run.sh";
  vantor::test::WriteFileOrDie(file, script);
  EXPECT_EQ(std::system(("sh " + vantor::test::ShellQuoted(file)).c_str()), 0);
  std::vector<int> statuses;
  for (int i = 0; i < count; ++i) {
    const std::string rc = vantor::test::ReadFileOrEmpty(dir + "/rc" + std::to_string(i));
    statuses.push_back(rc.empty() ? -1 : std::atoi(rc.c_str()));
    if (statuses.back() != 0)
      ADD_FAILURE() << "process " << i << ": " << vantor::test::ReadFileOrEmpty(dir + "/err" + std::to_string(i));
  }
  return statuses;
}

std::set<std::string> ListedNames(const std::string& config) {
  const ProgramRun list = RunVantorprint({"printers", "list"}, config);
  EXPECT_EQ(list.status, 0) << list.err;
  std::set<std::string> names;
  for (const std::string& line : Lines(list.out)) names.insert(line.substr(0, line.find('\t')));
  return names;
}

TEST(PrintersAtOnce, EveryAddOfManyProcessesIsKept) {
  const std::string config = vantor::test::MakeTempDir("printers-at-once");
  constexpr int kProcesses = 10;
  RunAtOnce(config, kProcesses, [](int i) {
    return vantor::test::ShellQuoted(Program()) + " printers add P" + std::to_string(i) + " 127.0.0." + std::to_string(i + 1);
  });
  std::set<std::string> expected;
  for (int i = 0; i < kProcesses; ++i) expected.insert("P" + std::to_string(i));
  EXPECT_EQ(ListedNames(config), expected);
}

// Prints save the whole file while their dialog was open for a moment: a printer another
// process added meanwhile stays.
TEST(PrintersAtOnce, PrintsSavingMeanwhileKeepTheAddedPrinters) {
  const std::string config = vantor::test::MakeTempDir("printers-and-prints");
  constexpr int kPairs = 5;
  const std::string out = config + "/job";
  RunAtOnce(config, 2 * kPairs, [&](int i) {
    if (i % 2)
      return vantor::test::ShellQuoted(Program()) + " print " + vantor::test::ShellQuoted(Sample()) + " --output " + vantor::test::ShellQuoted(out + std::to_string(i) + ".ps");
    return vantor::test::ShellQuoted(Program()) + " printers add P" + std::to_string(i) + " 127.0.0." + std::to_string(i + 1);
  });
  std::set<std::string> expected;
  for (int i = 0; i < 2 * kPairs; i += 2) expected.insert("P" + std::to_string(i));
  EXPECT_EQ(ListedNames(config), expected);
}

// While writers add printers one after another, every load sees a whole file: each list reads
// without a complaint, and the list only grows.
TEST(PrintersAtOnce, ALoadDuringSavesNeverSeesAHalfWrittenFile) {
  const std::string config = vantor::test::MakeTempDir("printers-load-race");
  const std::string dir = vantor::test::MakeTempDir("load-race");
  constexpr int kWriters = 3, kAddsEach = 6;
  std::string script;
  for (int w = 0; w < kWriters; ++w) {
    script += "( for i in $(seq 1 " + std::to_string(kAddsEach) + "); do XDG_CONFIG_HOME=" + vantor::test::ShellQuoted(config) + " " +
              vantor::test::ShellQuoted(Program()) + " printers add W" + std::to_string(w) + "-$i 127.0.0.$i >/dev/null 2>&1; done ) &\n";
  }
  script += "wait\ntouch " + vantor::test::ShellQuoted(dir + "/done") + "\n";
  vantor::test::WriteFileOrDie(dir + "/writers.sh", script);
  ASSERT_EQ(std::system(("sh " + vantor::test::ShellQuoted(dir + "/writers.sh") + " &").c_str()), 0);

  std::size_t seen = 0;
  int loads = 0;
  while (::access((dir + "/done").c_str(), F_OK) != 0 && loads < 400) {
    const ProgramRun list = RunVantorprint({"printers", "list"}, config);
    ++loads;
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.err, "");
    const std::size_t count = Lines(list.out).size();
    EXPECT_GE(count, seen) << "a load lost printers";
    seen = count;
  }
  for (int i = 0; i < 600 && ::access((dir + "/done").c_str(), F_OK) != 0; ++i) ::usleep(100000);
  EXPECT_GT(loads, 1);
  EXPECT_EQ(ListedNames(config).size(), static_cast<std::size_t>(kWriters * kAddsEach));
}

}  // namespace
}  // namespace vantor::host::e2e
