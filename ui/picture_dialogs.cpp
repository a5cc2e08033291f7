/*
 * Builds the picture file dialogs and their filters from the table of formats. Both dialogs go
 * through Execute, which starts from the remembered folder and WindowFormat.
 */
#include "ui/picture_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>

#include "ui/user_settings.h"

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString Execute(QWidget* parent, QFileDialog::AcceptMode mode)
{
    const PictureFormat& format = FormatOf(WindowFormat);
    QFileDialog dialog(parent);
    if (const QString folder = RememberedPictureFolder(); !folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The first extension of a format is the one added to a name typed without any.
    dialog.setDefaultSuffix(Text(format.Extensions.front()));
    // Every extension of a format is acted on, so each is listed in its filter.
    // The extension typed chooses the format, whichever filter is shown.
    dialog.setNameFilters(PictureNameFilters());
    // Selects among the filters set just above, so it comes after them and builds its text with
    // the same function.
    dialog.selectNameFilter(PictureNameFilter(format));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString ExecuteOpenPictureDialog(QWidget* parent) { return Execute(parent, QFileDialog::AcceptOpen); }

QString ExecuteSavePictureDialog(QWidget* parent) { return Execute(parent, QFileDialog::AcceptSave); }

QString PictureNameFilter(const PictureFormat& format)
{
    QStringList patterns;
    // Extensions are held without a dot: jpg and jpeg become "*.jpg *.jpeg".
    for (const std::string_view extension : format.Extensions)
        patterns << QStringLiteral("*.") + Text(extension);
    // Passing both texts to one arg call fills %1 and %2 together, so a percent sign in the name
    // is not taken for a marker.
    return QCoreApplication::translate("PictureDialogs", "Images %1 (%2)")
        .arg(Text(format.Name), patterns.join(QLatin1Char(' ')));
}

QStringList PictureNameFilters()
{
    QStringList filters;
    for (const PictureFormat* format : FormatsIn(FormatSet::Loaded))
        filters << PictureNameFilter(*format);
    return filters;
}
