// The host call: dispatch by selector, unknown selectors, and exceptions thrown by handlers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/Trace.h"
#include "plugin/ExportModuleApp.h"
#include "plugin/PrintPlugInApp.h"
#include "profiles/ProfileDatabase.h"
#include "tests/plugin/RecordingUi.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

// Records which handler ran and what it saw; a handler can be given a body that sets the
// result and throws.
class SpyApp : public CExportModuleApp {
 public:
  void OnAbout() override { Run("About"); }
  void OnPrepare() override { Run("Prepare"); }
  void OnStart() override { Run("Start"); }
  void OnContinue() override { Run("Continue"); }
  void OnFinish() override { Run("Finish"); }

  std::vector<std::string> calls;
  ExportRecord* recordSeen = nullptr;
  // Starts away from 0, so a test that finds 0 here knows the handler ran and saw a cleared
  // result.
  int16_t resultOnEntry = 12345;
  // Receives the spy itself, so it can set m_nResult before it throws.
  std::function<void(SpyApp&)> body;

 private:
  void Run(const char* name) {
    // Recording comes before the body, so a body that throws still leaves its call in the list.
    calls.push_back(name);
    recordSeen = m_pRecord;
    resultOnEntry = m_nResult;
    if (body) body(*this);
  }
};

// A record with every byte set to a pattern, to see that nothing in it changes.
ExportRecord PatternRecord() {
  ExportRecord record;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
  // Values wrap at 256: byte 0 is 3, byte 36 is 255 and byte 37 is 262 - 256 = 6. Neighbouring
  // bytes differ, so an overwritten field is likely to show.
  for (std::size_t i = 0; i < sizeof record; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
  return record;
}

TEST(EntryPoint, EachSelectorReachesItsHandlerWithTheRecordAndAClearedResult) {
  const struct {
    int16_t selector;
    const char* handler;
  } cases[] = {{kSelectorAbout, "About"}, {kSelectorStart, "Start"}, {kSelectorContinue, "Continue"},
               {kSelectorFinish, "Finish"}, {kSelectorPrepare, "Prepare"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handler);
    SpyApp app;
    // Stands for a result left over from an earlier call, which must be cleared before the handler
    // runs.
    app.m_nResult = 77;
    ExportRecord record{};
    // Not 0, so the final check proves that the call wrote the result.
    int16_t result = -1;
    DispatchHostCall(app, c.selector, &record, &result);
    // Comparing the whole list shows that the right handler ran once and that no other handler
    // ran.
    EXPECT_EQ(app.calls, std::vector<std::string>{c.handler});
    EXPECT_EQ(app.recordSeen, &record);
    EXPECT_EQ(app.resultOnEntry, 0);
    EXPECT_EQ(result, 0);
  }
}

TEST(EntryPoint, HandlerResultReachesTheHost) {
  SpyApp app;
  // The handler only sets the member; the dispatcher has to copy it out to the host's variable.
  app.body = [](SpyApp& a) { a.m_nResult = kResultCancelled; };
  ExportRecord record{};
  int16_t result = 0;
  DispatchHostCall(app, kSelectorContinue, &record, &result);
  EXPECT_EQ(result, kResultCancelled);
}

TEST(EntryPoint, UnknownSelectorsDoNothingAndReturnZero) {
  // Valid selectors run from 0 to 4, so -1 and 5 lie just outside on either side, and the last two
  // are the limits of int16_t.
  for (int16_t selector : {int16_t{5}, int16_t{-1}, int16_t{6}, int16_t{32767}, int16_t{-32768}}) {
    SCOPED_TRACE(selector);
    test::ScopedRecordingUi ui;
    SpyApp spy;
    CPrintPlugInApp print;
    // Both the spy and the real application are tried: the spy shows that no handler ran, the real
    // one that no dialog or message came up.
    for (CExportModuleApp* app : {static_cast<CExportModuleApp*>(&spy), static_cast<CExportModuleApp*>(&print)}) {
      ExportRecord record = PatternRecord();
      const ExportRecord before = record;
      // A stale result that must not reach the host when no handler runs.
      app->m_nResult = 9;
      int16_t result = 0x5A5A;
      DispatchHostCall(*app, selector, &record, &result);
      EXPECT_EQ(result, 0);
      // A comparison of raw bytes catches a change to any field without naming the fields.
      EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "the record was changed";
    }
    EXPECT_TRUE(spy.calls.empty());
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(ui->dialogs.empty());
  }
}

// The cases cover the module's own exceptions, standard ones and a thrown int, which only a
// catch-all can stop. They set different results, so a dispatcher that put one fixed error code in
// their place would fail.
TEST(EntryPoint, AThrowingHandlerIsShownAndTheHostGetsTheResultSetBeforeTheThrow) {
  const struct {
    const char* what;
    int16_t resultBefore;  // -1: the handler sets none
    std::function<void()> raise;
    std::string shown;
  } cases[] = {
      {"memory exception", kResultCancelled, [] { throw MemoryException(); }, "Out of memory."},
      {"memory exception, no result set", -1, [] { throw MemoryException(); }, "Out of memory."},
      {"file exception", kResultMemFull, [] { throw FileException("Could not read the settings file"); },
       "Could not read the settings file"},
      {"allocation failure", kResultBadMode, [] { throw std::bad_alloc(); }, "Out of memory."},
      {"other standard exception", 3, [] { throw std::runtime_error("Band table overflow"); },
       "Band table overflow"},
      {"anything else", 4, [] { throw 42; }, "An unexpected error stopped VantorPrint."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedRecordingUi ui;
    SpyApp app;
    app.body = [&](SpyApp& a) {
      if (c.resultBefore >= 0) a.m_nResult = c.resultBefore;
      c.raise();
    };
    ExportRecord record{};
    int16_t result = 0x5A5A;
    // The exception must end inside the call, because the host is not expected to handle it.
    EXPECT_NO_THROW(DispatchHostCall(app, kSelectorStart, &record, &result));
    // A handler that sets nothing leaves the cleared 0, not the filler the host's variable started
    // with.
    EXPECT_EQ(result, c.resultBefore >= 0 ? c.resultBefore : 0);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, c.shown);
    EXPECT_EQ(ui->messages[0].icon, MessageIcon::Error);
  }
}

TEST(EntryPoint, AFailureWhileShowingTheErrorStaysInside) {
  class ThrowingUi : public test::RecordingUi {
    // Throws while the first error is being reported, so a second exception starts inside the
    // error handling itself. It is private here but still reached, because the call goes through
    // the virtual base method.
    int MessageBox(std::string_view, std::string_view, MessageButtons, MessageIcon) override {
      throw std::runtime_error("no display");
    }
  };
  auto previous = SetUi(std::make_unique<ThrowingUi>());
  SpyApp app;
  app.body = [](SpyApp& a) {
    a.m_nResult = kResultCancelled;
    throw FileException("disk gone");
  };
  ExportRecord record{};
  int16_t result = 0;
  EXPECT_NO_THROW(DispatchHostCall(app, kSelectorFinish, &record, &result));
  // The result set before the first throw must survive the second one as well.
  EXPECT_EQ(result, kResultCancelled);
  SetUi(std::move(previous));
}

TEST(EntryPoint, EverySelectorTracesItsLine) {
#if defined(VANTOR_TRACE) && VANTOR_TRACE
  std::vector<std::string> lines;
  // The sink holds a reference to the local list, so it has to be removed before the test returns.
  SetTraceSink([&](const std::string& line) { lines.push_back(line); });
  SpyApp app;
  ExportRecord record{};
  int16_t result = 0;
  // Six calls give five lines, because selector 5 is unknown and leaves no trace.
  for (int16_t selector : {0, 1, 2, 3, 4, 5}) DispatchHostCall(app, selector, &record, &result);
  SetTraceSink({});
  EXPECT_EQ(lines, (std::vector<std::string>{"*** VantorPrint About\n", "*** VantorPrint Start\n",
                                             "*** VantorPrint Continue\n", "*** VantorPrint Finish\n",
                                             "*** VantorPrint Prepare\n"}));
#else
  GTEST_SKIP() << "the trace hook is compiled out of this build type";
#endif
}

TEST(EntryPoint, StartUpAndShutDownHoldTheProfileDatabase) {
  setenv("VANTORPRINT_SYSTEM_DIR", test::MakeTempDir("entry-system").c_str(), 1);
  SpyApp app;
  // Something else in the process may already hold the database, so shutting down is checked
  // against this state and not against null.
  const bool before = ProfileDatabase() != nullptr;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_NE(ProfileDatabase(), nullptr);
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(ProfileDatabase() != nullptr, before);
  unsetenv("VANTORPRINT_SYSTEM_DIR");
}

}  // namespace
}  // namespace vantor
