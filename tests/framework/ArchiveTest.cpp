/*
 * Pins down the archive's byte format and its handling of bad input. An archive created empty
 * takes writes, and one built on existing bytes takes reads; the tests compare the written bytes
 * with literal ones and then read them back through a second archive. The bytes carry values and
 * lengths but no type marks, so reads must follow the order of the writes. Input that is cut short
 * or claims too much has to end in an ArchiveException with a telling message.
 */
#include "framework/Archive.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantor {
namespace {

// Taking ints lets values above 0x7F and character literals stand in one list, and push_back keeps
// zero bytes that a C string would end at.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

TEST(Archive, IntegersAndDoublesAreLittleEndian) {
  Archive ar;
  ar.WriteU8(0xAB);
  ar.WriteU16(0x1234);
  ar.WriteI16(-2);
  ar.WriteU32(0x89ABCDEF);
  ar.WriteI32(-1);
  ar.WriteDouble(1.0);
  // Low bytes come first: 0x1234 gives 34 12 and -2 gives FE FF. The double 1.0 is
  // 0x3FF0000000000000, hence six zero bytes before F0 3F.
  EXPECT_EQ(ar.Bytes(), Bytes({0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,
                               0, 0, 0, 0, 0xF0, 0x3F}));

  Archive in(ar.Bytes());
  EXPECT_EQ(in.ReadU8(), 0xAB);
  EXPECT_EQ(in.ReadU16(), 0x1234);
  EXPECT_EQ(in.ReadI16(), -2);
  EXPECT_EQ(in.ReadU32(), 0x89ABCDEFu);
  EXPECT_EQ(in.ReadI32(), -1);
  EXPECT_EQ(in.ReadDouble(), 1.0);
  // Shows that the reads consumed exactly the bytes written, which equal values alone would not
  // prove.
  EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, TextLengthPrefixTakesTheFormItsLengthNeeds) {
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  // Lengths up to 254 take one byte; from 255 on, FF and 16 bits follow; from 65534 on, three FF
  // bytes and 32 bits. 65534 is 0xFFFE, and its 16-bit form would be FF FE FF, the Unicode marker
  // that the damaged-input test expects to be refused.
  const Case cases[] = {
      {0, Bytes({0x00})},
      {254, Bytes({0xFE})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {65533, Bytes({0xFF, 0xFD, 0xFF})},
      {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'x');
    // Changing letters reveal a shifted or misplaced read, which a run of equal characters would
    // hide.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    Archive ar;
    ar.WriteString(text);
    EXPECT_EQ(ar.Bytes(), c.prefix + text);

    Archive in(ar.Bytes());
    EXPECT_EQ(in.ReadString(), text);
    EXPECT_TRUE(in.AtEnd());
  }
}

TEST(Archive, TextKeepsEveryByteValue) {
  std::string text;
  // Covers the zero byte and values that are negative as a signed char. With 256 characters the
  // text also uses the 16-bit length form.
  for (int b = 0; b < 256; ++b) text.push_back(static_cast<char>(b));
  Archive ar;
  ar.WriteString(text);
  Archive in(ar.Bytes());
  EXPECT_EQ(in.ReadString(), text);
}

TEST(Archive, StringArrayCountTakesTheFormItsSizeNeeds) {
  struct Case {
    std::size_t count;
    std::string prefix;
  };
  // A count has at least 16 bits, unlike a text length. FFFF announces a 32-bit count, so 0xFFFE
  // is the last short one and 0xFFFF itself already needs the long form.
  const Case cases[] = {
      {0, Bytes({0x00, 0x00})},
      {3, Bytes({0x03, 0x00})},
      {0xFFFE, Bytes({0xFE, 0xFF})},
      {0xFFFF, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
      {0x10000, Bytes({0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<std::string> texts(c.count);
    // Mixes empty texts with lengths of 1 to 4: entry 7 is empty and entry 8 is "qqq".
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = i % 7 ? std::string(i % 5, 'q') : "";
    Archive ar;
    ar.WriteStringArray(texts);
    ASSERT_EQ(ar.Bytes().substr(0, c.prefix.size()), c.prefix);

    Archive in(ar.Bytes());
    EXPECT_EQ(in.ReadStringArray(), texts);
    EXPECT_TRUE(in.AtEnd());
  }
}

TEST(Archive, StringArrayIsTheCountThenEachText) {
  Archive ar;
  ar.WriteStringArray({"A4", "", "Letter"});
  // The empty text still takes its length byte, the single 0 between "A4" and "Letter".
  EXPECT_EQ(ar.Bytes(), Bytes({3, 0, 2, 'A', '4', 0, 6, 'L', 'e', 't', 't', 'e', 'r'}));
}

// Reads everything the writer below wrote, in the same order.
void ReadRecord(Archive& in) {
  // The values are dropped because only the throwing matters. A change to the writer's fields must
  // be repeated here in the same order.
  in.ReadU16();
  in.ReadString();
  in.ReadDouble();
  in.ReadString();
  in.ReadI32();
  in.ReadStringArray();
  in.ReadString();
  in.ReadU8();
}

TEST(Archive, TruncatedInputThrowsAtEveryPosition) {
  Archive ar;
  ar.WriteU16(10);
  ar.WriteString("PostScript File");
  ar.WriteDouble(0.25);
  // 300 characters need the 16-bit length and the 70000 below the 32-bit one, so some cuts fall
  // inside each form of prefix.
  ar.WriteString(std::string(300, 'm'));
  ar.WriteI32(-7);
  ar.WriteStringArray({"one", "two", std::string(70000, 'z')});
  ar.WriteString("");
  ar.WriteU8(1);
  const std::string full = ar.Bytes();
  {
    // The uncut record must read cleanly first; otherwise a mismatch between reader and writer
    // could pass for the expected error below.
    Archive in(full);
    ReadRecord(in);
    EXPECT_TRUE(in.AtEnd());
  }
  for (std::size_t n = 0; n < full.size(); ++n) {
    Archive in(std::string_view(full).substr(0, n));
    try {
      ReadRecord(in);
      ADD_FAILURE() << "no error for input cut at byte " << n;
      // Stops at the first bad cut, as tens of thousands of positions could otherwise each report
      // a failure.
      break;
    } catch (const ArchiveException& e) {
      const std::string what = e.what();
      if (what.find("left") == std::string::npos) {
        ADD_FAILURE() << "unclear message for input cut at byte " << n << ": " << what;
        break;
      }
    }
  }
}

TEST(Archive, DamagedLengthFieldsThrowWithoutAllocating) {
  struct Case {
    const char* name;
    std::string bytes;
    bool array;
    const char* message;
  };
  // Each message must name the claimed number, which ties the error to the length field: FF 00 10
  // is 0x1000, or 4096 characters. In the last case the count of 2 and the entry "a" are valid,
  // and the second entry claims 9 characters with one byte left.
  const Case cases[] = {
      {"byte length past the end", Bytes({0x05, 'a', 'b'}), false, "claims 5 characters"},
      {"16-bit length past the end", Bytes({0xFF, 0x00, 0x10, 'a'}), false, "claims 4096 characters"},
      {"32-bit length of 4 GB", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}), false,
       "claims 4294967295 characters"},
      {"Unicode text marker", Bytes({0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0}), false, "Unicode"},
      {"array count past the end", Bytes({0x10, 0x00, 0x00}), true, "claims 16 entries"},
      {"32-bit array count of 4 G", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}), true,
       "claims 4294967295 entries"},
      {"array entry past the end", Bytes({0x02, 0x00, 0x01, 'a', 0x09, 'b'}), true, "claims 9 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Archive in(c.bytes);
    try {
      if (c.array) in.ReadStringArray();
      else in.ReadString();
      ADD_FAILURE() << "no error";
    } catch (const ArchiveException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Each archive works in one direction only, and the wrong call throws even when, as with "abc",
// there are bytes at hand.
TEST(Archive, WrongDirectionIsAnError) {
  Archive out;
  EXPECT_THROW(out.ReadU16(), ArchiveException);
  Archive in(std::string_view("abc"));
  EXPECT_THROW(in.WriteU8(1), ArchiveException);
  EXPECT_THROW(in.WriteString("x"), ArchiveException);
}

}  // namespace
}  // namespace vantor
