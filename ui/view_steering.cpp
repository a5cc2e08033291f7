#include "ui/view_steering.h"

void TViewSteering::Step(const ViewStep& step, std::int32_t width, std::int32_t height)
{
    const std::optional<View> from = waiting_ ? waiting_ : ShownView();
    if (!from)
        return;
    const Steered steered = Steer(*from, width, height, step);
    Say(steered.Message);
    if (steered.NewView)
        Show(*steered.NewView);
}

void TViewSteering::Back()
{
    if (const auto view = History.Back()) {
        Say("");
        Show(*view);
    }
}

void TViewSteering::Forward()
{
    if (const auto view = History.Forward()) {
        Say("");
        Show(*view);
    }
}

void TViewSteering::Redraw()
{
    if (const std::optional<View> view = waiting_ ? waiting_ : ShownView()) {
        Say("");
        Show(*view);
    }
}

void TViewSteering::Show(const View& view)
{
    if (Drawing()) {
        waiting_ = view;
        StopDrawing();
        return;
    }
    DrawView(view);
}

void TViewSteering::DrawingEnded()
{
    if (!waiting_ || Drawing())
        return;
    const View view = *waiting_;
    waiting_.reset();
    DrawView(view);
}
