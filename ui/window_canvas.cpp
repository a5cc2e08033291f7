#include "ui/window_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "platform/bitmap.h"
#include "ui/timing_log.h"

TWindowCanvas::TWindowCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Canvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture has the keyboard, so that it comes back here when the
    // menu bar lets it go.
    setFocusPolicy(Qt::StrongFocus);
}

void TWindowCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return;
    // The bitmap's words are already 0x00RRGGBB: wrap them, no copy.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(),
                       static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_RGB32);
    QPainter painter(&surface_);
    painter.drawImage(x, y, image);
    painter.end();
    update();
    rowsToPaint_ = true;
}

void TWindowCanvas::DrawPreview(const TBitmap& preview)
{
    const bool rows = rowsToPaint_;
    Draw(0, 0, preview);
    rowsToPaint_ = rows;
    previewToPaint_ = true;
}

void TWindowCanvas::DrawRow(int y, const TPixel* pixels, int width)
{
    if (y < 0 || y >= surface_.height() || width <= 0)
        return;
    const int copied = std::min(width, surface_.width());
    auto* line = reinterpret_cast<QRgb*>(surface_.scanLine(y));
    for (int x = 0; x < copied; ++x)
        line[x] = 0xFF000000u | pixels[x]; // opaque, as the surface's format wants
    update(0, y, copied, 1);
    rowsToPaint_ = true;
}

void TWindowCanvas::DrawRows(int height, int width, const std::function<const TPixel*(int y)>& row)
{
    const int rows = std::min(height, surface_.height()), copied = std::min(width, surface_.width());
    if (rows <= 0 || copied <= 0)
        return;
    for (int y = 0; y < rows; ++y) {
        const TPixel* pixels = row(y);
        if (pixels == nullptr)
            continue;
        auto* line = reinterpret_cast<QRgb*>(surface_.scanLine(y));
        for (int x = 0; x < copied; ++x)
            line[x] = 0xFF000000u | pixels[x];
    }
    update(0, 0, copied, rows);
    rowsToPaint_ = true;
}

void TWindowCanvas::BlackBeyond(int width, int height)
{
    width = std::clamp(width, 0, surface_.width());
    height = std::clamp(height, 0, surface_.height());
    QPainter painter(&surface_);
    if (width < surface_.width())
        painter.fillRect(QRect(width, 0, surface_.width() - width, surface_.height()), Qt::black);
    if (height < surface_.height())
        painter.fillRect(QRect(0, height, width, surface_.height() - height), Qt::black);
    painter.end();
    update();
}

void TWindowCanvas::SetShift(QPoint shift)
{
    if (shift == shift_)
        return;
    shift_ = shift;
    update();
}

void TWindowCanvas::FillClientRect()
{
    surface_.fill(Qt::black);
    update();
}

void TWindowCanvas::ScalePicture(QSize picture)
{
    if (picture == scaledPicture_)
        return;
    scaledPicture_ = picture;
    update();
}

void TWindowCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (!scaledPicture_.isEmpty() && scaledPicture_ != size()) {
        // The region grows on the longer side: scaled by the smaller ratio, centred.
        const QSize target = scaledPicture_.scaled(size(), Qt::KeepAspectRatio);
        const QRect into(QPoint((width() - target.width()) / 2, (height() - target.height()) / 2), target);
        painter.drawImage(into.translated(shift_), surface_, QRect(QPoint(0, 0), scaledPicture_));
    } else {
        painter.drawImage(event->rect().topLeft(), surface_, event->rect().translated(-shift_));
    }
    if (previewToPaint_) {
        LogMoment("aperçu peint");
        previewToPaint_ = false;
    }
    if (rowsToPaint_) {
        LogMoment("lignes peintes");
        rowsToPaint_ = false;
    }
}

void TWindowCanvas::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size().expandedTo(surface_.size());
    if (size != surface_.size()) {
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(Qt::black);
        QPainter painter(&grown);
        painter.drawImage(0, 0, surface_);
        painter.end();
        surface_ = std::move(grown);
    }
    if (Resized)
        Resized();
}
