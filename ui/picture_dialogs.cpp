#include "ui/picture_dialogs.h"

#include <QFileDialog>

namespace {

QString Execute(QWidget* parent, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    // .jpeg files are acted on too, so they are listed with the .jpg ones.
    // The extension typed chooses the format, whichever filter is shown.
    dialog.setNameFilters({QStringLiteral("Images PNG (*.png)"), QStringLiteral("Images JPEG (*.jpg *.jpeg)")});
    dialog.selectNameFilter(QStringLiteral("Images JPEG (*.jpg *.jpeg)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString ExecuteOpenPictureDialog(QWidget* parent) { return Execute(parent, QFileDialog::AcceptOpen); }

QString ExecuteSavePictureDialog(QWidget* parent) { return Execute(parent, QFileDialog::AcceptSave); }
