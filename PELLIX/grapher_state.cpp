#include "PELLIX/grapher_state.h"
