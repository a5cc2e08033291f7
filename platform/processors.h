#pragma once
// Where a thread runs. A kernel may start a new thread on its creator's
// processor and move it only after some milliseconds (seen on a virtual
// machine that packs threads: both threads of a 30 ms drawing shared one
// processor for 25 ms of it), so a short drawing gained nothing from them.

// The processor the calling thread runs on, or -1 where unknown.
int CurrentProcessor();

// Moves helper `index` (1 to threads - 1) of a thread on processor `from`
// once onto the processor index / threads of the way round the processors
// it may run on, counted from `from`, then lets it run on any of them again:
// the helpers start spread evenly (neighbouring processors of a virtual
// machine may share a core). Does nothing where `from` is -1, only one
// processor is allowed or the kernel refuses.
void MoveOffProcessor(int from, int index, int threads);
