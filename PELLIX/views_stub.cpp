// Empty view routines, replaced one by one by the real views.
#include "PELLIX/views.h"

namespace pellix {

void cn20_1(GrapherState&, int) {}
void cn20_2(GrapherState&, int) {}
void ms20_1(GrapherState&, int) {}
void ms20_2(GrapherState&, int) {}
void hy20_1(GrapherState&, int) {}
void c70(GrapherState&) {}
void pgann2(GrapherState&) {}
void pgann1(GrapherState&) {}
void pgms2(GrapherState&) {}
void pgms1(GrapherState&) {}
void pghyd1(GrapherState&) {}
void pgann3(GrapherState&) {}
void pghyd2(GrapherState&) {}
void pgprcp(GrapherState&) {}
void pgrunf(GrapherState&) {}
void pgsedl(GrapherState&) {}
void pgevnt(GrapherState&) {}
void season(GrapherState&) {}

}  // namespace pellix
