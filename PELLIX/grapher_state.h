// Program-wide records of the result grapher.
//
// Index convention: every array below is declared with the bounds the grapher
// has always used, 1-based, the first index varying fastest, and is reached
// through operator() with those same 1-based indices:
//
//   st.cncval(j, k, c)   value j (1..6), period row k (1..60), compound c (1..3)
//   st.msbval(t, k, c)   mass-balance term t (1..13), row k, compound c
//   st.hydval(i, k)      hydrology value i (1..4), row k
//   st.peryear(k)        year number of row k (1..60)
//   st.labels(i)         1 scenario, 2 crop, 3..5 compound names (20 chars)
//   st.perlabel(k)       period label of row k (1..20, 2 chars)
//   st.yearlabel(k)      year label of row k (1..20, 7 chars)
//   st.resfile(i)        result-file names (1..10, 12 chars)
//   st.per80(r, g)       percentile record r (1..9), group g (1..3)
//   st.val80(r, v, g)    record r, value v (1..3), group g
//   st.code80(r)         code of group 1 of record r (4 chars)
//   st.dayrec(e, n)      day element e (1..10), day record n (1..490)
//   st.monday(m, j, d)   month slot m (1..16), element j (1..9), day d (1..31)
//
// An index outside the bounds is a programming fault: the accessors assert.
// Texts are blank-padded std::string whose size() is the declared length.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string>

#include "common/record_file.h"
#include "PELLIX/view_store.h"
#include "PELLIX/views.h"

namespace kit {
class Kit;
}

namespace pellix {

/// A 1-based array with up to three indices, the first varying fastest.
template <typename T, int N1, int N2 = 1, int N3 = 1>
class FArray {
 public:
  static constexpr int kSize = N1 * N2 * N3;

  T& operator()(int i, int j = 1, int k = 1) { return data_[Offset(i, j, k)]; }
  const T& operator()(int i, int j = 1, int k = 1) const { return data_[Offset(i, j, k)]; }

  /// Address of element (i, j, k); consecutive first indices are adjacent.
  T* at(int i, int j = 1, int k = 1) { return &data_[Offset(i, j, k)]; }
  const T* at(int i, int j = 1, int k = 1) const { return &data_[Offset(i, j, k)]; }

  void fill(const T& v) { data_.fill(v); }
  std::array<T, kSize>& raw() { return data_; }
  const std::array<T, kSize>& raw() const { return data_; }

 private:
  static std::size_t Offset(int i, int j, int k) {
    assert(i >= 1 && i <= N1 && j >= 1 && j <= N2 && k >= 1 && k <= N3);
    return static_cast<std::size_t>((i - 1) + N1 * ((j - 1) + N2 * (k - 1)));
  }
  std::array<T, kSize> data_{};
};

/// A 1-based list of blank-padded texts of one fixed length.
template <int N, int Len>
class TextArray {
 public:
  static constexpr int kLength = Len;
  TextArray() { data_.fill(std::string(Len, ' ')); }

  std::string& operator()(int i) { return data_[Index(i)]; }
  const std::string& operator()(int i) const { return data_[Index(i)]; }

 private:
  static std::size_t Index(int i) {
    assert(i >= 1 && i <= N);
    return static_cast<std::size_t>(i - 1);
  }
  std::array<std::string, N> data_;
};

/// Output devices of intc.idevice: the window, the default printer and a
/// metafile.
inline constexpr int kScreenDevice = 1;
inline constexpr int kPrinterDevice = 2;
inline constexpr int kMetafileDevice = 3;

/// The view state shared by the dispatcher and every view.
struct Intc {
  int ichem = 1;    ///< compound the views show: 1 parent, 2 metabolite 1, 3 metabolite 2
  int nyears = 0;   ///< simulated years of the loaded scenario (20, 40 or 60)
  int iradio = 1;   ///< Select Chemical radio choice as last read (1..3)
  int idevice = kScreenDevice;  ///< output device: kScreenDevice, kPrinterDevice or kMetafileDevice
  int nchem = 0;    ///< compounds of the loaded scenario (1..3)
  int iview = kStartView;  ///< view number on show (1..18)
};

/// Working storage of the scenario loader, kept between loads.
struct LoaderStore {
  int iperiod = 0;  ///< the loader's own averaging period (0 before the first valid load)
  FArray<float, 6, 66, 3> cncann;   ///< annual concentration-file values (v, y, c)
  FArray<float, 13, 66, 3> msbann;  ///< annual mass-balance-file values (t, y, c)
  FArray<float, 4, 66> hydann;      ///< annual hydrology-file values (i, y)
};

/// Everything the grapher keeps for the life of the process.
struct GrapherState {
  GrapherState(kit::Kit& kit_ref, common::UnitTable& units_ref) : kit(kit_ref), units(units_ref) {}

