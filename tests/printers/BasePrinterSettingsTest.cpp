// The settings record every model writes: its bytes, the round trip and damaged records.
#include <gtest/gtest.h>

#include <string>

#include "framework/Archive.h"
#include "printers/BasePrinter.h"

namespace vantor {
namespace {

// The two resolutions and the four edges all differ, so fields written in the wrong order would
// change the bytes. Rows that are not set keep an empty text and a zero check.
void FillSample(CBasePrinter& model) {
  model.m_rcImageable = {10, 15, 601, 776};
  model.m_nXRes = 600;
  model.m_nYRes = 300;
  model.m_strChoice[0] = "Letter";
  model.m_nCheck[0] = 1;
  model.m_strChoice[1] = "None";
  model.m_nCheck[2] = -1;  // stored as 0xFFFF, read back sign-extended
}

// An archive constructed without bytes is written to, while one constructed from bytes is read;
// Serialize serves both directions.
std::string Store(CBasePrinter& model) {
  Archive ar;
  model.Serialize(ar);
  return ar.Bytes();
}

// Numbers are stored low byte first: 601 is 0x0259 and becomes 59 02 00 00. The fixed part takes 2
// + 16 + 8 = 26 bytes, followed by nine rows, each a length byte, the text and a two-byte check
// value.
TEST(SettingsRecordTest, BytesAreExactlyTheRecordLayout) {
  CBasePrinter model;
  FillSample(model);
  // The lengths are given explicitly because the literals contain zero bytes, at which a plain
  // string conversion would stop.
  std::string expected("\x08\x00", 2);                                  // version
  expected += std::string("\x0A\x00\x00\x00\x0F\x00\x00\x00", 8);      // left, bottom
  expected += std::string("\x59\x02\x00\x00\x08\x03\x00\x00", 8);      // right, top
  expected += std::string("\x58\x02\x00\x00\x2C\x01\x00\x00", 8);      // 600, 300 dpi
  expected += std::string("\x06Letter\x01\x00", 9);                    // row 0
  expected += std::string("\x04None\x00\x00", 7);                      // row 1
  expected += std::string("\x00\xFF\xFF", 3);                          // row 2
  // An untouched row takes three zero bytes: an empty text and a check of 0.
  for (int i = 3; i < 9; ++i) expected += std::string("\x00\x00\x00", 3);
  EXPECT_EQ(Store(model), expected);
  EXPECT_EQ(expected.size(), 26u + 9 + 7 + 3 + 6 * 3);
}

TEST(SettingsRecordTest, RoundTripRestoresEveryField) {
  CBasePrinter model;
  FillSample(model);
  // 300 characters do not fit a one-byte length, so this row exercises the longer form that the
  // layout test leaves out.
  model.m_strChoice[8] = std::string(300, 'x');  // long texts use the 0xFF length prefix
  model.m_nCheck[8] = 1;
  const std::string bytes = Store(model);

  CBasePrinter restored;
  Archive in(bytes);
  restored.Serialize(in);
  // Nothing may be left over, or reading and writing would disagree about the size of the record.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(restored.m_rcImageable, model.m_rcImageable);
  EXPECT_EQ(restored.m_nXRes, 600);
  EXPECT_EQ(restored.m_nYRes, 300);
  for (int i = 0; i < kRowCount; ++i) {
    EXPECT_EQ(restored.m_strChoice[i], model.m_strChoice[i]);
    EXPECT_EQ(restored.m_nCheck[i], model.m_nCheck[i]);
  }
  EXPECT_EQ(restored.m_nCheck[2], -1);
  // The version word is not checked.
  std::string other = bytes;
  // The version is stored low byte first, so this changes it from 8 to 3 and leaves the rest of
  // the record intact.
  other[0] = 3;
  CBasePrinter again;
  Archive in2(other);
  again.Serialize(in2);
  EXPECT_EQ(again.m_strChoice[0], "Letter");
}

// Every cut from 0 to 62 of the 63 bytes is tried, so the record can end inside any field. Reading
// must therefore complete before the first member is assigned; assigning field by field would
// leave a mixture of old and new settings behind.
TEST(SettingsRecordTest, TruncatedRecordThrowsAndLeavesTheModelAsItWas) {
  CBasePrinter source;
  FillSample(source);
  const std::string bytes = Store(source);
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    CBasePrinter model;
    model.m_strChoice[0] = "unchanged";
    Archive in(std::string_view(bytes).substr(0, length));
    EXPECT_THROW(model.Serialize(in), ArchiveException) << "length " << length;
    EXPECT_EQ(model.m_strChoice[0], "unchanged");
    EXPECT_EQ(model.m_nXRes, 600);
    // The record holds 300 here, so finding the default 600 shows that a value already read was
    // not kept.
    EXPECT_EQ(model.m_nYRes, 600);
  }
}

}  // namespace
}  // namespace vantor
