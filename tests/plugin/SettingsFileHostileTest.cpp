// Hostile settings files through the settings loader: a good file cut at every byte, and the
// same file with a length field at its largest value at every byte position (the one-byte
// form 0xFF, the 16-bit form 0xFFFF and the 32-bit form 0xFFFFFFFF), which covers every text
// length and array count of the dialog fields and the channel and model records. Each load must
// end without a crash or an allocation larger than the file holds (in text objects); a cut file leaves every object
// either fully loaded or at its defaults.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/Resources.h"
#include "output/SocketOutput.h"
#include "plugin/RegistryTables.h"
#include "plugin/SettingsFile.h"

namespace {

// The largest single allocation made while `g_watch` is set.
std::atomic<bool> g_watch{false};
std::atomic<std::size_t> g_largest{0};

void Note(std::size_t size) {
  if (!g_watch.load(std::memory_order_relaxed)) return;
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  Note(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The no-throw forms too: the socket library allocates with them, and every form must pair with
// the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note(size);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vantor::test {
namespace {

struct Registries {
  ChannelRegistry channels;
  ModelRegistry models;
};

// Fresh registries as a job builds them (settings-only models, no owner window).
void Fill(Registries& r) {
  for (const ChannelClass& c : ChannelClasses()) {
    auto channel = c.create();
    const int nameId = channel->GetOutputNameId();
    r.channels.SetAt(LoadString(nameId), std::make_unique<ChannelEntry>(nameId, std::move(channel)));
  }
  for (const ModelClass& m : ModelClasses()) {
    auto model = m.create(nullptr);
    const int nameId = model->GetDisplayNameId();
    r.models.SetAt(LoadString(nameId), std::make_unique<ModelEntry>(nameId, std::move(model)));
  }
}

// Every object's record, in file order.
std::vector<std::string> Records(const Registries& r) {
  std::vector<std::string> records;
  r.channels.ForEach([&](const std::string&, const ChannelEntry& e) {
    Archive ar;
    e.Object()->Serialize(ar);
    records.push_back(ar.Bytes());
  });
  r.models.ForEach([&](const std::string&, const ModelEntry& e) {
    Archive ar;
    e.Object()->Serialize(ar);
    records.push_back(ar.Bytes());
  });
  return records;
}

DialogSettings StoredValues() {
  DialogSettings s;
  s.centerImages = 1;
  s.replicate = 1;
  s.channelName = "TCP/IP";
  s.layoutText = "2 x 3";
  s.separation = 0.25;
  s.imageSizeText = "1.39 x 1.39";
  s.mediaSizeText = "8.50 x 11.00";
  s.numberText = "6";
  s.modelName = "Vantor Estra";
  s.scalePercent = 150;
  s.port = "Lab";
  s.portLabel = "Printer:";
  s.landscape = 1;
  s.customWidth = "4.5";
  s.customHeight = std::string(300, 'h');  // the 0xFF length form
  return s;
}

class SettingsFileHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    Registries r;
    Fill(r);
    defaults = Records(r);
    // A printer list, so the file holds text arrays as well as texts.
    r.channels.ForEach([](const std::string&, const ChannelEntry& e) {
      if (auto* socket = dynamic_cast<CSocketOutput*>(e.Object()))
        socket->SetPrinters({"Lab", "Office"}, {"10.0.0.7", "printer.example"});
    });
    file = WriteSettingsFile(StoredValues(), r.channels, r.models);
    stored = Records(r);
  }

  // Loads `bytes` into fresh registries; checks the rules every damaged file must keep.
  // `cut`: the bytes are a prefix of the file, so each record is either whole or missing.
  void Load(const std::string& bytes, const std::string& label, bool cut) {
    SCOPED_TRACE(label);
    Registries r;
    Fill(r);
    DialogSettings settings;
    g_largest = 0;
    g_watch = true;
    const SettingsReadOutcome outcome = ReadSettingsFile(bytes, settings, r.channels, r.models);
    g_watch = false;
    EXPECT_LE(g_largest.load(), std::max<std::size_t>(bytes.size() * kTextObjectBytes, kSmallAllocation));
    EXPECT_EQ(settings.showPreview, 0);
    if (outcome.recordsRead) {
      EXPECT_TRUE(outcome.selectStored);
    }
    if (!cut) return;
    const std::vector<std::string> after = Records(r);
    ASSERT_EQ(after.size(), defaults.size());
    for (std::size_t i = 0; i < after.size(); ++i)
      EXPECT_TRUE(after[i] == defaults[i] || after[i] == stored[i]) << "record " << i << " is half loaded";
  }

  // Bookkeeping of a load (messages, the map of one registry entry) is allowed this much.
  static constexpr std::size_t kSmallAllocation = 512;
  // A text array holds at most one text per byte left in the file (each text takes its length
  // byte), and each text is one string object in memory: that, and no claimed length or count,
  // bounds the largest allocation.
  static constexpr std::size_t kTextObjectBytes = sizeof(std::string);
  std::string file;
  std::vector<std::string> defaults;
  std::vector<std::string> stored;
};

TEST_F(SettingsFileHostile, TheIntactFileLoadsEveryRecord) {
  Registries r;
  Fill(r);
  DialogSettings settings;
  const SettingsReadOutcome outcome = ReadSettingsFile(file, settings, r.channels, r.models);
  EXPECT_TRUE(outcome.recordsRead);
  EXPECT_EQ(outcome.damage, "");
  EXPECT_EQ(Records(r), stored);
  EXPECT_EQ(settings.customHeight, StoredValues().customHeight);
}

TEST_F(SettingsFileHostile, SurvivesTheFileCutAtEveryByte) {
  for (std::size_t cut = 0; cut < file.size(); ++cut) {
    Load(file.substr(0, cut), "cut at " + std::to_string(cut), true);
    if (HasFatalFailure()) return;
  }
}

TEST_F(SettingsFileHostile, SurvivesALargestLengthAtEveryByte) {
  // The largest value of each length form, written over the bytes at a position.
  const std::string forms[] = {
      std::string("\xFF"),                          // one byte: escapes to the 16-bit form
      std::string("\xFF\xFF\xFF"),                  // 16-bit form escaping to the 32-bit form
      std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"),  // 32-bit length 0xFFFFFFFF
      std::string("\xFF\xFE\xFF"),                  // largest 16-bit text length
      std::string("\xFF\xFF"),                      // array count 0xFFFF: a 32-bit count follows
  };
  for (std::size_t at = 0; at < file.size(); ++at)
    for (std::size_t f = 0; f < std::size(forms); ++f) {
      std::string damaged = file;
      damaged.replace(at, std::min(forms[f].size(), damaged.size() - at), forms[f].substr(0, damaged.size() - at));
      Load(damaged, "form " + std::to_string(f) + " at " + std::to_string(at), false);
      if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace vantor::test
