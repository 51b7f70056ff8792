#include "shell/shell_state.h"
