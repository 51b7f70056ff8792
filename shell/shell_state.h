// Program-wide records of the project shell.
#pragma once

namespace shell {

/// Everything the shell keeps for the life of the process.
struct ShellState {
};

}  // namespace shell
