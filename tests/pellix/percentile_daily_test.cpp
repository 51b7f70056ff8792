// The percentile file, the daily series file and the seasonal window.
#include <gtest/gtest.h>

#include "PELLIX/daily_series.h"
#include "PELLIX/percentile.h"
#include "PELLIX/readin.h"
#include "tests/pellix/loader_result_set.h"

namespace pellix {
namespace {

using testing::TestGrapher;

using testing::DailyText;
using testing::NewState;
using testing::PercentileText;
using testing::TempDrives;

/// A state as the first half of the loader leaves it.
TestGrapher LoadedState(const TempDrives& d, int nchem, int startyear, int startmonth) {
  // Sets only the fields the readers under test use: compound count, start year and month, and the
  // first result file name.
  auto st = NewState(d);
  st->intc.nchem = nchem;
  st->startyear = startyear;
  st->startmonth = startmonth;
  // DailySeriesPath takes characters 2 to 7 of this name, "R1MAIZ", so each daily test writes its
  // series as R1MAIZ.ZTS.
  common::AssignBlankPadded(st->resfile(1), "CR1MAIZE.CNC");
  return st;
}

/// yymmdd of a date, as field 1 of the test's daily records.
float Ymd(int year, int month, int day) {
  // 1 May 1975 gives 75 * 10000 + 5 * 100 + 1 = 750501. That is well below 2^24, so the float
  // holds it exactly and EXPECT_EQ can compare it.
  return static_cast<float>((year - 1900) * 10000 + month * 100 + day);
}

TEST(Percentile, ReadsCodesPeriodsAndValuesOfThreeGroups) {
  TempDrives d;
  d.Write("CNC-80.ANN", PercentileText(3, 3));
  auto st = LoadedState(d, 1, 1975, 5);
  ReadPercentileFile(*st);
  EXPECT_EQ(st->nrec80, 3);
  EXPECT_EQ(st->code80(1), "A   ");
  EXPECT_EQ(st->code80(3), "C   ");
  // Periods are ten times the record plus the group. Values are 100 times the record, plus ten
  // times the last index, plus the middle index: val80(2,3,2) is 223.
  EXPECT_EQ(st->per80(2, 1), 21);
  EXPECT_EQ(st->per80(2, 3), 23);
  EXPECT_FLOAT_EQ(st->val80(2, 1, 1), 211.0f);
  EXPECT_FLOAT_EQ(st->val80(2, 3, 2), 223.0f);
  EXPECT_FLOAT_EQ(st->val80(3, 2, 3), 332.0f);
}

TEST(Percentile, FewerRecordsThanStatedKeepTheEarlierEntries) {
  TempDrives d;
  d.Write("CNC-80.ANN", PercentileText(9, 9));
  auto st = LoadedState(d, 1, 1975, 5);
  ReadPercentileFile(*st);
  // The second file states 9 and holds 4, with other values.
  std::string four = PercentileText(9, 4);
  // Record 1's code becomes "Q", so the test can tell which file a record came from.
  for (char& ch : four) {
    if (ch == 'A') ch = 'Q';
  }
  d.Write("CNC-80.ANN", four);
  // The -1 marker shows that record 1 is read again. Records 5 to 9 must still hold the first
  // file's "E", 92 and 933.
  st->val80(1, 1, 1) = -1.0f;
  ReadPercentileFile(*st);
  EXPECT_EQ(st->nrec80, 9);
  EXPECT_EQ(st->code80(1), "Q   ");
  EXPECT_FLOAT_EQ(st->val80(1, 1, 1), 111.0f);
  EXPECT_EQ(st->code80(5), "E   ");
  EXPECT_EQ(st->per80(9, 2), 92);
  EXPECT_FLOAT_EQ(st->val80(9, 3, 3), 933.0f);
}

TEST(Percentile, MoreThanNineRecordsReadTheFirstNine) {
  TempDrives d;
  d.Write("CNC-80.ANN", PercentileText(12, 12));
  auto st = LoadedState(d, 1, 1975, 5);
  ReadPercentileFile(*st);
  // Twelve stated and held records still give a count of nine; the tenth to twelfth never reach
  // the arrays.
  EXPECT_EQ(st->nrec80, 9);
  EXPECT_EQ(st->code80(9), "I   ");
}

TEST(PercentileDeath, MissingFileEndsTheProgram) {
  TempDrives d;
  auto st = LoadedState(d, 1, 1975, 5);
  // No file is written to the drives. The default fatal handler prints "caption: message" and
  // exits with status 1, and the message must name the file.
  EXPECT_EXIT(ReadPercentileFile(*st), ::testing::ExitedWithCode(1), "CNC-80.ANN");
}

TEST(DailySeries, PathTakesCharactersTwoToSeven) {
  TempDrives d;
  auto st = LoadedState(d, 1, 1975, 5);
  EXPECT_EQ(DailySeriesPath(*st), "C:\\PROJ\\R1MAIZ.ZTS");
  common::AssignBlankPadded(st->resfile(1), "AB");
  // "AB" padded with blanks gives "B" and five blanks as characters 2 to 7, and the blanks stay
  // inside the path.
  EXPECT_EQ(DailySeriesPath(*st), "C:\\PROJ\\B     .ZTS");
}

TEST(DailySeries, MayStartStoresThirteenMonthsAndOneDay) {
  TempDrives d;
  d.Write("R1MAIZ.ZTS", DailyText(1975, 1977));
  auto st = LoadedState(d, 1, 1975, 5);
  ReadDailySeries(*st);
  // 1 May 1975 to 30 April 1976 (366 days), 31 days of May 1976, 1 June 1976.
  EXPECT_EQ(st->ndays, 398);
  EXPECT_EQ(st->dayrec(1, 1), Ymd(1975, 5, 1));
  EXPECT_EQ(st->dayrec(1, 397), Ymd(1976, 5, 31));
  EXPECT_EQ(st->dayrec(1, 398), Ymd(1976, 6, 1));
  EXPECT_EQ(st->monday(1, 1, 1), Ymd(1975, 5, 1));
  EXPECT_EQ(st->monday(1, 1, 31), Ymd(1975, 5, 31));
  EXPECT_EQ(st->monday(2, 1, 1), Ymd(1975, 6, 1));
  EXPECT_EQ(st->monday(10, 1, 29), Ymd(1976, 2, 29));  // slot 10 is February 1976
  // Slot 13 is May 1976, and slot 14 holds only the closing day, 1 June 1976.
  EXPECT_EQ(st->monday(13, 1, 31), Ymd(1976, 5, 31));
  EXPECT_EQ(st->monday(14, 1, 1), Ymd(1976, 6, 1));
  // One compound: X(1), Y(1) are fields 5 and 6, Z field 7.
  EXPECT_EQ(st->dayrec(4, 2), 5002.0f);
  EXPECT_EQ(st->dayrec(5, 2), 6002.0f);
  EXPECT_EQ(st->dayrec(10, 2), 7002.0f);
  // The month slots hold the same rows as dayrec: row 5 of 2 May 1975.
  EXPECT_EQ(st->monday(1, 5, 2), 6002.0f);
  // 1977 is not divisible by 4 but the stop year 1976 is: 181 days.
  EXPECT_EQ(st->winlen, 181);
  // With a 1 May start, stored day 32 is 1 June.
  EXPECT_EQ(st->winstart, 32);
}

TEST(DailySeries, FebruaryStartInALeapYearStopsAtTheTwentyEighth) {
  TempDrives d;
  d.Write("R1MAIZ.ZTS", DailyText(1975, 1978));
  auto st = LoadedState(d, 3, 1976, 2);
  ReadDailySeries(*st);
  // 1 Feb 1976 to 31 Jan 1977 (366 - 31 = 335 days), then 28 days of
  // February 1977, then 1 March 1977.
  EXPECT_EQ(st->ndays, 335 + 31 + 28 + 1);
  EXPECT_EQ(st->dayrec(1, st->ndays), Ymd(1977, 3, 1));
  EXPECT_EQ(st->dayrec(1, st->ndays - 1), Ymd(1977, 2, 28));
  // The stop year 1977 is not divisible by 4, so the window is one day shorter than the 181 of a
  // 1976 stop.
  EXPECT_EQ(st->winlen, 180);
  EXPECT_EQ(st->winstart, 28);
  // Three compounds: X at fields 5-7, Y at 8-10, Z at 11.
  EXPECT_EQ(st->dayrec(8, 1), 7001.0f);
  EXPECT_EQ(st->dayrec(9, 1), 10001.0f);
  EXPECT_EQ(st->dayrec(10, 1), 11001.0f);
}

TEST(DailySeries, TwoCompoundsReadZFromTheNinthField) {
  TempDrives d;
  d.Write("R1MAIZ.ZTS", DailyText(1975, 1977));
  auto st = LoadedState(d, 2, 1975, 5);
  // Two compounds fill no rows 8 and 9. These markers must survive the read, in dayrec and in the
  // month slots alike.
  st->dayrec(8, 3) = -8.0f;
  st->dayrec(9, 3) = -9.0f;
  st->monday(1, 8, 3) = -8.0f;
  ReadDailySeries(*st);
  EXPECT_EQ(st->dayrec(4, 3), 5003.0f);  // X(1)
  EXPECT_EQ(st->dayrec(5, 3), 7003.0f);  // Y(1)
  EXPECT_EQ(st->dayrec(6, 3), 6003.0f);  // X(2)
  EXPECT_EQ(st->dayrec(7, 3), 8003.0f);  // Y(2)
  EXPECT_EQ(st->dayrec(10, 3), 9003.0f);  // Z
  EXPECT_EQ(st->dayrec(8, 3), -8.0f);
  EXPECT_EQ(st->dayrec(9, 3), -9.0f);
  EXPECT_EQ(st->monday(1, 8, 3), -8.0f);
}

TEST(DailySeries, JanuaryStartCollectsAYearLikeAnyOtherMonth) {
  TempDrives d;
  d.Write("R1MAIZ.ZTS", DailyText(1975, 1977));
  auto st = LoadedState(d, 1, 1975, 1);
  ReadDailySeries(*st);
  // This is 365 days of 1975, then the 31 of January 1976, then 1 February 1976 as the closing
  // day.
  EXPECT_EQ(st->ndays, 365 + 31 + 1);
  EXPECT_EQ(st->dayrec(1, st->ndays), Ymd(1976, 2, 1));
  EXPECT_EQ(st->winstart, 32);
  EXPECT_EQ(st->winlen, 181);
}

TEST(DailySeries, DecemberStartEndsOnTheSecondNewYear) {
  TempDrives d;
  d.Write("R1MAIZ.ZTS", DailyText(1975, 1977));
  auto st = LoadedState(d, 1, 1975, 12);
  ReadDailySeries(*st);
  // This is 31 days of December 1975, 335 days of January to November 1976, 31 of December 1976,
  // and 1 January 1977.
  EXPECT_EQ(st->ndays, 31 + 366 + 1);
  EXPECT_EQ(st->dayrec(1, st->ndays), Ymd(1977, 1, 1));
  EXPECT_EQ(st->monday(14, 1, 1), Ymd(1977, 1, 1));
  EXPECT_LE(st->winstart + st->winlen - 1, st->ndays);
}

TEST(DailySeries, ReloadKeepsDaysAboveTheNewCount) {
  TempDrives d;
  d.Write("R1MAIZ.ZTS", DailyText(1975, 1977));
  auto st = LoadedState(d, 1, 1975, 5);
  ReadDailySeries(*st);
  st->startmonth = 2;
  st->startyear = 1975;
  ReadDailySeries(*st);
  // A 1 February 1975 start stores 365 + 29 + 1 = 395 days. Day 396 keeps the May load's value: 1
  // May 1975 plus 395 days is 30 May 1976.
  EXPECT_EQ(st->ndays, 365 + 29 + 1);
  EXPECT_EQ(st->dayrec(1, 396), Ymd(1976, 5, 30));  // from the May load
}

TEST(DailySeriesDeath, FileEndingAtTheStopDayEndsTheProgram) {
  TempDrives d;
  std::string text = DailyText(1975, 1976);  // ends 31 December 1976
  d.Write("R1MAIZ.ZTS", text);
  auto st = LoadedState(d, 1, 1975, 12);
  // A December 1975 start needs 1 January 1977 after its stop day, and this file has none. The
  // empty pattern accepts any message.
  EXPECT_EXIT(ReadDailySeries(*st), ::testing::ExitedWithCode(1), "");
}

TEST(DailySeriesDeath, NoRecordOfTheStartMonthEndsTheProgram) {
  TempDrives d;
  d.Write("R1MAIZ.ZTS", DailyText(1975, 1977));
  // 1980 lies past the file's last year, 1977.
  auto st = LoadedState(d, 1, 1980, 5);
  EXPECT_EXIT(ReadDailySeries(*st), ::testing::ExitedWithCode(1), "");
}

TEST(SeasonalWindow, StaysInsideTheStoredDays) {
  TempDrives d;
  auto st = LoadedState(d, 1, 1975, 5);
  // With only 150 stored days, the window shrinks to cover all of them from day 1.
  st->ndays = 150;
  SetSeasonalWindow(*st);
  EXPECT_EQ(st->winstart, 1);
  EXPECT_EQ(st->winlen, 150);
}

TEST(SeasonalWindow, DaysInMonth) {
  EXPECT_EQ(DaysInMonth(2, 1976), 29);
  EXPECT_EQ(DaysInMonth(2, 1900), 29);  // every fourth year, as the model counts
  EXPECT_EQ(DaysInMonth(2, 1977), 28);
  EXPECT_EQ(DaysInMonth(4, 1977), 30);
  EXPECT_EQ(DaysInMonth(12, 1977), 31);
}

}  // namespace
}  // namespace pellix
