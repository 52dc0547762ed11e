/*
 * Shows the account dialogs and sends what they collect. The password and email builders only
 * check input and pass it to a callback, closing before they call it. schimbaParolaCont and
 * emailRecuperareCont tie a builder to CereriCont: their callback starts the request and
 * trimiteCont awaits it, then reports the answer or the failure's text. For the email, emailCont
 * first reads the current address and only then opens the dialog. The screen is held by QPointer
 * through the waits, so nothing is shown once it is destroyed. The sign-out dialog stands apart
 * and calls the sign-in provider and the router itself.
 */
#include "widgets/dialoguri_cont.h"

#include "foundation/api_errors.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "core/verificare_parola.h"
#include "widgets/camp_lupa.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/garda_modificari.h"
#include "widgets/zona_derulata.h"

#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

const QColor kRosuDialogCont{0xF4, 0x43, 0x36};

// Makes the shell for the password and email dialogs: a heading row, with the icon if one was
// given, in a QVBoxLayout. The callers cast layout() back to that type, so the outer layout must
// stay a QVBoxLayout.
QDialog *dialogCont(QWidget *parent, const QString &nume, const QString &titlu, const QIcon &icon)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(nume);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(titlu);
    auto *l = new QVBoxLayout(dialog);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(8);
    if (!icon.isNull()) {
        auto *semn = new QLabel(dialog);
        semn->setPixmap(icon.pixmap(24, 24));
        rand->addWidget(semn);
    }
    auto *text = new QLabel(titlu, dialog);
    QFont font = text->font();
    font.setPointSizeF(14);
    font.setBold(true);
    text->setFont(font);
    rand->addWidget(text, 1);
    l->addLayout(rand);
    return dialog;
}

} // namespace

namespace kit {

QDialog *dialogSchimbaParola(QWidget *parent, std::function<void(QString, QString)> laSchimbare, const QIcon &icon)
{
    QDialog *dialog = dialogCont(parent, u"parolaDialog"_s, u"Schimbă parola"_s, icon);
    auto *l = qobject_cast<QVBoxLayout *>(dialog->layout());
    // The fields scroll in a low window; the title and the buttons stay in view.
    QScrollArea *zona = zonaDerulata(dialog);
    zona->setObjectName(u"campuriParola"_s);
    auto *pagina = new QWidget(zona);
    auto *campuri = new QVBoxLayout(pagina);
    campuri->setContentsMargins(0, 0, 0, 0);
    campuri->setSpacing(12);
    zona->setWidget(pagina);
    l->addWidget(zona, 1);
    const auto camp = [pagina, campuri](const QString &name, const QString &placeholder, const QString &icon) {
        QLineEdit *edit = campCuPictograma(pagina, name, placeholder, icon);
        edit->setEchoMode(QLineEdit::Password);
        campuri->addWidget(edit);
        return edit;
    };
    QLineEdit *actuala = camp(u"parolaActuala"_s, u"Parola actuală"_s, u"lock"_s);
    QLineEdit *noua = camp(u"parolaNoua"_s, u"Parola nouă"_s, u"lock_reset"_s);
    QLineEdit *confirmare = camp(u"confirmare"_s, u"Confirmă parola nouă"_s, u"lock_reset"_s);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole);
    QPushButton *schimba = buttons->addButton(u"Schimbă"_s, QDialogButtonBox::AcceptRole);
    schimba->setObjectName(u"schimba"_s);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(schimba, &QPushButton::clicked, dialog,
                     [dialog, actuala, noua, confirmare, laSchimbare = std::move(laSchimbare)] {
        const VerdictParola verdict = verificaParolaNoua(actuala->text(), noua->text(), confirmare->text());
        // Nimic ends the click without a message; of the other verdicts, only Bun goes on past the
        // snack bar.
        if (verdict == VerdictParola::Nimic)
            return;
        if (verdict != VerdictParola::Bun) {
            kit::snack(dialog, textVerdictParola(verdict), kRosuDialogCont);
            return;
        }
        // The texts and the callback are copied out before close(), because the dialog is deleted
        // on closing and takes its fields and this closure with it.
        const QString veche = actuala->text();
        const QString nouaText = noua->text();
        const auto preda = laSchimbare;
        dialog->close();
        preda(veche, nouaText);
    });
    l->addWidget(buttons);
    dialog->open();
    return dialog;
}

