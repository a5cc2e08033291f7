#include "ui/dialog_form.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>

namespace {

constexpr int FrameWidth = 4;
constexpr int CaptionHeight = 19;

} // namespace

QSize ClientSizeForOuter(QSize outer)
{
    return outer - QSize(2 * FrameWidth, 2 * FrameWidth + CaptionHeight);
}

QFont FormFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

void SetCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->adjustSize();
}

TDialogForm::TDialogForm(const QString& caption, const char* name)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setWindowIcon(QIcon(QStringLiteral(":/ondulix-32.png")));
    setFont(FormFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}
