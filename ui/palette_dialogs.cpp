/*
 * Runs the modal file dialogs for .gpl palettes: both public functions go through Execute and
 * differ only in the accept mode.
 */
#include "ui/palette_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace {

QString Execute(QWidget* parent, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Opening takes only a file that exists, while saving also takes a name not yet there.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("gpl"));
    dialog.setNameFilter(QCoreApplication::translate("PaletteDialogs", "Palettes GIMP (*.gpl)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString ExecuteOpenPaletteDialog(QWidget* parent) { return Execute(parent, QFileDialog::AcceptOpen); }

QString ExecuteSavePaletteDialog(QWidget* parent) { return Execute(parent, QFileDialog::AcceptSave); }
