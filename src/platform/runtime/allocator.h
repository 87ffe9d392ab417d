// The memory allocator as the program runs it.
#pragma once

namespace runtime {

// Keeps freed memory with the process instead of handing large blocks back
// to the system at once (glibc; elsewhere nothing). The rewrite of a long
// statement, a large report or a big recordset then reuses pages already
// mapped rather than faulting fresh ones in on every run, which on a
// virtual machine costs more than the work itself. The program's main()
// calls it first; the benchmarks call it too, so that they measure the
// program as it runs.
void TuneAllocator();

}  // namespace runtime
