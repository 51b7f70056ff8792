// The eighteen views of the grapher: tables, period graphs, daily panels and
// the seasonal loading graph, and the table that numbers them. Each routine
// sets iview to its number in that table and draws one page on the device
// that idevice names.
#pragma once

namespace pellix {

struct GrapherState;

/// View 1: concentration table at the bottom of the soil core.
void cn20_1(GrapherState& st, int iperiod);
/// View 2: concentration table at 1 m.
void cn20_2(GrapherState& st, int iperiod);
/// View 3: mass-balance table at the bottom of the soil core.
void ms20_1(GrapherState& st, int iperiod);
/// View 4: mass-balance table at 1 m.
void ms20_2(GrapherState& st, int iperiod);
/// View 5: hydrology table.
void hy20_1(GrapherState& st, int iperiod);
/// View 6: the 80th-percentile tables, one per compound.
void c70(GrapherState& st);
/// View 7: concentration bars at 1 m.
void pgann2(GrapherState& st);
/// View 8: concentration bars at the bottom of the soil core.
void pgann1(GrapherState& st);
/// View 9: stacked mass balance at 1 m.
void pgms2(GrapherState& st);
/// View 10: stacked mass balance at the bottom of the soil core (start view).
void pgms1(GrapherState& st);
/// View 11: water balance and precipitation at 1 m.
void pghyd1(GrapherState& st);
/// View 12: 80th-percentile comparison on a logarithmic axis.
void pgann3(GrapherState& st);
/// View 13: water balance and precipitation at the bottom of the soil core.
void pghyd2(GrapherState& st);
/// View 14: daily precipitation panels.
void pgprcp(GrapherState& st);
/// View 15: daily runoff panels with hanging precipitation bars.
void pgrunf(GrapherState& st);
/// View 16: daily sediment-loss panels.
void pgsedl(GrapherState& st);
/// View 17: four stacked daily event panels.
void pgevnt(GrapherState& st);
/// View 18: seasonal loading of the parent in runoff and sediment.
void season(GrapherState& st);

/// A view's routine: the five period tables take the averaging period, the
/// other views draw without one.
using PeriodViewRoutine = void (*)(GrapherState& st, int iperiod);
using ViewRoutine = void (*)(GrapherState& st);

/// A view: its number (the value of intc.iview) and its routine.
struct ViewEntry {
  int number;
  PeriodViewRoutine period_routine = nullptr;
  ViewRoutine routine = nullptr;

  constexpr ViewEntry(int n, PeriodViewRoutine r) : number(n), period_routine(r) {}
  constexpr ViewEntry(int n, ViewRoutine r) : number(n), routine(r) {}
  /// Draws the view; `iperiod` reaches the period tables only.
  void Draw(GrapherState& st, int iperiod) const {
    if (period_routine) {
      period_routine(st, iperiod);
    } else {
      routine(st);
    }
  }
};

/// Every view by its number: the dispatcher draws intc.iview through this
/// table, and each routine takes its own number from it.
inline constexpr ViewEntry kViewRoutines[] = {
    {1, cn20_1},  {2, cn20_2},  {3, ms20_1},  {4, ms20_2},  {5, hy20_1},  {6, c70},
    {7, pgann2},  {8, pgann1},  {9, pgms2},   {10, pgms1},  {11, pghyd1}, {12, pgann3},
    {13, pghyd2}, {14, pgprcp}, {15, pgrunf}, {16, pgsedl}, {17, pgevnt}, {18, season},
};

/// The entry of view `number`; null for a number no view has.
constexpr const ViewEntry* FindView(int number) {
  for (const ViewEntry& v : kViewRoutines)
    if (v.number == number) return &v;
  return nullptr;
}

/// The number of the view that `routine` draws; 0 for a routine that is not
/// in the table.
constexpr int ViewNumberOf(PeriodViewRoutine routine) {
  for (const ViewEntry& v : kViewRoutines)
    if (v.period_routine == routine) return v.number;
  return 0;
}
constexpr int ViewNumberOf(ViewRoutine routine) {
  for (const ViewEntry& v : kViewRoutines)
    if (v.routine == routine) return v.number;
  return 0;
}

/// The view the grapher shows first: the mass-balance graph.
inline constexpr int kStartView = ViewNumberOf(pgms1);

}  // namespace pellix