  // --- platform: what main owns -------------------------------------------
  kit::Kit& kit;             ///< the GUI kit the program talks to
  common::UnitTable& units;  ///< open files by unit number

  // --- cdrv: installation drive ---------------------------------------------
  std::string cdrv = std::string(2, ' ');   ///< record 1 of NOXT.INI, e.g. "C:"
  std::string cdrv2 = std::string(2, ' ');  ///< record 2 of NOXT.INI; kept, not used

  // --- flnm: paths and result-file names ------------------------------------
  std::string projdir = std::string(255, ' ');   ///< project directory (120 chars read)
  std::string scnpath;   ///< scenario file the loader reads next, the whole path
  std::string metafile;  ///< name of the last metafile export, whole (blank-padded)
  TextArray<10, 12> resfile;  ///< 1-3 concentration, 4-6 mass balance, 7 hydrology, 8-10 unused

  // --- intc: view state -----------------------------------------------------
  Intc intc;
  int iperiod = 0;  ///< the dispatcher's averaging period (0 until the first prnexp)

  // --- cnc0, msb0, hyd0, yrs0: period records ----------------------------------
  std::string version = std::string(56, ' ');  ///< version text, record 2 of CURDIR.INI
  FArray<float, 6, 60, 3> cncval;   ///< 1 conc, 2 mass, 3 leachate at core bottom; 4-6 at 1 m
  FArray<float, 13, 60, 3> msbval;  ///< period sums of the mass-balance terms (kg/ha)
  FArray<float, 4, 60> hydval;      ///< period means: precipitation, runoff, ET (cm), erosion (t/ha)
  FArray<int, 60> peryear;          ///< year number of each row (x positions of the graphs)

  // --- chrm: labels ------------------------------------------------------------
  TextArray<5, 20> labels;    ///< 1 scenario label, 2 crop label, 3-5 compound names
  TextArray<20, 2> perlabel;  ///< period label of each row
  TextArray<20, 7> yearlabel; ///< year label of each row

  // --- cann, iann, rann: scenario start and percentiles -------------------------
  std::string chemtext = std::string(45, ' ');  ///< text field of the first compound record
  int startyear = 0;   ///< start year of the scenario
  int startmonth = 0;  ///< start month of the scenario (1..12)
  int nrec80 = 0;      ///< record count stated in CNC-80.ANN
  FArray<int, 9, 3> per80;        ///< period field of record r, group g
  FArray<float, 9, 3, 3> val80;   ///< values v of record r, group g
  TextArray<9, 4> code80;         ///< code of group 1 of record r, then blanks

  // --- rdly, rmmm: daily series and seasonal window ---------------------------
  FArray<float, 10, 490> dayrec;      ///< 1-3 W, 4/5 X,Y parent, 6/7 met 1, 8/9 met 2, 10 Z
  FArray<float, 16, 9, 31> monday;    ///< dayrec elements 1-9 by month slot and day of slot
  int ndays = 0;     ///< day records stored by the last load
  int winstart = 0;  ///< first day record of the seasonal window
  int winlen = 0;    ///< days in the seasonal window

  // --- PELLIX: lists and flags ----------------------------------------------
  std::array<int, 4> scenflags{};  ///< R1..R4 selected (1) or not, from MASTER.WQX
  std::array<std::string, 9> scnlist;  ///< scenario files of the project directory, names whole
  int nscn = 0;                        ///< names in scnlist
  std::array<std::string, 9> tablist;  ///< summary table files (*.TAB), names whole
  int ntab = 0;                        ///< names in tablist
  std::string tabfile;  ///< table file chosen in DOS-Tables, the whole path as chosen

  LoaderStore loader;  ///< the loader's annual values
  ViewStore views;     ///< the views' working columns and carried-over bounds
};

}  // namespace pellix
