// The settings file: its bytes field by field, repeatable saves, the load rules for files of
// other versions and registry sizes, and damaged files (cut at every byte, corrupt lengths).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "output/BaseOutput.h"
#include "output/SocketOutput.h"
#include "plugin/SettingsFile.h"
#include "tests/plugin/JobFixture.h"

namespace vantor::test {
namespace {

DialogSettings StoredValues() {
  DialogSettings s;
  s.centerImages = 1;
  s.replicate = 1;
  s.scaleToFit = 0;
  s.showPreview = 1;
  s.channelName = "PostScript File";
  s.layoutText = "2 x 3";
  s.separation = 0.25;
  s.imageSizeText = "1.39 x 1.39";
  s.mediaSizeText = "8.50 x 11.00";
  s.numberText = "6";
  s.modelName = "Vantor Lumo";
  s.scalePercent = 150;
  s.port = "ASCII85";
  s.portLabel = "File Format:";
  s.landscape = 1;
  s.customWidth = "4.5";
  s.customHeight = std::string(300, 'h');  // long enough for the 0xFF length form
  return s;
}

// One field of the file: how it is written, and whether two dialogs agree on it.
struct Field {
  const char* name;
  std::function<void(Archive&, const DialogSettings&)> write;
  std::function<bool(const DialogSettings&, const DialogSettings&)> same;
};

#define VNTR_U16(member) \
  {#member, [](Archive& a, const DialogSettings& s) { a.WriteU16(s.member); }, \
   [](const DialogSettings& x, const DialogSettings& y) { return x.member == y.member; }}
#define VNTR_TEXT(member) \
  {#member, [](Archive& a, const DialogSettings& s) { a.WriteString(s.member); }, \
   [](const DialogSettings& x, const DialogSettings& y) { return x.member == y.member; }}

const std::vector<Field>& DialogFields() {
  static const std::vector<Field> fields = {
      VNTR_U16(centerImages),  VNTR_U16(replicate),     VNTR_U16(scaleToFit),
      {"showPreview", [](Archive& a, const DialogSettings& s) { a.WriteU16(s.showPreview); },
       [](const DialogSettings&, const DialogSettings& y) { return y.showPreview == 0; }},  // always off after loading
      VNTR_TEXT(channelName),  VNTR_TEXT(layoutText),
      {"separation", [](Archive& a, const DialogSettings& s) { a.WriteDouble(s.separation); },
       [](const DialogSettings& x, const DialogSettings& y) { return x.separation == y.separation; }},
      VNTR_TEXT(imageSizeText), VNTR_TEXT(mediaSizeText), VNTR_TEXT(numberText), VNTR_TEXT(modelName),
      VNTR_U16(scalePercent),  VNTR_TEXT(port),          VNTR_TEXT(portLabel),
      {"landscape", [](Archive& a, const DialogSettings& s) { a.WriteI32(s.landscape); },
       [](const DialogSettings& x, const DialogSettings& y) { return x.landscape == y.landscape; }},
      VNTR_TEXT(customWidth),  VNTR_TEXT(customHeight),
  };
  return fields;
}
#undef VNTR_U16
#undef VNTR_TEXT

class SettingsFile : public JobFixture {
 protected:
  // Fresh registries, as every print job starts with.
  void Rebuild() {
    dialog = std::make_unique<ModelTestDialog>();
    app->BuildRegistries(dialog.get());
  }
  void Save(const DialogSettings& s) {
    Rebuild();
    if (CBaseOutput* channel = app->SelectChannel(s.channelName)) channel->SetPort(s.port.c_str());
    app->SelectModel(*dialog, s.modelName);
    app->SaveSettings(s);
  }
  DialogSettings Load() {
    Rebuild();
    DialogSettings loaded;
    app->LoadSettings(*dialog, loaded);
    return loaded;
  }
  CBaseOutput* FileChannel() { return app->Channels().Lookup("PostScript File")->Object(); }

