#pragma once
// TViewNavigator: turns the mouse over the picture into steps of the view
// (engine/navigation.h), watching the main window's canvas.
//
// - The wheel zooms in or out by StepZoomFactor a notch, about the pixel
//   under the cursor.
// - A left drag draws a rectangle with the picture's proportions, which the
//   picture then shows; a left click without a drag recentres on the pixel.
// - A right or middle drag moves the picture, which follows the mouse until
//   the button is released.
// - Moving over the picture tells the pixel under the cursor.
//
// Steps start over the picture only (the engine's area at the top left).
// The keyboard's steps are commands of the main window's Vue menu.
#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>
#include <optional>

#include "engine/navigation.h"

class QMouseEvent;
class QRubberBand;
class QWheelEvent;
class TWindowCanvas;

class TViewNavigator : public QObject {
    Q_OBJECT

public:
    explicit TViewNavigator(TWindowCanvas* canvas);

    // The picture's size in pixels.
    std::function<QSize()> PictureSize;
    // Whether a view is shown that the mouse may steer.
    std::function<bool()> CanSteer;
    // A step of the view.
    std::function<void(const ViewStep& step)> Steer;
    // The pixel under the cursor; nothing when it leaves the picture.
    std::function<void(std::optional<PixelPosition> at)> Pointed;

    // Tells the pixel under the cursor again, as when the view has changed
    // under a mouse that did not move.
    void PointAgain();

    // The rectangle shown while a left drag goes on.
    const QRubberBand* Band() const { return band_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OverPicture(QPoint at) const;
    void Wheel(const QWheelEvent* event);
    void Press(const QMouseEvent* event);
    void Move(const QMouseEvent* event);
    void Release(const QMouseEvent* event);
    QPoint Corner(QPoint pointer) const;

    enum class Drag { None, Click, Rectangle, Picture };

    TWindowCanvas* canvas_;
    QRubberBand* band_;
    Drag drag_ = Drag::None;
    Qt::MouseButton button_ = Qt::NoButton; // the button that started the drag
    QPoint anchor_;
    int wheelAngle_ = 0; // eighths of a degree not yet turned into notches
};
