// Empty view routines, replaced one by one by the real views.
#include "PELLIX/views.h"

namespace pellix {

void pgann2(GrapherState&) {}
void pgann1(GrapherState&) {}
void pgann3(GrapherState&) {}
void pgprcp(GrapherState&) {}
void pgrunf(GrapherState&) {}
void pgsedl(GrapherState&) {}
void pgevnt(GrapherState&) {}
void season(GrapherState&) {}

}  // namespace pellix