  std::unique_ptr<ModelTestDialog> dialog;
};

TEST_F(SettingsFile, IsTheDialogFieldsThenTheVersionsCountsAndRecordsInRegistryOrder) {
  const DialogSettings s = StoredValues();
  Save(s);
  const std::string file = ReadFileOrEmpty(SettingsPath());

  Archive expected;
  expected.WriteU16(10);
  for (const Field& f : DialogFields()) f.write(expected, s);
  expected.WriteU16(5);
  expected.WriteU16(static_cast<uint16_t>(app->Channels().GetCount()));
  expected.WriteU16(static_cast<uint16_t>(app->Models().GetCount()));
  app->Channels().ForEach([&](const std::string&, const ChannelEntry& e) { e.Object()->Serialize(expected); });
  app->Models().ForEach([&](const std::string&, const ModelEntry& e) { e.Object()->Serialize(expected); });
  EXPECT_EQ(file, expected.Bytes());

  // The records follow the map's own order, which depends only on the names.
  EXPECT_EQ(app->Channels().KeysInOrder(),
            (std::vector<std::string>{"PostScript File", "TCP/IP", "Printer Driver", "Local Port"}));

  // Saving again without a change gives the same bytes.
  Save(s);
  EXPECT_EQ(ReadFileOrEmpty(SettingsPath()), file);
}

TEST_F(SettingsFile, RestoresTheDialogTheSelectionAndEveryObject) {
  DialogSettings s = StoredValues();
  Save(s);
  const DialogSettings loaded = Load();
  for (const Field& f : DialogFields()) EXPECT_TRUE(f.same(s, loaded)) << f.name;
  EXPECT_EQ(app->CurrentChannel(), FileChannel());
  ASSERT_NE(app->CurrentModel(), nullptr);
  EXPECT_TRUE(scripted->Messages().empty());
}

// A file written by another version or for other registries is read only up to the mismatch.
TEST_F(SettingsFile, OtherVersionsAndRegistrySizesAreReadUpToTheMismatch) {
  DialogSettings s = StoredValues();
  Save(s);
  const std::string good = ReadFileOrEmpty(SettingsPath());
  Archive head;
  head.WriteU16(10);
  for (const Field& f : DialogFields()) f.write(head, s);
  const size_t versionAt = head.Bytes().size();

  const struct {
    const char* name;
    size_t offset;
    uint16_t value;
    bool dialogRead, selected, recordsRead;
  } cases[] = {
      {"dialog version 9", 0, 9, false, false, false},
      {"application version 4", versionAt, 4, true, true, false},
      {"channel count 3", versionAt + 2, 3, true, true, false},
      {"channel count 5", versionAt + 2, 5, true, true, false},
      {"model count 8", versionAt + 4, 8, true, true, false},
      {"model count 10", versionAt + 4, 10, true, true, false},
      {"as written", versionAt, 5, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    bytes[c.offset] = static_cast<char>(c.value & 0xFF);
    bytes[c.offset + 1] = static_cast<char>(c.value >> 8);
    // A record marker the defaults do not have: the file channel's last file name.
    WriteFileOrDie(SettingsPath(), bytes);
    Rebuild();
    FileChannel()->SetPort("Binary");
    DialogSettings loaded;
    app->LoadSettings(*dialog, loaded);
    EXPECT_EQ(loaded.layoutText == s.layoutText, c.dialogRead);
    EXPECT_EQ(loaded.customHeight == s.customHeight, c.dialogRead);
    EXPECT_EQ(app->CurrentChannel() == FileChannel(), c.selected);
    // The stored port "ASCII85" comes back only through the channel's record.
    EXPECT_EQ(FileChannel()->SelectedPort() == "ASCII85", c.recordsRead);
    EXPECT_TRUE(scripted->Messages().empty());
  }
}

TEST_F(SettingsFile, CutAtEveryByteKeepsWhatWasReadAndDefaultsTheRest) {
  const DialogSettings s = StoredValues();
  Save(s);
  const std::string good = ReadFileOrEmpty(SettingsPath());

  // Where each dialog field ends in the file.
  std::vector<size_t> fieldEnd;
  Archive a;
  a.WriteU16(10);
  for (const Field& f : DialogFields()) {
    f.write(a, s);
    fieldEnd.push_back(a.Bytes().size());
  }
  const DialogSettings defaults;
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteFileOrDie(SettingsPath(), good.substr(0, cut));
    scripted->ClearMessages();
    const DialogSettings loaded = Load();
    for (size_t i = 0; i < fieldEnd.size(); ++i) {
      const Field& f = DialogFields()[i];
      EXPECT_TRUE(f.same(fieldEnd[i] <= cut ? s : defaults, loaded)) << f.name;
    }
    // The user hears of the damage once; nothing else is shown.
    EXPECT_EQ(scripted->Messages().size(), 1u);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST_F(SettingsFile, CorruptLengthsAndBytesAreSurvived) {
  const DialogSettings s = StoredValues();
  Save(s);
  const std::string good = ReadFileOrEmpty(SettingsPath());
  // A text length far beyond the file, in each of the three length forms.
  for (const std::string& length : {std::string("\xFE"), std::string("\xFF\xFD\xFF"),
                                    std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F")}) {
    WriteFileOrDie(SettingsPath(), good.substr(0, 10) + length + "abc");
    scripted->ClearMessages();
    const DialogSettings loaded = Load();
    EXPECT_EQ(loaded.channelName, "");
    EXPECT_EQ(scripted->Messages().size(), 1u);
  }
  // Every byte in turn set to 0xFF: whatever it breaks, loading ends normally.
  for (size_t i = 0; i < good.size(); ++i) {
    std::string bytes = good;
    bytes[i] = '\xFF';
    WriteFileOrDie(SettingsPath(), bytes);
    Load();
  }
}

TEST_F(SettingsFile, ASaveThatCannotBeWrittenKeepsThePreviousFile) {
  DialogSettings s = StoredValues();
  Save(s);
  const std::string before = ReadFileOrEmpty(SettingsPath());
  // The folder becomes unwritable by taking the place of the temporary file's folder: make
  // the settings path a directory's child of a file.
  const std::string blocked = outDir + "/not-a-folder";
  WriteFileOrDie(blocked, "x");
  setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
  scripted->ClearMessages();
  s.layoutText = "9 x 9";
  Save(s);
  EXPECT_EQ(scripted->Messages().size(), 1u) << "a failed save is reported";
  setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
  EXPECT_EQ(ReadFileOrEmpty(SettingsPath()), before);
}

// A value a damaged or hand-made file holds outside the dialog's range is corrected when it is
// loaded, silently, as the dialog would after its message; in-range values stay.
TEST_F(SettingsFile, ValuesOutOfRangeAreBroughtIntoRangeAtLoad) {
  const struct {
    uint16_t scale;
    double separation;
    bool metric;
    uint16_t loadedScale;
    double loadedSeparation;
  } cases[] = {
      {5, 0.25, false, 10, 0.25},     {0, 0.25, false, 10, 0.25},   {65535, 0.25, false, 2000, 0.25},
      {150, -1.0, false, 150, 0.0},   {150, 7.0, false, 150, 4.0},  {150, 7.0, true, 150, 7.0},
      {150, 150.0, true, 150, 100.0}, {150, std::nan(""), false, 150, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.separation) + (c.metric ? " mm" : " in"));
    DialogSettings s = StoredValues();
    s.scalePercent = c.scale;
    s.separation = c.separation;
    Save(s);
    scripted->ClearMessages();
    app->SetMetric(c.metric);
    const DialogSettings loaded = Load();
    EXPECT_EQ(loaded.scalePercent, c.loadedScale);
    EXPECT_EQ(loaded.separation, c.loadedSeparation);
    EXPECT_TRUE(scripted->Messages().empty());
  }
  app->SetMetric(false);
}

// Another process saved while this job's dialog was open: its records stay wherever this job
// left a record as it was loaded, and this job's own changes win where it made them.
TEST_F(SettingsFile, ASaveKeepsWhatAnotherProcessSavedMeanwhile) {
  auto socketOf = [](const ChannelRegistry& channels) {
    CSocketOutput* socket = nullptr;
    channels.ForEach([&](const std::string&, const ChannelEntry& e) {
      if (auto* s = dynamic_cast<CSocketOutput*>(e.Object())) socket = s;
    });
    return socket;
  };
  // What the other process writes: the same file with a printer added.
  auto otherProcessAdds = [&](const std::string& name) {
    ChannelRegistry channels;
    ModelRegistry models;
    BuildSettingsRegistries(channels, models);
    DialogSettings other;
    ReadSettingsFile(ReadFileOrEmpty(SettingsPath()), other, channels, models);
    std::vector<std::string> names = socketOf(channels)->Names();
    names.push_back(name);
    socketOf(channels)->SetPrinters(names, std::vector<std::string>(names.size(), "127.0.0.1"));
    WriteFileOrDie(SettingsPath(), WriteSettingsFile(other, channels, models));
  };

  for (const bool thisJobEditsTheList : {false, true}) {
    SCOPED_TRACE(thisJobEditsTheList ? "this job edits the list" : "this job leaves the list");
    Save(StoredValues());
    DialogSettings loaded = Load();
    otherProcessAdds("Theirs");
    if (thisJobEditsTheList) socketOf(app->Channels())->SetPrinters({"Mine"}, {"127.0.0.2"});
    loaded.scalePercent = 175;
    app->SaveSettings(loaded);

    const DialogSettings after = Load();
    EXPECT_EQ(after.scalePercent, 175);
    EXPECT_EQ(socketOf(app->Channels())->Names(),
              thisJobEditsTheList ? std::vector<std::string>{"Mine"} : std::vector<std::string>{"Theirs"});
  }
}

}  // namespace
}  // namespace vantor::test
