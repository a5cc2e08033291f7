// The file dialogs of Charger, Sauvegarder and Exporter: the filters and the
// extension that the table of formats gives them, the folder they open in,
// each dialog closed as soon as it shows.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

#include "forms_fixture.h"
#include "ui/export_dialog.h"
#include "ui/picture_dialogs.h"
#include "ui/user_settings.h"

namespace {

struct Seen {
    QStringList Filters;
    QString Selected;
    QString Suffix;
    QString Folder;
};

// What the file dialog that `open` shows offers; the dialog is cancelled.
Seen SeenIn(const std::function<QString()>& open)
{
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                seen = {dialog->nameFilters(), dialog->selectedNameFilter(), dialog->defaultSuffix(),
                        dialog->directory().absolutePath()};
                dialog->reject();
            }
    });
    EXPECT_TRUE(open().isEmpty());
    return seen;
}

TEST(PictureDialogs, OfferTheFormatsThatTheWindowLoadsAndSaves)
{
    const QStringList filters{QStringLiteral("Images PNG (*.png)"), QStringLiteral("Images JPEG (*.jpg *.jpeg)")};
    EXPECT_EQ(PictureNameFilters(), filters);
    for (const auto& open : {std::function<QString()>([] { return ExecuteOpenPictureDialog(nullptr); }),
                             std::function<QString()>([] { return ExecuteSavePictureDialog(nullptr); })}) {
        const Seen seen = SeenIn(open);
        EXPECT_EQ(seen.Filters, filters);
        EXPECT_EQ(seen.Selected, filters[1]);
        EXPECT_EQ(seen.Suffix, QStringLiteral("jpg"));
    }
    TExportBox box;
    const Seen seen = SeenIn(box.ChooseFile);
    EXPECT_EQ(seen.Filters, filters);
    EXPECT_EQ(seen.Selected, filters[0]);
    EXPECT_EQ(seen.Suffix, QStringLiteral("png"));
}

// The current folder on a first run, then that of the last picture chosen.
TEST(PictureDialogs, OpenInTheFolderOfTheLastPictureChosen)
{
    const EmptySettings firstRun;
    const QTemporaryDir chosen;
    TExportBox box;
    const std::function<QString()> dialogs[] = {[] { return ExecuteOpenPictureDialog(nullptr); },
                                                [] { return ExecuteSavePictureDialog(nullptr); }, box.ChooseFile};
    for (const QString& folder : {QDir::currentPath(), chosen.path()}) {
        if (folder == chosen.path())
            RememberPictureFolder(chosen.filePath(QStringLiteral("vue.png")));
        for (const auto& open : dialogs)
            EXPECT_EQ(SeenIn(open).Folder, folder);
    }
}

} // namespace
