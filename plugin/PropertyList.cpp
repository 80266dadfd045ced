// The plug-in property list, laid out as the Windows plug-in resource compiler lays it out
// (little-endian): a version word, the list version, the property count, then each property as
// vendor code, key, id 0, data length and data padded to a multiple of four bytes. Four-character
// codes are stored as little-endian 32-bit values, so "8BIM" appears as the bytes "MIB8".
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "plugin/PluginExports.h"

namespace vantor {
namespace {

// One property's data, already padded to a multiple of four bytes.
struct PropertyData {
  std::array<uint8_t, 16> bytes{};
  std::size_t length = 0;

  constexpr void Put(uint8_t byte) { bytes[length++] = byte; }
  constexpr void Pad() {
    while (length % 4 != 0) Put(0);
  }
};

struct Property {
  std::string_view key;  // four characters
  PropertyData data;
};

constexpr uint32_t FourCharCode(std::string_view code) {
  return uint32_t{static_cast<uint8_t>(code[0])} << 24 | uint32_t{static_cast<uint8_t>(code[1])} << 16 |
         uint32_t{static_cast<uint8_t>(code[2])} << 8 | uint32_t{static_cast<uint8_t>(code[3])};
}

constexpr PropertyData Int32(uint32_t value) {
  PropertyData data;
  for (int shift = 0; shift < 32; shift += 8) data.Put(static_cast<uint8_t>(value >> shift));
  return data;
}

constexpr PropertyData Code(std::string_view code) { return Int32(FourCharCode(code)); }

constexpr PropertyData PascalString(std::string_view text) {
  PropertyData data;
  data.Put(static_cast<uint8_t>(text.size()));
  for (char c : text) data.Put(static_cast<uint8_t>(c));
  data.Pad();
  return data;
}

constexpr PropertyData CString(std::string_view text) {
  PropertyData data;
  for (char c : text) data.Put(static_cast<uint8_t>(c));
  data.Put(0);
  data.Pad();
  return data;
}

// The supported-modes bit set: one bit per image mode, mode 0 in the most significant bit of the
// first byte; 16 bits in all, stored in four bytes.
constexpr PropertyData ModeBits(std::initializer_list<int> modes) {
  PropertyData data;
  data.length = 4;
  for (int mode : modes) data.bytes[mode / 8] |= static_cast<uint8_t>(0x80 >> (mode % 8));
  return data;
}

constexpr Property kProperties[] = {
    {"kind", Code("8BEM")},                  // an export module
    {"name", PascalString("VantorPrint...")}, // the menu text
    {"vers", Int32(0x00040000)},             // interface version 4.0: major in the high word
    {"wx86", CString("ENTRYPOINT")},         // the entry function
    {"mode", ModeBits({kModeBitmap, kModeGrayscale, kModeIndexed, kModeRGB, kModeCMYK, kModeHSL, kModeHSB,
                       kModeMultichannel, kModeDuotone, kModeLab})},  // all ten classic modes
};

constexpr int16_t kResourceVersion = 1;
constexpr int32_t kListVersion = 0;
constexpr uint32_t kVendor = FourCharCode("8BIM");

struct Bytes {
  std::array<uint8_t, VANTOR_PROPERTY_LIST_SIZE + 64> bytes{};  // room to detect an overrun
  std::size_t length = 0;

  constexpr void Put(uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[length++] = static_cast<uint8_t>(value >> (8 * i));
  }
};

constexpr Bytes BuildPropertyList() {
  Bytes out;
  out.Put(static_cast<uint16_t>(kResourceVersion), 2);
  out.Put(static_cast<uint32_t>(kListVersion), 4);
  out.Put(static_cast<uint32_t>(std::size(kProperties)), 4);
  for (const Property& property : kProperties) {
    out.Put(kVendor, 4);
    out.Put(FourCharCode(property.key), 4);
    out.Put(0, 4);  // property id
    out.Put(static_cast<uint32_t>(property.data.length), 4);
    for (std::size_t i = 0; i < property.data.length; ++i) out.Put(property.data.bytes[i], 1);
  }
  return out;
}

constexpr Bytes kPropertyList = BuildPropertyList();
static_assert(kPropertyList.length == VANTOR_PROPERTY_LIST_SIZE, "the property list has a fixed size");

// The exported symbol is a plain C array; spell out its initialiser from the built bytes.
#define VANTOR_B(i) ::vantor::kPropertyList.bytes[i]
#define VANTOR_B10(i)                                                                                \
  VANTOR_B(i), VANTOR_B(i + 1), VANTOR_B(i + 2), VANTOR_B(i + 3), VANTOR_B(i + 4), VANTOR_B(i + 5),   \
      VANTOR_B(i + 6), VANTOR_B(i + 7), VANTOR_B(i + 8), VANTOR_B(i + 9)

}  // namespace
}  // namespace vantor

extern "C" const unsigned char PluginPropertyList[VANTOR_PROPERTY_LIST_SIZE] = {
    VANTOR_B10(0),  VANTOR_B10(10), VANTOR_B10(20), VANTOR_B10(30),  VANTOR_B10(40),
    VANTOR_B10(50), VANTOR_B10(60), VANTOR_B10(70), VANTOR_B10(80),  VANTOR_B10(90),
    VANTOR_B10(100), VANTOR_B10(110), VANTOR_B10(120),
};
static_assert(VANTOR_PROPERTY_LIST_SIZE == 130, "the initialiser above spells out 130 bytes");

#undef VANTOR_B10
#undef VANTOR_B
