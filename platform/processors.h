#pragma once
// Where a thread runs. A kernel may start a new thread on its creator's
// processor and move it only after some milliseconds (seen on a virtual
// machine that packs threads: both threads of a 30 ms drawing shared one
// processor for 25 ms of it), so a short drawing gained nothing from them.

// The processor the calling thread runs on, or -1 where unknown.
int CurrentProcessor();

// Moves the calling thread once onto the `index`-th processor it may run on
// after `from` (counting round), then lets it run on any of them again:
// helpers of a thread on `from` then start spread over the others. Does
// nothing where `from` is -1, only one processor is allowed or the kernel
// refuses.
void MoveOffProcessor(int from, int index);
