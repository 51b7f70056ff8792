// The timing rules on files: met files read through the record layer (with
// and without the 29-record header), the refusals of met files the search
// cannot use, and a whole run from PLCROP.DAT, SCEN.DAT and the met files of
// an installation drive to JOV.TXT.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/met_layout.h"
#include "common/record_file.h"
#include "shell/druv_tables.h"
#include "shell/intmet.h"
#include "shell/met_file.h"
#include "tests/shell/druv_fixture.h"
#include "tests/support/test_support.h"

namespace {

using shell::MetPrecipitation;
using shell::MetStatus;
using shell_test::Put;
using shell_test::PutRight;
using shell_test::TempDrive;

/// One data record, 1X, 3I2, 5F10.0 (the year as two digits).
std::string MetRecord(int month, int day, int year, const std::string& rain) {
  char head[16];
  std::snprintf(head, sizeof head, " %2d%2d%2d", month, day, year % 100);
  std::string record = head;
  record += std::string(10 - rain.size(), ' ') + rain;
  record += "      12.5      -3.1       0.0     250.0";  // read, not used
  return record;
}

/// The records of `years` calendar years from 1975, every day dry except
/// that the first record of the first year holds `first_rain`.
std::vector<std::string> CalendarYears(int years, const std::string& first_rain = "0.00") {
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::vector<std::string> records;
  for (int y = 1975; y < 1975 + years; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const int length = kLengths[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
      for (int d = 1; d <= length; ++d) {
        records.push_back(MetRecord(m, d, y, records.empty() ? first_rain : "0.00"));
      }
    }
  }
  return records;
}

std::string Lines(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& r : records) text += r + "\r\n";
  return text;
}

using vask_test::ReadFile;

class MetFileTest : public testing::Test {
 protected:
  MetStatus Read(const std::string& content) {
    drive_.Write("MET/TEST.MET", content);
    return shell::ReadMetFile(units_, shell::kMetUnit, "C:\\BLENK\\VASK\\MET\\TEST.MET", met_).status;
  }
  TempDrive drive_;
  common::UnitTable units_{drive_.Environment()};
  MetPrecipitation met_;
};

TEST_F(MetFileTest, DataBeginAtRecordOneWithoutHeader) {
  ASSERT_EQ(Read(Lines(CalendarYears(20, "0.70"))), MetStatus::kOk);
  EXPECT_EQ(met_.P(1, 1), 0.7f);
  EXPECT_EQ(met_.ny, 21);  // twenty complete years
  EXPECT_EQ(met_.days[1], 366);  // 1976
  EXPECT_EQ(met_.days[2], 365);
}

TEST_F(MetFileTest, DataBeginAtRecordThirtyAfterAStarHeader) {
  // Records 2 to 29 look like data that would close 28 years and carry rain;
  // none of them may be read.
  std::vector<std::string> records = {"* header of the weather station"};
  for (int r = 2; r <= 29; ++r) records.push_back(MetRecord(12, 31, 74, "9.00"));
  for (const std::string& data : CalendarYears(5, "0.35")) records.push_back(data);
  ASSERT_EQ(Read(Lines(records)), MetStatus::kOk);
  EXPECT_EQ(met_.P(1, 1), 0.35f);
  EXPECT_EQ(met_.ny, 6);
}

TEST_F(MetFileTest, StarAnywhereButColumnOneIsData) {
  // " *..." is not a header: record 1 is a data record (month and day blank).
  std::vector<std::string> records = CalendarYears(1, "0.40");
  records.insert(records.begin(), " " + std::string(6, ' ') + "      0.25");
  ASSERT_EQ(Read(Lines(records)), MetStatus::kOk);
  EXPECT_EQ(met_.P(1, 1), 0.25f);
  EXPECT_EQ(met_.P(1, 2), 0.40f);
  EXPECT_EQ(met_.days[0], 366);
}

TEST_F(MetFileTest, AYearEndsAtThe31December) {
  // Three records, the second a 31 December: year 1 holds two days, year 2
  // one; ny is 2 (one complete year plus one).
  ASSERT_EQ(Read(Lines({MetRecord(12, 30, 75, "0.10"), MetRecord(12, 31, 75, "0.20"),
                        MetRecord(1, 1, 76, "0.30")})),
            MetStatus::kOk);
  EXPECT_EQ(met_.ny, 2);
  EXPECT_EQ(met_.P(1, 2), 0.2f);
  EXPECT_EQ(met_.P(2, 1), 0.3f);
  EXPECT_EQ(met_.P(2, 2), 0.0f);
}

