// The size of the window's picture: the program's 809 x 638, or the client
// area between the menu and the status bar, which a change of the window's
// size (a drag of its edge, maximise, full screen) changes once it settles;
// and full screen.
#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "engine/start_up.h"
#include "engine/view_scaling.h"
#include "ui/main_window.h"
#include "ui/status_line.h"
#include "ui/user_settings.h"
#include "ui/window_canvas.h"

namespace {

// Long enough to see a drag of the window's edge through, short enough to seem at once.
constexpr int SettleMilliseconds = 200;

} // namespace

void TBackGround::CreateSizeCommands()
{
    fillAction_ = findChild<QAction*>(QStringLiteral("FillWindow"));
    fullScreenAction_ = findChild<QAction*>(QStringLiteral("FullScreen"));
    fillAction_->setChecked(RememberedFillsWindow());
    Status->KeepPointerOnOneLine(FillsWindow());
    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    settleTimer_->setInterval(SettleMilliseconds);
    connect(settleTimer_, &QTimer::timeout, this, &TBackGround::SettleSize);
    Canvas->Resized = [this] { CanvasResized(); };
}

QSize TBackGround::SizeForWholePicture() const
{
    const QSize whole(DesignedWidth, DesignedHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    const QScreen* desktop = screen();
    if (desktop == nullptr)
        return whole;
    // The frame around the window, as the window manager draws it, is left off the screen's room.
    const QSize frame = frameGeometry().size() - geometry().size();
    return whole.boundedTo(desktop->availableGeometry().size() - frame);
}

bool TBackGround::FillsWindow() const { return fillAction_ != nullptr && fillAction_->isChecked(); }

void TBackGround::FillWindowClick()
{
    RememberFillsWindow(FillsWindow());
    Status->KeepPointerOnOneLine(FillsWindow());
    CanvasResized();
    SettleSize();
}

PictureSize TBackGround::WantedArea() const
{
    if (!FillsWindow())
        return fixedArea_;
    return {std::max(Canvas->width(), 1), std::max(Canvas->height(), 1)};
}

// Until the picture is drawn at the new size, the old one is shown scaled
// to the area; a loaded picture of another size is shown as it is.
void TBackGround::CanvasResized()
{
    if (!FillsWindow()) {
        Canvas->ScalePicture({});
        return;
    }
    const PictureSize area = Session.Area();
    if (Bitmap && Bitmap->Width() == area.Width && Bitmap->Height() == area.Height)
        Canvas->ScalePicture(QSize(area.Width, area.Height));
    settleTimer_->start();
}

void TBackGround::SettleSize()
{
    settleTimer_->stop();
    RunCommand([this] {
        const PictureSize wanted = WantedArea();
        if (!HasEngine() || wanted == Session.Area())
            return;
        areaToFollow_ = wanted;
        Follow(Session.Resize(wanted, Drawing()));
        FollowTheArea();
        ShowWhatMayRun();
    });
}

// The engine and the window's image take the session's area, when no
// drawing runs in them: a drawing that runs takes it when it ends.
void TBackGround::FollowTheArea()
{
    if (!areaToFollow_ || !HasEngine() || Drawing())
        return;
    const PictureSize area = *areaToFollow_;
    areaToFollow_.reset();
    Fractal->Width = area.Width;
    Fractal->Height = area.Height;
    imageWidth_ = area.Width;
    imageHeight_ = area.Height;
}

void TBackGround::FullScreenClick()
{
    if (isFullScreen()) {
        LeaveFullScreen();
        return;
    }
    beforeFullScreen_ = windowState();
    menuBar()->hide();
    Status->hide();
    showFullScreen();
    fullScreenAction_->setChecked(true);
    ShowWhatMayRun();
}

void TBackGround::LeaveFullScreen()
{
    menuBar()->show();
    Status->show();
    if (beforeFullScreen_ & Qt::WindowMaximized)
        showMaximized();
    else
        showNormal();
    fullScreenAction_->setChecked(false);
    ShowWhatMayRun();
}
