// Image > Exporter…: the view on the screen drawn at the size asked, in the
// background on the export's own worker, band by band straight into the
// file; the window's picture and engine are not touched, and the window goes
// on drawing and steering meanwhile. The file takes the colouring in force.
#include <atomic>
#include <memory>

#include "engine/export.h"
#include "engine/view_scaling.h"
#include "engine/view_text.h"
#include "ui/drawing_runner.h"
#include "ui/export_dialog.h"
#include "ui/main_window.h"
#include "ui/picture_colours.h"
#include "ui/status_line.h"
#include "ui/user_settings.h"

void TBackGround::ExportClick()
{
    RunCommand([this] { ExportCommand(); });
}

std::optional<ExportRequest> TBackGround::AskForExport()
{
    if (exportBox_ == nullptr)
        exportBox_ = new TExportBox(this);
    exportBox_->SetWindowSize(Session.Area().Width, Session.Area().Height);
    if (ShowModal(*exportBox_) != QDialog::Accepted)
        return std::nullopt;
    return exportBox_->Request();
}

void TBackGround::ExportCommand()
{
    if (!HasEngine())
        return;
    const std::optional<SessionView> shown = Session.ToExport(*Fractal);
    if (!shown)
        throw AppError(tr("Aucune vue à exporter : dessinez d'abord une fractale").toStdString());
    const std::optional<ExportRequest> request = ExportDialog();
    if (!request)
        return;
    RememberPictureFolder(QString::fromStdString(request->File.Path));
    const std::int32_t width = request->Width, height = request->Height;
    const auto view = ScaledSessionView(*shown, Session.Area(), {width, height});
    if (!view)
        throw AppError(
            tr("Cette vue ne se dessine pas en %1 x %2 : le zoom ou les décalages sortiraient de leurs limites")
                .arg(width)
                .arg(height)
                .toStdString());
    const PictureFile file = request->File;
    // The export is coloured as the window colours its drawings now.
    const Colouring colouring = colours_->Current();
    const std::string comment =
        std::visit([&](const auto& v) { return ViewText(v, width, height, colouring); }, *view);
    // Set by the worker once the file is in place; read after it has ended.
    auto written = std::make_shared<bool>(false);
    Status->Say(QString());
    Exporter->Start(
        [view = *view, width, height, file, comment, colouring, written](const DrawControl& control) {
            // A deep export's bands share a reference orbit of their own.
            if (const DeepView* deep = std::get_if<DeepView>(&view)) {
                ExportDeepView(*deep, width, height, file.Path, file.Format, comment, control, {},
                               ExportChoices{}.BandBytes, colouring);
            } else {
                ExportChoices choices;
                choices.Colours = colouring;
                ExportView(std::get<View>(view), width, height, file.Path, file.Format, comment, control, choices);
            }
            *written = true;
        },
        nullptr,
        [this, path = file.Path, written](std::exception_ptr error) {
            Status->HideExportProgress();
            ShowWhatMayRun();
            ExportEnded(error, path, *written);
        });
    Status->ShowExportProgress(0, 1);
    ShowWhatMayRun();
}

// An export that ends says so, whatever the window does meanwhile: written,
// cancelled, or the error that kept it from its file.
void TBackGround::ExportEnded(std::exception_ptr error, const std::string& path, bool written)
{
    RunCommand([&] {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const DrawingStopped&) {
            Status->Say(tr("Export annulé"));
            return;
        }
        if (written)
            Status->Say(tr("Image exportée : %1").arg(QString::fromStdString(path)));
    });
}
