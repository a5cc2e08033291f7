#include "ui/iterations_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "ui/dialog_form.h"

namespace {

// The digits of the largest count, 2147483647.
constexpr int CountLength = 10;

} // namespace

TIterationsBox::TIterationsBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IterationsBox"));
    setWindowTitle(tr("Itérations des vues profondes"));
    AutomaticButton = new QRadioButton(
        tr("&Automatique : 500 plus 300 par facteur dix du zoom, arrondi au millier supérieur"), this);
    AutomaticButton->setObjectName(QStringLiteral("AutomaticButton"));
    FixedButton = new QRadioButton(tr("&Fixe :"), this);
    FixedButton->setObjectName(QStringLiteral("FixedButton"));
    CountEdit = new QLineEdit(QString::number(AutomaticIterationsStep * 10), this);
    CountEdit->setObjectName(QStringLiteral("CountEdit"));
    CountEdit->setMaxLength(CountLength);
    auto* note = new QLabel(tr("Les dessins 32 bits gardent leurs 500 itérations."), this);
    Problem = new QLabel(this);
    Problem->setObjectName(QStringLiteral("Problem"));
    QDialogButtonBox* buttons = NewOkCancelButtons(this);
    OkButton = buttons->button(QDialogButtonBox::Ok);

    auto* fixed = new QHBoxLayout;
    fixed->addWidget(FixedButton);
    fixed->addWidget(CountEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AutomaticButton);
    layout->addLayout(fixed);
    layout->addWidget(note);
    layout->addWidget(Problem);
    layout->addWidget(buttons);

    AutomaticButton->setChecked(true);
    connect(AutomaticButton, &QRadioButton::toggled, this, &TIterationsBox::Check);
    connect(CountEdit, &QLineEdit::textChanged, this, &TIterationsBox::Check);
    // Typing a count chooses it.
    connect(CountEdit, &QLineEdit::textEdited, this, [this] { FixedButton->setChecked(true); });
    Check();
}

void TIterationsBox::Offer(const DeepIterations& iterations)
{
    if (iterations.Fixed)
        CountEdit->setText(QString::number(*iterations.Fixed));
    (iterations.Fixed ? FixedButton : AutomaticButton)->setChecked(true);
    Check();
}

std::optional<DeepIterations> TIterationsBox::Choice(QString* reason) const
{
    if (AutomaticButton->isChecked())
        return DeepIterations{};
    try {
        return DeepIterations{ReadIterationCount(CountEdit->text().toStdString())};
    } catch (const AppError& error) {
        if (reason)
            *reason = QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

void TIterationsBox::Check()
{
    QString reason;
    const bool possible = Choice(&reason).has_value();
    Problem->setText(possible ? QString() : reason);
    OkButton->setEnabled(possible);
}