TEST_F(MetFileTest, RefusesWhatTheStoreCannotHold) {
  struct Row {
    const char* name;
    std::string content;
    MetStatus status;
  };
  std::vector<std::string> long_year;
  for (int d = 1; d <= 367; ++d) long_year.push_back(MetRecord(1, 1, 75, "0.00"));
  std::vector<std::string> many_years;
  for (int y = 1; y <= 66; ++y) {
    many_years.push_back(MetRecord(1, 1, y, "0.00"));
    many_years.push_back(MetRecord(12, 31, y, "0.00"));
  }
  std::vector<std::string> just_66 = many_years;
  many_years.push_back(MetRecord(1, 1, 67, "0.00"));
  std::vector<std::string> header_only = {"*"};
  for (int r = 2; r <= 29; ++r) header_only.push_back("header");
  const std::vector<Row> rows = {
      {"empty file", "", MetStatus::kNoData},
      {"header only", Lines(header_only), MetStatus::kNoData},
      {"header cut short", "*\r\nline 2\r\nline 3\r\n", MetStatus::kNoData},
      {"367 records in a year", Lines(long_year), MetStatus::kTooManyDays},
      {"a record in year 67", Lines(many_years), MetStatus::kTooManyYears},
      {"66 complete years", Lines(just_66), MetStatus::kOk},
  };
  for (const Row& row : rows) EXPECT_EQ(Read(row.content), row.status) << row.name;
}

/// The file read statement by statement through the record layer with the
/// met layout, each record added to the store as the timing rules add it.
MetPrecipitation ThroughTheRecordLayer(common::UnitTable& units, const std::string& path) {
  const common::MetLayouts& layout = common::LayoutsOf<common::MetLayouts>();
  MetPrecipitation met;
  units.Open(40, path, common::OpenMode::kMustExist);
  std::string first(1, ' ');
  common::InList first_in;
  first_in >> first;
  common::IoStatus st = units.Read(40, layout.first, first_in, common::Branch::kEnd);
  if (st == common::IoStatus::kOk && first[0] == '*') {
    st = units.Read(40, layout.header, common::InList{}, common::Branch::kEnd);
  } else if (st == common::IoStatus::kOk) {
    units.Rewind(40);
  }
  while (st == common::IoStatus::kOk) {
    int32_t month = 0, day = 0, year = 0;
    float values[5] = {0, 0, 0, 0, 0};
    common::InList in;
    in >> month >> day >> year;
    in.Section(values, 5);
    if (units.Read(40, layout.day, in, common::Branch::kEnd) != common::IoStatus::kOk) break;
    if (shell::AddMetRecord(met, month, day, values[0]).status != MetStatus::kOk) break;
  }
  units.Close(40);
  return met;
}

TEST_F(MetFileTest, ReadsEveryRecordAsTheRecordLayerDoes) {
  // Random files of records in every shape the layout reads without fail:
  // fields of blanks, signs, points, exponents, digits with blanks between
  // them, long mantissas; records shorter and longer than the 57 columns;
  // CR LF, LF and CR line ends, and a last record without one; a header or
  // none. The shell reads them itself; it must store what the record layer's
  // statements store.
  std::mt19937 rng(97);
  const char* reals[] = {"      0.25", "     -3.10", "      12.5", "         0", "          ", "    1.5E-1",
                         "      +2.0", "  1 2.5   ", "0.33333333", "   .5     ", "  -0.00   ", "  7.       ",
                         "123456789.", "  1.0D+01 ", "    2.5-01", "   16777217", "      9999"};
  const char* twos[] = {" 1", "12", "  ", "1 ", "01", "-1", "+3"};
  const char* ends[] = {"\r\n", "\n", "\r"};
  for (int file = 0; file < 60; ++file) {
    std::string text;
    if (file % 3 == 0) {
      text += "* header\r\n";
      for (int r = 2; r <= 29; ++r) text += "header " + std::to_string(r) + "\r\n";
    }
    const int records = 30 + static_cast<int>(rng() % 800);
    for (int r = 0; r < records; ++r) {
      const bool closes = rng() % 60 == 0;
      std::string record = " ";
      record += closes ? "1231" : std::string(twos[rng() % 7]) + twos[rng() % 7];
      record += twos[rng() % 7];
      for (int f = 0; f < 5; ++f) record += std::string(reals[rng() % 17]).substr(0, 10);
      if (rng() % 7 == 0) record += "  trailing columns that are not read";
      // A short record, read padded with blanks (cut between fields: a cut
      // field may be one the layer refuses, such as "1.5E").
      static const size_t kCuts[] = {0, 1, 3, 5, 7, 17, 27, 37, 47};
      if (rng() % 11 == 0) record.resize(kCuts[rng() % 9]);
      if (rng() % 13 == 0) record = std::string(rng() % 70, ' ');
      text += record;
      if (r + 1 < records || rng() % 2 == 0) text += ends[rng() % 3];
    }
    ASSERT_EQ(Read(text) == MetStatus::kOk || Read(text) == MetStatus::kTooManyDays, true) << "file " << file;
    Read(text);
    const MetPrecipitation expected = ThroughTheRecordLayer(units_, "C:\\BLENK\\VASK\\MET\\TEST.MET");
    ASSERT_EQ(met_.ny, expected.ny) << "file " << file;
    ASSERT_EQ(met_.days, expected.days) << "file " << file;
    for (size_t y = 0; y < expected.years.size(); ++y)
      for (size_t d = 0; d < shell::kMetMaxDays; ++d) {
        const float a = met_.years[y][d], b = expected.years[y][d];
        ASSERT_TRUE(std::memcmp(&a, &b, sizeof a) == 0) << "file " << file << ", year " << y + 1 << ", day " << d + 1
                                                        << ": " << a << " against " << b;
      }
  }
}

