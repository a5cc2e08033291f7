#pragma once
// The main window's client area. What the commands draw on the window lands
// on a surface of the window's own, and the window repaints from it, so a
// part that another window covered shows again what was last drawn there.
// The surface starts black, grows with the client area (new parts black) and
// never shrinks, so a drawing cut by a small window comes back when it grows.
// While the window's picture waits to be drawn again at the client area's new
// size, the canvas shows the picture it holds scaled to the area, centred, as
// the new drawing will show its region; Resized tells the window of a new size.
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>

#include "platform/color.h"

class TBitmap;

class TWindowCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TWindowCanvas(QWidget* parent = nullptr);

    // Copies the whole bitmap, unscaled, with its top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap& bitmap);
    // The same for the preview of a step, which the timing log tells apart
    // from the rows of a drawing.
    void DrawPreview(const TBitmap& preview);
    // Copies one row of pixels to row y, from the left edge.
    void DrawRow(int y, const TPixel* pixels, int width);
    // Copies rows 0 to height - 1 of `width` pixels, each that `row` gives
    // (none: the row stays as it is), as a recolouring changes them.
    void DrawRows(int height, int width, const std::function<const TPixel*(int y)>& row);
    // Fills the client area right of `width` and below `height` with the
    // window colour, black: what lies beyond the picture shown.
    void BlackBeyond(int width, int height);

    // Shows the surface moved by `shift` (black where it uncovers), as while
    // the picture is dragged; nothing is drawn.
    void SetShift(QPoint shift);

    // Fills the whole client area with the window colour, black.
    void FillClientRect();

    // The picture's size at the surface's top-left corner, which is shown
    // scaled while the client area has another size; empty: the surface is
    // shown as it is.
    void ScalePicture(QSize picture);
    QSize ScaledPicture() const { return scaledPicture_; }

    // Called after each change of the client area's size.
    std::function<void()> Resized;

    const QImage& Surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage surface_;
    QPoint shift_;
    QSize scaledPicture_;
    bool rowsToPaint_ = false;    // drawn pixels wait for the next paint (for the timing log)
    bool previewToPaint_ = false; // the same for a preview
};
