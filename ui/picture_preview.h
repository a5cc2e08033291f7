#pragma once
// TPicturePreview: a picture scaled down into the widget, centred, its
// proportions kept, each pixel the mean of those it covers. It scales and
// paints on the interface thread alone: the toolkit's own smooth scaling and
// pixmap conversions hand parts of a picture to threads of their own.
#include <QImage>
#include <QWidget>

class TPicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit TPicturePreview(QWidget* parent = nullptr);

    // Shows `picture` (any format) scaled down to fit; a null picture shows
    // nothing.
    void Show(const QImage& picture);
    const QImage& Shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
};