TEST_F(MetFileTest, AMissingFileIsReportedAndNotCreated) {
  const shell::MetReadResult result =
      shell::ReadMetFile(units_, shell::kMetUnit, "C:\\BLENK\\VASK\\MET\\NONE.MET", met_);
  EXPECT_EQ(result.status, MetStatus::kMissing);
  EXPECT_FALSE(std::filesystem::exists(drive_.Vask("MET/NONE.MET")));
}

// --- a whole run on an installation drive -------------------------------------------

/// PLCROP.DAT with crop record 1 whose scenario block s gives the emergence
/// date `ddmm[s]` and the met file `met[s]`; SCEN.DAT with four records.
void WriteTables(const TempDrive& drive, const std::array<std::string, 4>& ddmm,
                 const std::array<std::string, 4>& met,
                 const std::array<std::array<int, 6>, 4>& years) {
  std::string crop(shell::kCropRecordLength, ' ');
  Put(crop, 1, "Test crop");
  for (int s = 0; s < 4; ++s) {
    const int b = 54 + 70 * s;
    Put(crop, b + 19, ddmm[static_cast<size_t>(s)]);
    Put(crop, b + 59, met[static_cast<size_t>(s)]);
  }
  drive.Write("DRUV/PLCROP.DAT", crop);
  std::string scen;
  for (int s = 0; s < 4; ++s) {
    std::string record(shell::kScenarioRecordLength, ' ');
    Put(record, 1, "R" + std::to_string(s + 1));
    for (int k = 0; k < 6; ++k) {
      PutRight(record, 22 + 5 * k, 26 + 5 * k,
               std::to_string(years[static_cast<size_t>(s)][static_cast<size_t>(k)]));
    }
    scen += record;
  }
  drive.Write("DRUV/SCEN.DAT", scen);
}

class IntmetRunTest : public testing::Test {
 protected:
  IntmetRunTest() {
    std::filesystem::create_directories(drive_.root() / "C" / "proj");
    // R2 selected: emergence 25 March (84), window 59..88, interval 7, met
    // file R2.MET; class 3 with the next-year flag picks 1975 + 1: year 2.
    WriteTables(drive_, {"    ", "2503", "    ", "    "}, {"", "R2.MET", "", ""},
                {{{1980, 1981, 1982, 0, 0, 0}, {1976, 1977, 1975, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0}}});
    records_.i1scen = {0, 1, 0, 0};
    records_.i1prop = 1;
    records_.int01[1] = {59, 88, 7};
  }
  common::Status Run() {
    return shell::intmet(units_, "C:", "C:\\proj   ", 1, records_, nullptr);
  }
  std::filesystem::path Jov() const { return drive_.root() / "C" / "proj" / "JOV.TXT"; }

  TempDrive drive_;
  common::UnitTable units_{drive_.Environment()};
  shell::TimingRecords records_;
};

