// The log as CSV: RFC 4180 quoting, CR LF rows, valid UTF-8, newest job last.
#include "joblog/CsvExport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/SampleRecord.h"

namespace serial_engraver::joblog {
namespace {

// One field case: the text as given and the field that CsvField must make of it.
struct FieldCase {
  const char* name;
  std::string text;
  std::string field;
  friend void PrintTo(const FieldCase& row, std::ostream* out) { *out << row.name; }
};

class CsvFields : public testing::TestWithParam<FieldCase> {};

// A field is quoted only when it holds a comma, a quote or a line break, or when it starts like a
// formula; quotes inside are doubled. Bytes that are not valid UTF-8 become U+FFFD, one for each
// byte, so the cut E2 82 and the overlong C0 AF give two each. ESC, BEL, DEL and the C1 control
// U+009B are written as \xNN text, using the code point and not its two bytes; a tab stays as it
// is.
TEST_P(CsvFields, AreQuotedOnlyWhenTheyMustBeAndRunNothing) {
  EXPECT_EQ(CsvField(GetParam().text), GetParam().field);
}

// A leading =, +, - or @, or a tab before =, gets an apostrophe and quotes. A signed number such
// as -0.05 or +3 is kept, but a lone - is not a number and gets the prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFields,
    testing::Values(FieldCase{"PlainTextAsItIs", "/jobs/plates.gc", "/jobs/plates.gc"},
                    FieldCase{"LeadingZerosKept", "000042", "000042"},
                    FieldCase{"EmptyStaysEmpty", "", ""},
                    FieldCase{"CommaQuoted", "a,b", "\"a,b\""},
                    FieldCase{"QuotesDoubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
                    FieldCase{"LineBreakQuoted", "two\r\nlines", "\"two\r\nlines\""},
                    FieldCase{"Utf8Kept", "/home/jos\xC3\xA9/pl\xC3\xA4te.gc",
                              "/home/jos\xC3\xA9/pl\xC3\xA4te.gc"},
                    FieldCase{"Latin1ByteReplaced", "/jobs/pl\xE4te.gc",
                              "/jobs/pl\xEF\xBF\xBDte.gc"},
                    FieldCase{"CutSequenceReplaced", "end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},
                    FieldCase{"OverlongSlashReplaced", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    // A terminal showing the file acts on none of them.
                    FieldCase{"EscapeAndBellEscaped", "a\x1B[31mred\x07", "a\\x1B[31mred\\x07"},
                    FieldCase{"DeleteAndC1Escaped", "x\x7Fy\xC2\x9Bz", "x\\x7Fy\\x9Bz"},
                    FieldCase{"TabKept", "a\tb", "a\tb"},
                    // A spreadsheet runs none of them as a formula.
                    FieldCase{"FormulaShownAsText", "=HYPERLINK(\"x\")",
                              "\"'=HYPERLINK(\"\"x\"\")\""},
                    FieldCase{"PlusFormulaShownAsText", "+1+cmd", "\"'+1+cmd\""},
                    FieldCase{"MinusFormulaShownAsText", "-2+3", "\"'-2+3\""},
                    FieldCase{"AtShownAsText", "@SUM(A1)", "\"'@SUM(A1)\""},
                    FieldCase{"TabBeforeAFormulaShownAsText", "\t=1", "\"'\t=1\""},
                    FieldCase{"NegativeNumberKept", "-0.05", "-0.05"},
                    FieldCase{"SignedWholeNumberKept", "+3", "+3"},
                    FieldCase{"JustAMinusShownAsText", "-", "\"'-\""}),
    [](const auto& row) { return std::string(row.param.name); });

// The older record keeps SampleRecord's values, and the fields it leaves unset come out empty
// between commas. The newer record sets every later column, so each value must land under its own
// header.
TEST(CsvExport, WritesAHeaderAndOneRowPerJobNewestLast) {
  JobRecord older = SampleRecord();
  older.id = 1;
  // The comma makes this path field quoted.
  older.output_path = "/jobs/a,b.gc";
  JobRecord newer = SampleRecord();
  newer.id = 2;
  newer.first_serial = "1011";
  newer.last_serial = "1011";
  newer.plate_count = 1;
  newer.state = "void";
  newer.reason = "scrapped, bent";
  newer.text_height = "3";
  newer.depth = "0.05";
  newer.safe_z = "5";
  newer.feed_rate = "250";
  newer.units = "mm";
  newer.spindle_rpm = "12000";
  newer.dwell = "1.5";
  newer.park_x = "-100";
  newer.park_y = "60.5";
  newer.park_z = "25";
  // The commas in fixture and slots make both of these fields quoted; the other texts pass as they
  // are.
  newer.fixture = "grid 3x2 pitch 1.5,1.5 rows skip 3";
  newer.filled_slots = "1,2,4,5,6";
  newer.job_date = "2026-02-03";
  newer.code_data = "PN 1234/{YYYY}-{N}";
  newer.code_module = "0.5";
  newer.code_tool = "flat:0.4";
  newer.rules = "mil130";

  std::ostringstream csv;
  // Rows follow the order of the vector given, here older then newer, and each row, the header
  // included, ends in CR LF.
  WriteCsv(csv, {older, newer});
  EXPECT_EQ(csv.str(),
            "job,time,first_serial,last_serial,plate_count,text_height,depth,safe_z,feed_rate,"
            "orientation,z_direction,arc_codes,controller,output_path,file_size,sha256,"
            "program_version,user,host,state,reason,units,spindle_rpm,dwell,park_x,park_y,"
            "park_z,format,digits,fixture,slots,date,code_data,code_module,code_tool,rules\r\n"
            "1,2026-05-04T13:02:11Z,1001,1010,10,0.124,.002,.050,10,2,plus,standard,standard,"
            "\"/jobs/a,b.gc\",4242,"
            "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08,0.1.0,operator,"
            "shop-pc,written,,inch,,,,,,{N},0,,,,,,,\r\n"
            "2,2026-05-04T13:02:11Z,1011,1011,1,3,0.05,5,250,2,plus,standard,standard,"
            "/jobs/plates.gc,4242,"
            "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08,0.1.0,operator,"
            "shop-pc,void,\"scrapped, bent\",mm,12000,1.5,-100,60.5,25,{N},0,"
            "\"grid 3x2 pitch 1.5,1.5 rows skip 3\",\"1,2,4,5,6\",2026-02-03,PN 1234/{YYYY}-{N},"
            "0.5,flat:0.4,mil130\r\n");
}

// A fixture job of seven plates in five slots (slot 3 skipped) with plate 3 made
// void on its own, a job void as a whole after its second plate was, and a listed
// job in a fixture of two slots, its texts as engraved and in order.
TEST(CsvExport, TextRowsGiveEachPlatesLoadSlotAndOwnState) {
  // Five filled slots per load: plates 1 to 5 take slots 1, 2, 4, 5 and 6 of load 1, and plates 6
  // and 7 take slots 1 and 2 of load 2. With digits 6, SN-{N} gives SN-000123 to SN-000129.
  JobRecord fixture = SampleRecord();
  fixture.id = 41;
  fixture.serial_format = "SN-{N}";
  fixture.digits = 6;
  fixture.first_serial = "SN-000123";
  fixture.last_serial = "SN-000129";
  fixture.plate_count = 7;
  fixture.filled_slots = "1,2,4,5,6";
  // With slots left empty, as the first test's sample row shows, each plate takes slot 1 of a load
  // of its own. The whole job being void makes every plate void: plate 1 carries the job's reason
  // and plate 2 its own.
  JobRecord scrapped = SampleRecord();
  scrapped.id = 42;
  scrapped.first_serial = "1001";
  scrapped.last_serial = "1002";
  scrapped.plate_count = 2;
  scrapped.state = "void";
  scrapped.reason = "wrong stock";
  // Listed texts are engraved in list order. Slots 2 and 3 put plate 3 in slot 2 of load 2, and
  // =A1 goes through the same formula guard that CsvField applies.
  JobRecord listed = SampleRecord();
  listed.id = 43;
  listed.serial_format = std::string(kListedFormat);
  listed.texts = {"LOT 9", "=A1", "B2"};
  listed.first_serial = "LOT 9";
  listed.last_serial = "B2";
  listed.plate_count = 3;
  listed.filled_slots = "2,3";

  std::ostringstream csv;
  WriteTextsCsvHeader(csv);
  // Plate 3's own void makes only that row void, with its reason quoted because of the comma.
  WriteTextsCsvRows(csv, fixture, {PlateVoid{41, 3, "cracked, bent", "2026-05-05T08:00:00Z"}});
  WriteTextsCsvRows(csv, scrapped, {PlateVoid{42, 2, "chipped", "2026-05-05T08:00:00Z"}});
  WriteTextsCsvRows(csv, listed, {});
  EXPECT_EQ(csv.str(),
            "job,plate,load,slot,text,state,reason\r\n"
            "41,1,1,1,SN-000123,written,\r\n"
            "41,2,1,2,SN-000124,written,\r\n"
            "41,3,1,4,SN-000125,void,\"cracked, bent\"\r\n"
            "41,4,1,5,SN-000126,written,\r\n"
            "41,5,1,6,SN-000127,written,\r\n"
            "41,6,2,1,SN-000128,written,\r\n"
            "41,7,2,2,SN-000129,written,\r\n"
            "42,1,1,1,1001,void,wrong stock\r\n"
            "42,2,2,1,1002,void,chipped\r\n"
            "43,1,1,2,LOT 9,written,\r\n"
            "43,2,1,3,\"'=A1\",written,\r\n"
            "43,3,2,2,B2,written,\r\n");
}

// The first CR LF is the last two characters, so the header is the only line.
TEST(CsvExport, AnEmptyLogIsTheHeaderAlone) {
  std::ostringstream csv;
  WriteCsv(csv, {});
  EXPECT_EQ(csv.str().find("job,time,"), 0U);
  EXPECT_EQ(csv.str().find("\r\n"), csv.str().size() - 2);
}

}  // namespace
}  // namespace serial_engraver::joblog
