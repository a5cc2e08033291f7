#pragma once
// TStatusLine: the status bar at the bottom of the main window. On the left
// a message: what a navigation refused or clamped, "Dessin interrompu"; then
// the point under the cursor and the zoom; the arithmetic of the picture
// ("32 bits" or "profond") and its iteration count; during a drawing or a
// picture load, a progress bar with the percentage, and during an export,
// which goes on beside them, a bar of its own.
//
// A deep view's point has as many digits after the point as the zoom has
// before it, and two more: enough to tell the pixel from its neighbours at
// any depth. The zoom of either arithmetic is written as a power of ten from
// 10^6 on, with two significant digits ("Zoom = 2,4e157"). The pointer's
// text does not widen the window: it goes on the status bar's next lines,
// selectable, and its tooltip holds it whole too; when the picture fills the
// window, it stays on one line.
#include <QStatusBar>
#include <cstdint>
#include <optional>

#include "engine/deep/decimal_number.h"
#include "engine/session_view.h"
#include "engine/view_geometry.h"

class QLabel;
class QProgressBar;

// What the status bar says of the pixel under the cursor in a view drawn on
// a width x height area: re and im for Julia and Mandelbrot, the two rates
// for Lyapunov, and the zoom (Lyapunov: how much narrower the rates are than
// those of the default view).
QString PointerText(const SessionView& view, std::int32_t width, std::int32_t height, PixelPosition at);

// The zoom as the status bar writes it: below 10^6 all its digits, beyond as
// a power of ten with two significant digits; a French decimal comma.
QString ZoomText(const DecimalNumber& zoom);

// Which arithmetic draws the view and with how many iterations:
// "32 bits    Itérations = 500", "profond    Itérations = 17000
// (automatique)"; nothing for Lyapunov, whose counts are its own fields.
QString DrawingText(const SessionView& view, bool automatic);

class TStatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusLine(QWidget* parent = nullptr);

    void Say(const QString& message);
    void ShowPointer(const QString& text);
    // One line only for the pointer (its whole text in the tooltip and the
    // label's copy), so that a deep point does not change the bar's height:
    // the picture that fills the window above it keeps its size.
    void KeepPointerOnOneLine(bool oneLine);
    void ShowDrawing(const QString& text);
    // Shows the bar at done / total; HideProgress takes it away.
    void ShowProgress(std::int64_t done, std::int64_t total);
    void HideProgress();
    // The same for the export.
    void ShowExportProgress(std::int64_t done, std::int64_t total);
    void HideExportProgress();

    QLabel* Message;
    QLabel* Pointer;
    QLabel* Drawing;
    QProgressBar* Progress;
    QProgressBar* ExportProgress;
};
