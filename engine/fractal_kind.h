#pragma once
// The three fractals that the engine draws, and their names on the
// renderer's command line and in saved views.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class FractalKind : std::uint8_t { Julia, Mandelbrot, Lyapunov };

inline constexpr std::array AllFractalKinds{FractalKind::Julia, FractalKind::Mandelbrot, FractalKind::Lyapunov};

// Julia and Mandelbrot iterate Z := Z*Z + C and share the escape-time fields.
constexpr bool IsEscapeTime(FractalKind kind) { return kind != FractalKind::Lyapunov; }

// "julia", "mandelbrot", "lyapunov".
std::string_view FractalKindName(FractalKind kind);
std::optional<FractalKind> FractalKindFromName(std::string_view name);
