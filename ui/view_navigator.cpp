#include "ui/view_navigator.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>
#include <cmath>
#include <utility>

#include "ui/timing_log.h"
#include "ui/window_canvas.h"

namespace {

constexpr int AnglePerNotch = 120; // eighths of a degree, as mice report them

PixelPosition Pixel(QPoint p) { return {p.x(), p.y()}; }

} // namespace

TViewNavigator::TViewNavigator(TWindowCanvas* canvas)
    : QObject(canvas), canvas_(canvas), band_(new QRubberBand(QRubberBand::Rectangle, canvas))
{
    setObjectName(QStringLiteral("Navigator"));
    band_->setObjectName(QStringLiteral("ZoomRectangle"));
    canvas->setMouseTracking(true);
    canvas->installEventFilter(this);
}

bool TViewNavigator::OverPicture(QPoint at) const
{
    const QSize size = PictureSize ? PictureSize() : QSize();
    return at.x() >= 0 && at.y() >= 0 && at.x() < size.width() && at.y() < size.height();
}

bool TViewNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != canvas_)
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        Wheel(static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::MouseButtonPress:
        Press(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        Move(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        Release(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Leave:
        if (Pointed)
            Pointed(std::nullopt);
        return false;
    default:
        return false;
    }
}

void TViewNavigator::PointAgain()
{
    const QPoint at = canvas_->mapFromGlobal(QCursor::pos());
    if (Pointed && drag_ == Drag::None && canvas_->underMouse())
        Pointed(CanSteer && CanSteer() && OverPicture(at) ? std::optional(Pixel(at)) : std::nullopt);
}

void TViewNavigator::Wheel(const QWheelEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!CanSteer || !CanSteer() || !OverPicture(at)) {
        wheelAngle_ = 0;
        return;
    }
    wheelAngle_ += event->angleDelta().y();
    const int notches = wheelAngle_ / AnglePerNotch;
    wheelAngle_ -= notches * AnglePerNotch;
    if (notches != 0 && Steer) {
        LogMoment("cran de molette");
        Steer(ZoomStep{Pixel(at), std::pow(StepZoomFactor, notches)});
    }
}

void TViewNavigator::Press(const QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (drag_ != Drag::None || !CanSteer || !CanSteer() || !OverPicture(at))
        return;
    anchor_ = at;
    button_ = event->button();
    if (event->button() == Qt::LeftButton)
        drag_ = Drag::Click;
    else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
        drag_ = Drag::Picture;
}

QPoint TViewNavigator::Corner(QPoint pointer) const
{
    const QSize size = PictureSize();
    const PixelPosition corner = ProportionalCorner(Pixel(anchor_), Pixel(pointer), size.width(), size.height());
    return {static_cast<int>(corner.X), static_cast<int>(corner.Y)};
}

void TViewNavigator::Move(const QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    switch (drag_) {
    case Drag::None:
        if (Pointed)
            Pointed(CanSteer && CanSteer() && OverPicture(at) ? std::optional(Pixel(at)) : std::nullopt);
        return;
    case Drag::Click:
        if ((at - anchor_).manhattanLength() < QApplication::startDragDistance())
            return;
        drag_ = Drag::Rectangle;
        band_->show();
        [[fallthrough]];
    case Drag::Rectangle:
        band_->setGeometry(QRect(anchor_, Corner(at)).normalized());
        return;
    case Drag::Picture:
        canvas_->SetShift(at - anchor_);
        return;
    }
}

void TViewNavigator::Release(const QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (drag_ == Drag::None || event->button() != button_)
        return;
    const Drag drag = std::exchange(drag_, Drag::None);
    band_->hide();
    canvas_->SetShift({});
    if (!Steer)
        return;
    switch (drag) {
    case Drag::None:
        return;
    case Drag::Click: {
        const QSize size = PictureSize();
        Steer(Recentring(Pixel(anchor_), size.width(), size.height()));
        return;
    }
    case Drag::Rectangle:
        Steer(RectangleStep{Pixel(anchor_), Pixel(Corner(at))});
        return;
    case Drag::Picture:
        if (at != anchor_)
            Steer(MoveStep{at.x() - anchor_.x(), at.y() - anchor_.y()});
        return;
    }
}
