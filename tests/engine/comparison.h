#pragma once
// The engine and the independent reference of tests/oracle drawn from the
// same start, and compared in everything: pixels, every field bit for bit,
// the pen colour, the error and the state of the invalid-operation trap.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/colouring/colour_samples.h"
#include "engine/draw_control.h"
#include "engine/fractal_kind.h"
#include "tests/oracle/oracle.h"

// The engine's kind of an oracle's kind, and the oracle's kinds of the
// engine's escape-time kinds, in the order of the engine's table.
FractalKind EngineKind(oracle::Kind kind);
std::vector<oracle::Kind> EscapeKinds();

// The engine from the start that `params` describes, drawn with `control`.
oracle::Result RunEngine(const oracle::Params& params, const DrawControl& control);

testing::AssertionResult Agree(const oracle::Params& params, const oracle::Result& want, const oracle::Result& got);

// The reference path, and the fast path on 1, 2 and 3 threads.
struct DrawPath {
    std::string Name;
    DrawControl Control;
};
std::vector<DrawPath> AllPaths();

// The oracle against the engine on every path.
testing::AssertionResult AgreeOnEveryPath(const oracle::Params& params);

// A drawing that kept its colour samples.
struct SampledRun {
    oracle::Result Result;
    ColourSamples Samples;
};
SampledRun RunEngineWithSamples(const oracle::Params& params, DrawControl control);

// The same samples, bit for bit (a NaN exponent matching the same NaN).
testing::AssertionResult SameSamples(const SampledRun& want, const SampledRun& got);

// Every parameter on one line, for failure reports.
std::string Describe(const oracle::Params& params);

// Starts for the tables: an area on a white bitmap of its size, with the
// classic system colours.
oracle::Params Area(oracle::Kind kind, std::int32_t width, std::int32_t height);
// The dialog's Julia and Mandelbrot defaults, the zoom scaled to the width;
// EscapeTime gives the kinds whose grid point is C Mandelbrot's, the others
// Julia's.
oracle::Params Julia(std::int32_t width = 81, std::int32_t height = 64);
oracle::Params Mandelbrot(std::int32_t width = 81, std::int32_t height = 64);
oracle::Params EscapeTime(oracle::Kind kind, std::int32_t width = 81, std::int32_t height = 64);
// The Lyapunov command's counts on an engine whose rates were never set.
oracle::Params Lyapunov(std::int32_t width = 40, std::int32_t height = 30);
oracle::Params WithRates(oracle::Params p, double x0, double baseX, double baseY, double stretchX, double stretchY);
// A bitmap of another size than the area, filled with a fixed pattern, as
// after loading a picture.
oracle::Params OnPicture(oracle::Params p, std::int32_t width, std::int32_t height);
