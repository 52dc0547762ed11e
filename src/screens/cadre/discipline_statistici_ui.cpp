/*
 * Builds the common parts of the discipline dialogs and pages. A caller gives its dialog a layout
 * with dialogCuTitlu, fills it, then passes that layout to butoaneDialog, so the buttons come
 * after the content.
 */
#include "screens/cadre/discipline_statistici_ui.h"

#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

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

// The dialog must not have a layout yet, because the one created here is installed on it.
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
    QDialogButtonBox *subsol = kit::subsolDialog(dialog, layout);
    QList<QPushButton *> out;
    for (qsizetype i = 0; i < butoane.size(); ++i) {
        const auto &[text, name] = butoane.at(i);
        const bool ultimul = i == butoane.size() - 1;
        // The last button accepts whatever its text; an earlier one resets if it starts with
        // "Reseteaz" and rejects otherwise. "Anulează", "Șterge" thus become reject and accept.
        const QDialogButtonBox::ButtonRole rol = ultimul                          ? QDialogButtonBox::AcceptRole
                                                 : text.startsWith(u"Reseteaz"_s) ? QDialogButtonBox::ResetRole
                                                                                  : QDialogButtonBox::RejectRole;
        QPushButton *b = kit::butonSubsol(subsol, text, rol, name);
        // Push buttons in a QDialog are auto-default, and a focused one would take Enter from the
        // default button.
        b->setAutoDefault(false);
        out.append(b);
    }
    if (!out.isEmpty()) {
        out.constLast()->setDefault(true);
        // Compares the whole caption, so a longer text containing "Șterge" is not marked.
        if (out.constLast()->text() == u"Șterge"_s)
            kit::marcheazaDistructiv(out.constLast());
    }
    return out;
}

} // namespace discipline_statistici_ui
