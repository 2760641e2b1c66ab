#pragma once

#include <functional>

// A seam for tests: the hook is asked before each step of a write and may make it fail
// with an error number (0 lets it go on); it may also end the process there, or change
// the files meanwhile. `Mode` comes before a new file gets its mode, `Take` between the
// open of a record and its lock.
namespace ravo::FileWriteFault {

// NoReplace stands for the system's rename that leaves what is there: its error is
// taken as that rename's own (EINVAL: a file system without it).
enum Step { Open, Write, Sync, Commit, Record, KeepCopy, Rewrite, Truncate, DropCopy, NoReplace, Mode, Take };
using Hook = std::function<int(Step)>;
void setHook(Hook hook);
// The error the hook puts in place of `step`; 0 for none.
int injected(Step step);

} // namespace ravo::FileWriteFault