QDialog *dialogEmailRecuperare(QWidget *parent, const QString &adresa, std::function<void(QString)> laSalvare,
                               const QIcon &icon)
{
    QDialog *dialog = dialogCont(parent, u"emailDialog"_s, u"Email recuperare"_s, icon);
    auto *l = qobject_cast<QVBoxLayout *>(dialog->layout());
    l->addWidget(new QLabel(u"Acest email va fi folosit pentru recuperarea parolei."_s, dialog));
    l->addSpacing(16);
    QLineEdit *camp = campCuPictograma(dialog, u"email"_s, u"Adresa de email"_s, u"email"_s);
    camp->setText(adresa);
    camp->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    l->addWidget(camp);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole);
    QPushButton *salveaza = buttons->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    salveaza->setObjectName(u"salveaza"_s);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(salveaza, &QPushButton::clicked, dialog, [dialog, camp, laSalvare = std::move(laSalvare)] {
        // Text of three blanks trims to an empty string, so the click ends here and the dialog
        // stays open.
        const QString email = camp->text().trimmed();
        if (email.isEmpty())
            return;
        const auto preda = laSalvare;
        dialog->close();
        preda(email);
    });
    l->addWidget(buttons);
    dialog->open();
    return dialog;
}

QDialog *dialogDeconectare(QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"deconectareDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Deconectare"_s);
    auto *l = new QVBoxLayout(dialog);
    l->addWidget(new QLabel(u"Sigur vrei să te deconectezi?"_s, dialog));
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole);
    QPushButton *iesire = buttons->addButton(u"Deconectare"_s, QDialogButtonBox::AcceptRole);
    iesire->setObjectName(u"confirmaDeconectare"_s);
    // Enter confirms the sign-out without the button being reached first.
    iesire->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(iesire, &QPushButton::clicked, dialog, [dialog] {
        dialog->close();
        // The steps touch neither the dialog nor its widgets, so they may run after it is gone.
        kit::dupaPlecare([] {
        // The sign-out runs on; the sign-in screen shows at once.
        [](void) -> QCoro::Task<> {
            try {
                // The task starts at once, and its first suspension returns control to the caller,
                // so go() does not wait for the answer. A failure is swallowed here and cannot
                // stop the move to "/login".
                co_await authProvider().logout();
            } catch (...) {
            }
        }();
        routerProvider().go(u"/login"_s);
        });
    });
    l->addWidget(buttons);
    dialog->open();
    return dialog;
}

namespace {

// `cereri` keeps what the request's service needs until it answers (held by the frame, never read).
QCoro::Task<> trimiteCont(QPointer<QWidget> ecran, [[maybe_unused]] CereriCont cereri, QCoro::Task<QString> cerere, ArataRaspunsCont arata)
{
    // The answer and the failure's text share one variable; ok tells arata which of the two it
    // gets.
    QString text;
    bool ok = true;
    try {
        text = co_await std::move(cerere);
    } catch (const std::exception &e) {
        text = mesajEroare(e);
        ok = false;
    }
    if (ecran)
        arata(text, ok);
}

// The icon is taken by value: callers may pass the temporary made by a default argument, and a
// reference to it would dangle after the first wait.
QCoro::Task<> emailCont(QPointer<QWidget> ecran, CereriCont cereri, ArataRaspunsCont arata, QIcon icon)
{
    QString adresa;
    try {
        adresa = (co_await cereri.profil()).value(u"email"_s).toString();
    } catch (...) {
        adresa.clear();
    }
    if (!ecran)
        co_return;
    QWidget *parinte = ecran;
    // The callback runs after the dialog has closed, so it works with its own copies of ecran,
    // cereri and arata and not with emailCont's frame, which has ended by then.
    dialogEmailRecuperare(parinte, adresa, [ecran, cereri, arata](QString email) {
        ruleazaFundal(trimiteCont(ecran, cereri, cereri.salveazaEmail(std::move(email)), arata));
    }, icon);
}

} // namespace

void schimbaParolaCont(QWidget *ecran, CereriCont cereri, ArataRaspunsCont arata, const QIcon &icon)
{
    // The answer can arrive after the screen is destroyed, so the callback keeps a guarded
    // pointer; the raw one serves only as the dialog's parent here.
    QPointer<QWidget> paza(ecran);
    dialogSchimbaParola(ecran, [paza, cereri = std::move(cereri), arata = std::move(arata)](QString veche, QString noua) {
        ruleazaFundal(trimiteCont(paza, cereri, cereri.schimbaParola(std::move(veche), std::move(noua)), arata));
    }, icon);
}

void emailRecuperareCont(QWidget *ecran, CereriCont cereri, ArataRaspunsCont arata, const QIcon &icon)
{
    // May return before the dialog appears, since the address is read first.
    ruleazaFundal(emailCont(ecran, std::move(cereri), std::move(arata), icon));
}

} // namespace kit
