// The symbols libzint makes for the program: square ECC200 sizes chosen or
// asked for, refusals, the identifier's envelope byte for byte, and every symbol
// read back by an independent decoder to exactly the data given.
#include <gtest/gtest.h>

#include <string>

#include "ReadCodeImage.h"
#include "datamatrix/EncodeDataMatrix.h"
#include "datamatrix/UniqueIdentifier.h"
#include "datamatrix/ZintLibrary.h"

namespace serial_engraver::datamatrix {
namespace {

// The name becomes the test's name in the suite below. With asked left at 0 the encoder picks the
// size; otherwise the asked size must be kept even when a smaller one would hold the data.
struct SizeRow {
  const char* name;
  std::string data;
  int asked = 0;     // 0: the smallest that holds the data
  int expected = 0;  // rows of the symbol made
};

class SymbolSize : public ::testing::TestWithParam<SizeRow> {};

TEST_P(SymbolSize, IsTheSmallestSquareThatHoldsTheDataOrTheOneAskedFor) {
  const SizeRow& row = GetParam();
  const EncodeResult result = EncodeDataMatrix(row.data, row.asked);
  // The assertion stops the test before std::get, which would throw on a result that holds a
  // problem. gtest builds the streamed message only on failure, when ProblemOf is not null, so the
  // dereference happens only then.
  ASSERT_EQ(ProblemOf(result), nullptr) << ProblemOf(result)->detail;
  const CodeMatrix& matrix = std::get<CodeMatrix>(result);
  EXPECT_EQ(matrix.rows, row.expected);
  // Dark holds one flag per module, and the symbol is square, so 10 rows gives 100 flags.
  EXPECT_EQ(matrix.dark.size(), static_cast<std::size_t>(row.expected * row.expected));
  // The finder pattern: the left column and the bottom row are solid.
  for (int i = 0; i < matrix.rows; ++i) {
    EXPECT_TRUE(matrix.Dark(i, 0)) << "row " << i;
    EXPECT_TRUE(matrix.Dark(matrix.rows - 1, i)) << "column " << i;
  }
  // Drawing and decoding the symbol checks the bytes themselves, control characters included, not
  // only the symbol's shape.
  EXPECT_EQ(testing::ReadCodeImage(testing::DrawMatrix(matrix)), row.data);
}

// Worked sizes: "123456" fits 10 rows but "1234567" needs 12. Asking for 16 keeps 16 even though
// 10 would do, and asking for exactly 12 keeps 12.
INSTANTIATE_TEST_SUITE_P(
    Rows, SymbolSize,
    ::testing::Values(SizeRow{"SixDigitsFitTheSmallest", "123456", 0, 10},
                      SizeRow{"SevenDigitsNeedTwelveRows", "1234567", 0, 12},
                      SizeRow{"ElevenDigitsNeedFourteenRows", "12345678901", 0, 14},
                      SizeRow{"AFormattedSerialWithLetters", "SN-26000123", 0, 14},
                      SizeRow{"ALargerSizeAskedForIsKept", "123456", 16, 16},
                      SizeRow{"TheExactSizeAskedForIsKept", "1234567", 12, 12},
                      SizeRow{"ControlCharactersAreBytes", std::string("A\x1d" "B\x1e\x04"), 0, 12}),
    [](const ::testing::TestParamInfo<SizeRow>& row) { return std::string(row.param.name); });

// When a row sets no problem, it expects Refused.
struct RefusalRow {
  const char* name;
  std::string data;
  int asked = 0;
  EncodeProblem problem = EncodeProblem::Refused;
};

class EncodeRefusal : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(EncodeRefusal, GivesNoSymbol) {
  const RefusalRow& row = GetParam();
  const EncodeResult result = EncodeDataMatrix(row.data, row.asked);
  // This must hold before the next line dereferences ProblemOf.
  ASSERT_NE(ProblemOf(result), nullptr);
  EXPECT_EQ(ProblemOf(result)->problem, row.problem) << ProblemOf(result)->detail;
}

// Eleven digits need 14 rows, so asking for 10 gives TooLong, not Refused. Sizes 11 and 8 are
// refused whatever the data's length.
INSTANTIATE_TEST_SUITE_P(
    Rows, EncodeRefusal,
    ::testing::Values(RefusalRow{"NoData", "", 0, EncodeProblem::Empty},
                      RefusalRow{"DataTooLongForTheSizeAskedFor", "12345678901", 10,
                                 EncodeProblem::TooLong},
                      RefusalRow{"DataTooLongForAnySize", std::string(3200, 'x'), 0,
                                 EncodeProblem::TooLong},
                      RefusalRow{"ASizeThatIsNoSquare", "123", 11, EncodeProblem::Refused},
                      RefusalRow{"ARectangularSize", "123", 8, EncodeProblem::Refused}),
    [](const ::testing::TestParamInfo<RefusalRow>& row) { return std::string(row.param.name); });

// ZintLibraryLoaded is checked only after a successful encode.
TEST(ZintLibrary, IsLoadedOnceACodeIsMade) {
  ASSERT_EQ(ProblemOf(EncodeDataMatrix("1")), nullptr);
  EXPECT_TRUE(ZintLibraryLoaded());
}

TEST(UniqueIdentifier, IsTheFormat06EnvelopeByteForByte) {
  const auto data = IdentifierData("0CVA5", "1234", "786950");
  ASSERT_TRUE(std::holds_alternative<std::string>(data));
  // The literal is split after each \x1e and \x1d so that the hex escape does not swallow the
  // digits that follow. The envelope is the header, then each field with its qualifier, separated
  // by \x1d, ending with \x1e\x04. The concatenated form is "D" followed by the three fields with
  // no separators.
  EXPECT_EQ(std::get<std::string>(data),
            std::string("[)>\x1e" "06\x1d" "17V0CVA5\x1d" "1P1234\x1d" "S786950\x1e\x04"));
  EXPECT_EQ(ConcatenatedIdentifier("0CVA5", "1234", "786950"), "D0CVA51234786950");
}

TEST(UniqueIdentifier, IsReadBackWithItsEnvelope) {
  const std::string data =
      std::get<std::string>(IdentifierData("1ABC9", "PN-77/A", "SN000042"));
  // The part number's '-' and '/' are accepted. The envelope's control characters must survive
  // encoding and decoding.
  const EncodeResult result = EncodeDataMatrix(data);
  ASSERT_EQ(ProblemOf(result), nullptr) << ProblemOf(result)->detail;
  EXPECT_EQ(testing::ReadCodeImage(testing::DrawMatrix(std::get<CodeMatrix>(result))), data);
}

struct IdentifierRow {
  const char* name;
  std::string cage;
  std::string part;
  std::string serial;
  IdentifierProblem problem = IdentifierProblem::PartEmpty;
  // The offending character; empty for problems of length or case.
  std::string what;
};

class IdentifierRefusal : public ::testing::TestWithParam<IdentifierRow> {};

TEST_P(IdentifierRefusal, NamesWhatIsWrong) {
  const IdentifierRow& row = GetParam();
  const auto data = IdentifierData(row.cage, row.part, row.serial);
  ASSERT_TRUE(std::holds_alternative<IdentifierError>(data));
  EXPECT_EQ(std::get<IdentifierError>(data).problem, row.problem);
  EXPECT_EQ(std::get<IdentifierError>(data).what, row.what);
}

// Small letters in the cage count as CageNotFiveCharacters, the same problem as a wrong length.
// Part numbers fail at 33 characters and serials at 31. Only the character problems name what was
// rejected: a space in the part, a full stop in the serial.
INSTANTIATE_TEST_SUITE_P(
    Rows, IdentifierRefusal,
    ::testing::Values(
        IdentifierRow{"CageOfFourCharacters", "0CVA", "1234", "1", IdentifierProblem::CageNotFiveCharacters, ""},
        IdentifierRow{"CageInSmallLetters", "0cva5", "1234", "1", IdentifierProblem::CageNotFiveCharacters, ""},
        IdentifierRow{"NoPartNumber", "0CVA5", "", "1", IdentifierProblem::PartEmpty, ""},
        IdentifierRow{"PartNumberTooLong", "0CVA5", std::string(33, 'P'), "1", IdentifierProblem::PartTooLong, ""},
        IdentifierRow{"PartNumberWithASpace", "0CVA5", "12 34", "1", IdentifierProblem::PartCharacter, " "},
        IdentifierRow{"SerialWithAFullStop", "0CVA5", "1234", "SN.42", IdentifierProblem::SerialCharacter, "."},
        IdentifierRow{"SerialTooLong", "0CVA5", "1234", std::string(31, '1'), IdentifierProblem::SerialTooLong, ""}),
    [](const ::testing::TestParamInfo<IdentifierRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver::datamatrix
