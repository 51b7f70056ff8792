// The eighteen views of the grapher: tables, period graphs, daily panels and
// the seasonal loading graph. Each routine sets iview to its own number and
// draws one page on the device that idevice names.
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

}  // namespace pellix
