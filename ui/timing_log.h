#pragma once
// The moments that the measurements of the interface need: a step of the
// view arriving, a drawing starting, its rows reaching the screen, a stop
// asked, the drawing ending. Only a build configured with ONDULIX_TIMING_LOG
// writes them, to standard error, in milliseconds of a steady clock; the
// normal build has none of this.
#ifdef ONDULIX_TIMING_LOG
void LogMoment(const char* what);
#else
inline void LogMoment(const char*) {}
#endif
