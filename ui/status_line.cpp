#include "ui/status_line.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

#include "engine/deep_navigation.h"
#include "engine/navigation.h"
#include "engine/parameters.h"
#include "platform/convert.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QProgressBar* NewBar(QWidget* parent, const char* name, const QString& format)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 1000);
    bar->setFormat(format);
    bar->setMaximumWidth(220);
    // No taller than the texts: the status bar keeps its height as the bar
    // comes and goes, and so does the picture that fills the window above it.
    bar->setMaximumHeight(bar->fontMetrics().height());
    bar->hide();
    return bar;
}

void ShowAt(QProgressBar* bar, std::int64_t done, std::int64_t total)
{
    const std::int64_t permille = total > 0 ? std::clamp<std::int64_t>(done * 1000 / total, 0, 1000) : 0;
    bar->setValue(static_cast<int>(permille));
    bar->show();
}

void Hide(QProgressBar* bar)
{
    bar->hide();
    bar->setValue(0);
}

// A rate with the digits that tell the pixel from its neighbours.
QString RateText(double rate, double pixelStep)
{
    const auto text = ShortestDoubleTextWithin(rate - pixelStep / 4, rate + pixelStep / 4, 40);
    return Text(text ? *text : DoubleToStr(rate));
}

constexpr std::int64_t LargeZoomMagnitude = 6;
// The 32-bit drawings' count.
constexpr int ShallowIterations = 500;

QString WithComma(std::string text)
{
    std::replace(text.begin(), text.end(), '.', ',');
    return Text(text);
}

// The number with exactly `after` digits after a decimal comma.
QString PlainText(const DecimalNumber& number, std::int64_t after)
{
    std::string digits = number.Digits;
    std::int64_t before = number.Exponent; // digits before the point
    if (before <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - before), '0');
        before = 1;
    }
    const auto wanted = static_cast<std::size_t>(before + after);
    if (digits.size() < wanted)
        digits.append(wanted - digits.size(), '0');
    digits.resize(wanted);
    std::string text = number.Negative ? "-" : "";
    text += digits.substr(0, static_cast<std::size_t>(before));
    if (after > 0)
        text += ',' + digits.substr(static_cast<std::size_t>(before));
    return Text(text);
}

QString ShallowPointerText(const View& view, std::int32_t width, std::int32_t height, PixelPosition at)
{
    if (IsEscapeTime(view.Kind)) {
        const EscapeTimeGrid grid = GridOf(view, width, height);
        const auto point = grid.PointAt(at.X, at.Y);
        const QString zoomText = std::fabs(grid.Zoom) < 1e6f ? Text(FloatToStr(grid.Zoom))
                                                             : ZoomText(DecimalFromDouble(grid.Zoom));
        const QString zoom = TStatusLine::tr("Zoom = %1").arg(zoomText);
        if (!point)
            return zoom;
        return TStatusLine::tr("Re = %1    Im = %2    %3")
            .arg(Text(FloatToStr(point->Re)), Text(FloatToStr(point->Im)), zoom);
    }
    const LyapunovGrid grid = RateGridOf(view, width, height);
    const RatePair rates = grid.RatesAt(at.X, at.Y);
    const LyapunovRates& r = grid.Rates();
    const double stepX = r.BaseX * (r.StretchX - 1) / width, stepY = r.BaseY * (r.StretchY - 1) / height;
    const double zoom = grid.Magnification();
    const auto zoomText = ShortestDoubleTextWithin(zoom * (1 - 5e-4), zoom * (1 + 5e-4), 40);
    return TStatusLine::tr("Taux X = %1    Taux Y = %2    Zoom × %3")
        .arg(RateText(rates.X, stepX), RateText(rates.Y, stepY), Text(zoomText ? *zoomText : DoubleToStr(zoom)));
}

