#include "engine/fractal_kind.h"

std::string_view FractalKindName(FractalKind kind)
{
    switch (kind) {
    case FractalKind::Julia:
        return "julia";
    case FractalKind::Mandelbrot:
        return "mandelbrot";
    case FractalKind::Lyapunov:
        return "lyapunov";
    }
    return {};
}

std::optional<FractalKind> FractalKindFromName(std::string_view name)
{
    for (const FractalKind kind : AllFractalKinds)
        if (name == FractalKindName(kind))
            return kind;
    return std::nullopt;
}