TEST_F(IntmetRunTest, WritesTheReportOfAWholeRun) {
  // Twenty dry years: every day is forced; year 2 (1976) starts on 59 + 1,
  // the day shown as 29-Feb-1976. The report is the hand-written one.
  drive_.Write("MET/R2.MET", Lines(CalendarYears(20)));
  drive_.Write("../../proj/JOV.TXT", std::string(5000, 'x'));  // a longer old report
  const common::Status result = Run();
  ASSERT_TRUE(result.ok()) << result.message();
  EXPECT_EQ(ReadFile(Jov()), ReadFile(std::filesystem::path(VASK_TEST_DATA) / "jov_one_scenario.txt"));
  EXPECT_EQ(records_.jd[1][1], 60);
  EXPECT_EQ(records_.ay[1][1], 76);
  EXPECT_EQ(records_.sel[1], 2);
}

TEST_F(IntmetRunTest, ReadsAMetFileWithAHeader) {
  std::vector<std::string> records = {"*LOCATION R2"};
  for (int r = 2; r <= 29; ++r) records.push_back("* remark " + std::to_string(r));
  for (const std::string& data : CalendarYears(20)) records.push_back(data);
  drive_.Write("MET/R2.MET", Lines(records));
  const common::Status result = Run();
  ASSERT_TRUE(result.ok()) << result.message();
  EXPECT_EQ(ReadFile(Jov()), ReadFile(std::filesystem::path(VASK_TEST_DATA) / "jov_one_scenario.txt"));
}

