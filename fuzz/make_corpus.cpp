// Writes the binary seed files of the fuzz corpus (settings files, single records, archives)
// into fuzz/corpus/; the text seeds are kept as written. Run once after a record changes:
//   build-fuzz-clang/fuzz/fuzz_make_corpus fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/Archive.h"
#include "fuzz/FuzzRegistries.h"
#include "plugin/RegistryTables.h"
#include "plugin/SettingsFile.h"

namespace {

void Put(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  // Needed first, as ofstream creates no folders.
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

// Variant 0 pairs the PostScript File channel with Lumo; 1 and 2 pair TCP/IP with Estra, and 2
// also has a 300-character height text.
vantor::DialogSettings Values(int variant) {
  vantor::DialogSettings s;
  s.centerImages = 1;
  s.replicate = static_cast<uint16_t>(variant & 1);
  // fuzz_settings_file aborts if this is nonzero after a read, so a seed made with 1 passes there
  // only if the value does not come back.
  s.showPreview = 1;
  s.channelName = variant == 0 ? "PostScript File" : "TCP/IP";
  s.layoutText = "2 x 3";
  s.separation = 0.25;
  s.imageSizeText = "1.39 x 1.39";
  s.mediaSizeText = "8.50 x 11.00";
  s.numberText = "6";
  s.modelName = variant == 0 ? "Vantor Lumo" : "Vantor Estra";
  s.scalePercent = 150;
  s.port = "ASCII85";
  s.portLabel = "File Format:";
  s.landscape = variant;
  s.customWidth = "4.5";
  s.customHeight = variant == 2 ? std::string(300, 'h') : "6";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : "fuzz/corpus";
  for (int v = 0; v < 3; ++v) {
    vantor::fuzz::Registries r;
    vantor::fuzz::FillRegistries(r);
    Put(root / "fuzz_settings_file", "settings" + std::to_string(v) + ".ini",
        vantor::WriteSettingsFile(Values(v), r.channels, r.models));
  }
  const auto channels = vantor::ChannelClasses();
  const auto models = vantor::ModelClasses();
  for (size_t i = 0; i < channels.size(); ++i) {
    // An archive made without input is the storing kind, so Serialize writes here the record that
    // fuzz_records reads back after the class byte.
    vantor::Archive ar;
    ar.WriteU8(static_cast<uint8_t>(i));
    channels[i].create()->Serialize(ar);
    Put(root / "fuzz_records", std::string(channels[i].className) + ".rec", ar.Bytes());
  }
  for (size_t i = 0; i < models.size(); ++i) {
    vantor::Archive ar;
    // Models are numbered after the channels, as fuzz_records counts them: with 4 channels, model
    // 1 gets byte 5, and the driver subtracts 4 again. Reordering or growing either table makes
    // old seeds pick other classes.
    ar.WriteU8(static_cast<uint8_t>(channels.size() + i));
    models[i].create(nullptr)->Serialize(ar);
    Put(root / "fuzz_records", std::string(models[i].className) + ".rec", ar.Bytes());
  }
  {
    vantor::Archive ar;
    ar.WriteBytes(std::string("\x06\x04\x05\x01\x02\x03", 6));
    ar.WriteString("short");
    // These 300 characters, like the 256 in the array below, exceed the 255 that one byte can
    // count.
    ar.WriteString(std::string(300, 'x'));
    ar.WriteStringArray({"a", "bb", std::string(256, 'c')});
    ar.WriteU16(7);
    ar.WriteU32(0x12345678);
    ar.WriteDouble(2.5);
    Put(root / "fuzz_archive", "mixed.bin", ar.Bytes());
  }
  return 0;
}
