/*
 * Shows a reduced copy of a picture, centred in the widget. Show makes the copy for the widget's
 * size at that moment, and paintEvent only draws it.
 */
#include "ui/picture_preview.h"

#include <QPainter>
#include <algorithm>

namespace {

QImage Shrunk(const QImage& picture, QSize room)
{
    // Keeps the proportions and never enlarges: 800 x 600 in a room of 200 x 200 gives 200 x 150.
    const QSize size = picture.size().scaled(room, Qt::KeepAspectRatio).boundedTo(picture.size());
    if (size.isEmpty())
        return {};
    QImage shrunk(size, QImage::Format_RGB32);
    const int width = picture.width(), height = picture.height();
    for (int ty = 0; ty < size.height(); ++ty) {
        const int top = ty * height / size.height(), bottom = std::max(top + 1, (ty + 1) * height / size.height());
        auto* out = reinterpret_cast<QRgb*>(shrunk.scanLine(ty));
        for (int tx = 0; tx < size.width(); ++tx) {
            // Each target pixel averages the block of source pixels it covers. From 10 columns to
            // 4, column 1 covers 2 to 4; the max keeps at least one, so count is never zero.
            const int left = tx * width / size.width(), right = std::max(left + 1, (tx + 1) * width / size.width());
            int red = 0, green = 0, blue = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const QRgb p = picture.pixel(x, y);
                    red += qRed(p);
                    green += qGreen(p);
                    blue += qBlue(p);
                }
            const int count = (bottom - top) * (right - left);
            out[tx] = qRgb(red / count, green / count, blue / count);
        }
    }
    return shrunk;
}

} // namespace

TPicturePreview::TPicturePreview(QWidget* parent) : QWidget(parent) {}

void TPicturePreview::Show(const QImage& picture)
{
    shown_ = picture.isNull() ? QImage() : Shrunk(picture, size());
    update();
}

void TPicturePreview::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage((width() - shown_.width()) / 2, (height() - shown_.height()) / 2, shown_);
}