TEST_F(IntmetRunTest, RainOfTheFileDecidesTheDay) {
  // R1 alone: window 90..120 (F 90 gives class 1, and the class-1 year 1975
  // is year 1), emergence 10 April (E 100), header file. 1.5 cm falls on
  // 15 April 1975, record 31 + 28 + 31 + 15 = 105 of the year, which is s(104)
  // of the series. Candidate d sums s(d+1) to s(d+10): d = 94 is the first
  // that reaches s(104), and it is dry around, so the application is Julian
  // day 94, 04-Apr-1975.
  WriteTables(drive_, {"1004", "    ", "    ", "    "}, {"R1.MET", "", "", ""},
              {{{1975, 1976, 1977, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                {0, 0, 0, 0, 0, 0}}});
  records_.i1scen = {1, 0, 0, 0};
  records_.int01[0] = {90, 120, 10};
  std::vector<std::string> records = {"*STATION"};
  for (int r = 2; r <= 29; ++r) records.push_back("*");
  std::vector<std::string> data = CalendarYears(20);
  data[104] = MetRecord(4, 15, 75, "1.50");
  records.insert(records.end(), data.begin(), data.end());
  drive_.Write("MET/R1.MET", Lines(records));
  const common::Status result = Run();
  ASSERT_TRUE(result.ok()) << result.message();
  EXPECT_EQ(records_.jd[0][0], 94);
  EXPECT_EQ(records_.ay[0][0], 75);
  EXPECT_EQ(records_.sel[0], 1);
  const std::string report = ReadFile(Jov());
  // Three blank dates follow, each after one blank; the last 1X writes nothing.
  const std::string line21 = "Application dates selected by JOV" + std::string(17 + 2, ' ') +
                             "04-Apr-1975" + std::string(3 * 12, ' ') + "\r\n";
  EXPECT_EQ(report.substr(report.size() - line21.size()), line21);
}

TEST_F(IntmetRunTest, RefusesMetFilesItCannotUse) {
  struct Row {
    const char* name;
    const char* content;  // nullptr: no file
    std::string message;
  };
  const std::string path = "C:\\BLENK\\VASK\\MET\\R2.MET";
  const std::string five_years = Lines(CalendarYears(5));
  std::string nineteen_and_a_half = Lines(CalendarYears(20));
  nineteen_and_a_half.resize(nineteen_and_a_half.size() / 40 * 39);
  nineteen_and_a_half.resize(nineteen_and_a_half.rfind("\r\n") + 2);
  // Ten years, then blank records: they never close the eleventh year.
  std::vector<std::string> blank_tail = CalendarYears(10);
  blank_tail.insert(blank_tail.end(), 367, "");
  const std::string blank_records = Lines(blank_tail);
  // A header, then 367 days without a 31 December.
  std::vector<std::string> long_year = {"* station"};
  for (int r = 2; r <= 29; ++r) long_year.push_back("* header");
  for (int d = 1; d <= 367; ++d) long_year.push_back(MetRecord(1, 1, 75, "0.00"));
  const std::string no_year_end = Lines(long_year);
  std::vector<std::string> many_years;
  for (int y = 1; y <= 67; ++y) {
    many_years.push_back(MetRecord(1, 1, y, "0.00"));
    many_years.push_back(MetRecord(12, 31, y, "0.00"));
  }
  const std::string years_67 = Lines(many_years);
  const std::vector<Row> rows = {
      {"missing", nullptr, "Met file " + path + " of scenario R2 does not exist."},
      {"blank records", blank_records.c_str(),
       "Met file " + path + " of scenario R2 cannot be used: record 3654 of R2.MET is blank."},
      {"a year without its 31 December", no_year_end.c_str(),
       "Met file " + path + " of scenario R2 cannot be used: record 396 of R2.MET is day 367 of year 1; a "
       "year ends with its record of 31 December."},
      {"67 years", years_67.c_str(),
       "Met file " + path + " of scenario R2 holds more than 66 years: record 133 of R2.MET begins year 67."},
      {"empty", "", "Met file " + path + " of scenario R2 holds no weather records."},
      {"five years", five_years.c_str(),
       "Met file " + path + " of scenario R2 holds 5 complete years; the timing rules need 20."},
      {"nineteen years and a part", nineteen_and_a_half.c_str(),
       "Met file " + path + " of scenario R2 holds 19 complete years; the timing rules need 20."},
  };
  for (const Row& row : rows) {
    std::filesystem::remove(drive_.Vask("MET/R2.MET"));
    if (row.content != nullptr) drive_.Write("MET/R2.MET", row.content);
    const shell::TimingRecords before = records_;
    const common::Status result = Run();
    EXPECT_FALSE(result.ok()) << row.name;
    EXPECT_EQ(result.message(), row.message) << row.name;
    EXPECT_TRUE(records_ == before) << row.name;
    EXPECT_FALSE(std::filesystem::exists(Jov())) << row.name;
    EXPECT_EQ(std::filesystem::exists(drive_.Vask("MET/R2.MET")), row.content != nullptr)
        << row.name;
  }
}


TEST_F(IntmetRunTest, TheStoreKeepsDaysThatALaterFileDoesNotGive) {
  // R1 alone: F 364, Lst 365 (W 2), MI 1, emergence 1 January, so in leap
  // 1976 (year 2) the window is 365..366. Rain: 1.0 cm on the 366th record of
  // 1976 (s(365)) and 1.5 cm on 3 January 1977 (s(368)).
  //   s(365) wet: day 365 is wet itself; day 366 has it as its neighbour in
  //   passes 0 and 1 and is taken in pass 2 (wet sum from s(367) holds 1.5):
  //   366 wraps to Julian day 1 of 1977.
  //   s(365) dry: day 365 is dry around and s(368) lies in its wet period, so
  //   it is taken in pass 0: Julian day 365 of 1976.
  WriteTables(drive_, {"0101", "    ", "    ", "    "}, {"R1.MET", "", "", ""},
              {{{1975, 1976, 1977, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                {0, 0, 0, 0, 0, 0}}});
  records_.i1scen = {1, 0, 0, 0};
  records_.int01[0] = {364, 365, 1};
  std::vector<std::string> full = CalendarYears(20);
  const size_t dec31_1976 = 365 + 365;  // index of the 366th record of 1976
  full[dec31_1976] = MetRecord(12, 31, 76, "1.00");
  full[dec31_1976 + 3] = MetRecord(1, 3, 77, "1.50");
  // The same weather with 1976 one record short (no 29 February) and its
  // last record dry: its 366th day is not in this file.
  std::vector<std::string> short_year = full;
  short_year.erase(short_year.begin() + 365 + 59);
  short_year[dec31_1976 - 1] = MetRecord(12, 31, 76, "0.00");

  drive_.Write("MET/R1.MET", Lines(full));
  ASSERT_TRUE(Run().ok());
  EXPECT_EQ(records_.jd[0][1], 1);
  EXPECT_EQ(records_.ay[1][0], 77);

  // The short file keeps the 366th day that the first file left.
  drive_.Write("MET/R1.MET", Lines(short_year));
  ASSERT_TRUE(Run().ok());
  EXPECT_EQ(records_.jd[0][1], 1);
  EXPECT_EQ(records_.ay[1][0], 77);

  // A fresh store: that day is dry.
  shell::TimingRecords fresh;
  fresh.i1scen = records_.i1scen;
  fresh.i1prop = 1;
  fresh.int01 = records_.int01;
  records_ = fresh;
  ASSERT_TRUE(Run().ok());
  EXPECT_EQ(records_.jd[0][1], 365);
  EXPECT_EQ(records_.ay[1][0], 76);
}

}  // namespace
