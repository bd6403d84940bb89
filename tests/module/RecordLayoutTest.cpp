// The layout of SCRIPT_INIT and TRN_RESULTS in this build, checked field by field and through the raw bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "RecordLayout.h"

namespace {

TEST(RecordLayout, EveryFieldLiesWhereTheHostExpectsIt) {
  EXPECT_EQ(sizeof(SCRIPT_INIT), kScriptInitSize);
  EXPECT_EQ(sizeof(TRN_RESULTS), kResultsSize);
  for (const FieldPlace& field : kRecordFields) EXPECT_EQ(field.offset, field.expected) << field.name;
}

template <typename T>
T ReadAt(const TRN_RESULTS& record, std::size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
  return value;
}

// A host reads the record as bytes; the values must appear at the published offsets.
TEST(RecordLayout, ValuesAppearAtTheirByteOffsets) {
  TRN_RESULTS record{};
  record.CzasPracy = 0.25;
  record.Corrections = 7;
  record.MeanReaction = 2.4f;
  record.Props = "Poziom=1;";
  record.Percent = 99.0;
  record.UsrBreak = true;
  const bool narrow = sizeof(void*) == 4;
  EXPECT_EQ(ReadAt<double>(record, 8), 0.25);
  EXPECT_EQ(ReadAt<std::int32_t>(record, 64), 7);
  EXPECT_EQ(ReadAt<float>(record, 80), 2.4f);
  EXPECT_EQ(ReadAt<const char*>(record, narrow ? 88 : 96), record.Props);
  EXPECT_EQ(ReadAt<double>(record, narrow ? 96 : 104), 99.0);
  EXPECT_TRUE(ReadAt<bool>(record, narrow ? 104 : 112));
}

TEST(RecordLayout, IdentityFieldsAreFixedCharacterArrays) {
  SCRIPT_INIT info{};
  EXPECT_EQ(sizeof info.Group, 50u);
  EXPECT_EQ(sizeof info.DisplayName, 80u);
  EXPECT_EQ(sizeof info.CodeName, 30u);
}

}  // namespace
