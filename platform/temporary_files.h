#pragma once
// The temporary files of the writes under way, and what becomes of them when
// the process is stopped by a signal.
//
// AtomicFileWriter enters each temporary here while it exists. The table is a
// fixed array of folder descriptors and short names, so that a signal handler
// can remove every entry with unlinkat alone, without allocating or locking.

// Makes a write beyond the file-size limit (ulimit -f) fail with EFBIG, which
// the writers report and clean up, instead of killing the process with
// SIGXFSZ.
void IgnoreFileSizeSignal();

// On SIGINT, SIGTERM and SIGHUP: removes the temporaries of the writes under
// way, then lets the signal end the process as it would have. Signals that
// the process ignores (a command started with nohup) stay ignored.
void RemoveTemporariesOnTermination();

// The longest temporary name the table holds, terminating zero included.
inline constexpr int TemporaryNameBytes = 32;

// Enters the temporary `name` of the folder open as `folder`; the entry's
// number, or -1 when the table is full (the write goes on, but its temporary
// would outlive a signal).
int EnterTemporary(int folder, const char* name) noexcept;

// Drops an entry once its temporary is removed or renamed; -1 is ignored.
void DropTemporary(int entry) noexcept;