QString DeepPointerText(const DeepView& view, std::int32_t width, std::int32_t height, PixelPosition at)
{
    const std::int64_t after = std::max<std::int64_t>(view.Zoom.Magnitude() + 2, 1);
    const DeepPlanePoint point = DeepPointAt(view, {width, height}, at, after);
    // No-break spaces keep each part whole where the label wraps the line.
    return TStatusLine::tr("Re\u00a0=\u00a0%1    Im\u00a0=\u00a0%2    Zoom\u00a0=\u00a0%3")
        .arg(PlainText(point.Re, after), PlainText(point.Im, after), ZoomText(view.Zoom));
}

} // namespace

QString PointerText(const SessionView& view, std::int32_t width, std::int32_t height, PixelPosition at)
{
    if (const DeepView* deep = std::get_if<DeepView>(&view))
        return DeepPointerText(*deep, width, height, at);
    return ShallowPointerText(std::get<View>(view), width, height, at);
}

QString ZoomText(const DecimalNumber& zoom)
{
    if (zoom.IsZero() || zoom.Magnitude() < LargeZoomMagnitude)
        return WithComma(zoom.Text());
    // Two significant digits, the third rounding them (half up).
    std::string digits = zoom.Digits.substr(0, 3);
    digits.append(3 - digits.size(), '0');
    int leading = (digits[0] - '0') * 10 + (digits[1] - '0') + (digits[2] >= '5' ? 1 : 0);
    std::int64_t magnitude = zoom.Magnitude();
    if (leading == 100) {
        leading = 10;
        ++magnitude;
    }
    std::string text = zoom.Negative ? "-" : "";
    text += static_cast<char>('0' + leading / 10);
    if (leading % 10 != 0)
        text += std::string(",") + static_cast<char>('0' + leading % 10);
    return Text(text + "e" + std::to_string(magnitude));
}

QString DrawingText(const SessionView& view, bool automatic)
{
    if (const DeepView* deep = std::get_if<DeepView>(&view)) {
        const QString count = QString::number(deep->MaxIterations);
        return automatic ? TStatusLine::tr("profond    Itérations = %1 (automatique)").arg(count)
                         : TStatusLine::tr("profond    Itérations = %1").arg(count);
    }
    if (!IsEscapeTime(std::get<View>(view).Kind))
        return {};
    return TStatusLine::tr("32 bits    Itérations = %1").arg(ShallowIterations);
}

TStatusLine::TStatusLine(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusLine"));
    setSizeGripEnabled(false);
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("StatusMessage"));
    Pointer = new QLabel(this);
    Pointer->setObjectName(QStringLiteral("StatusPointer"));
    // A deep point can be longer than the screen is wide: its parts go on
    // the lines below rather than widen the window.
    Pointer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Pointer->setWordWrap(true);
    Pointer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Drawing = new QLabel(this);
    Drawing->setObjectName(QStringLiteral("StatusDrawing"));
    Progress = NewBar(this, "StatusProgress", tr("%p %"));
    ExportProgress = NewBar(this, "ExportProgress", tr("Export %p %"));
    addWidget(Message, 1);
    addWidget(Pointer, 3);
    addPermanentWidget(Drawing);
    addPermanentWidget(Progress);
    addPermanentWidget(ExportProgress);
}

void TStatusLine::Say(const QString& message) { Message->setText(message); }

void TStatusLine::ShowPointer(const QString& text)
{
    Pointer->setText(text);
    Pointer->setToolTip(text);
}

void TStatusLine::KeepPointerOnOneLine(bool oneLine) { Pointer->setWordWrap(!oneLine); }

void TStatusLine::ShowDrawing(const QString& text) { Drawing->setText(text); }

void TStatusLine::ShowProgress(std::int64_t done, std::int64_t total) { ShowAt(Progress, done, total); }

void TStatusLine::HideProgress() { Hide(Progress); }

void TStatusLine::ShowExportProgress(std::int64_t done, std::int64_t total) { ShowAt(ExportProgress, done, total); }

void TStatusLine::HideExportProgress() { Hide(ExportProgress); }
