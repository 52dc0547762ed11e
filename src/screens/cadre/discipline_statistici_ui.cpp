#include "screens/cadre/discipline_statistici_ui.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace discipline_statistici_ui {

QLabel *paginaText(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QVBoxLayout *dialogCuTitlu(QDialog *dialog, const QString &name, const QString &titlu)
{
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(titlu);
    auto *layout = new QVBoxLayout(dialog);
    layout->setSpacing(12);
    auto *label = new QLabel(titlu, dialog);
    label->setObjectName(u"titluDialog"_s);
    QFont font = label->font();
    font.setPointSize(16);
    label->setFont(font);
    layout->addWidget(label);
    return layout;
}

QList<QPushButton *> butoaneDialog(QWidget *dialog, QBoxLayout *layout,
                                   const QList<std::pair<QString, QString>> &butoane)
{
    auto *rand = new QHBoxLayout;
    rand->addStretch();
    QList<QPushButton *> out;
    for (const auto &[text, name] : butoane) {
        auto *b = new QPushButton(text, dialog);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setProperty("role", u"flat"_s);
        rand->addWidget(b);
        out.append(b);
    }
    if (!out.isEmpty()) {
        out.constLast()->setDefault(true);
        out.constLast()->setProperty("role", QVariant());
    }
    layout->addLayout(rand);
    return out;
}

} // namespace discipline_statistici_ui
