/*
 * Fills the pupil list of TabListaElevi with the parents' contact data and edits one pupil's
 * contact in a dialog. The base class holds the list; this class supplies the request, the header,
 * the rows and the form. _randuri leaves its counts in m_cuEmail and m_active and _antet prints
 * them, so the header is right only when built after the rows.
 */
#include "screens/diriginte/contacte_parinti_tab.h"

#include "core/cadre/cadre_api_provider.h"
#include "foundation/json_util.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kMovContacte{0x6A, 0x1B, 0x9A};

// The form starts from the pupil's stored values and writes nothing back to that object; the edits
// leave it only through corp.
class DialogContact final : public QDialog
{
public:
    DialogContact(const QString &nume, const QJsonObject &elev, QWidget *parent) : QDialog(parent)
    {
        setObjectName(u"dialogContact"_s);
        setWindowTitle(u"Contact — "_s + nume);
        setFixedWidth(400);
        auto *root = new QVBoxLayout(this);
        root->addWidget(diriginte_ui::titluDialog(u"Contact — "_s + nume, this));
        auto *form = new QFormLayout;
        m_telefon = new QLineEdit(json::text(elev, u"telefon"), this);
        m_telefon->setObjectName(u"telefon"_s);
        // The hints choose the layout of an on-screen keyboard; they do not restrict what the
        // field accepts.
        m_telefon->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        m_telefon->addAction(kit::pictograma(u"phone"_s, QColor(0x61, 0x61, 0x61), 16), QLineEdit::LeadingPosition);
        m_email = new QLineEdit(json::text(elev, u"email"), this);
        m_email->setObjectName(u"email"_s);
        m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        m_email->addAction(kit::pictograma(u"email"_s, QColor(0x61, 0x61, 0x61), 16), QLineEdit::LeadingPosition);
        form->addRow(u"Telefon Părinte"_s, m_telefon);
        form->addRow(u"Email Părinte"_s, m_email);
        root->addLayout(form);
        m_primeste = new QCheckBox(u"Primește notificări pe email"_s, this);
        m_primeste->setObjectName(u"primesteEmail"_s);
        m_primeste->setChecked(diriginte::primesteEmail(elev));
        root->addWidget(m_primeste);
        diriginte_ui::butoaneDialog(this, root);
    }

    // Reads the fields at the moment of the call, so it gives the current edits and needs the
    // dialog to be alive. The id is handed on as the JSON value it came as, with no conversion to
    // a number or text.
    json::PerechiOrdonate corp(const QJsonValue &idElev) const
    {
        return diriginte::corpContact(idElev, m_telefon->text(), m_email->text(), m_primeste->isChecked());
    }

private:
    QLineEdit *m_telefon;
    QLineEdit *m_email;
    QCheckBox *m_primeste;
};

} // namespace

ContacteParintiTab::ContacteParintiTab(QWidget *parent) : TabListaElevi(parent)
{
    setObjectName(u"contacteParintiTab"_s);
    // The first read starts here, once the base is complete: during the base constructor virtual
    // calls would not yet reach the overrides of this class.
    reincarca();
}

QCoro::Task<QList<QJsonObject>> ContacteParintiTab::_citeste()
{
    co_return co_await cadreApiProvider()->getDiriginteContacte();
}

QWidget *ContacteParintiTab::_antet(QWidget *parent)
{
    auto *antet = new QFrame(parent);
    antet->setObjectName(u"antetContacte"_s);
    // One line on a pale purple band.
    kit::suprafataInCuloare(antet, kMovContacte, 0);
    auto *l = new QHBoxLayout(antet);
    l->setContentsMargins(12, 6, 8, 6);
    QWidget *chipEmail = diriginte_ui::statChip(u"email"_s, u"Cu email"_s, QString::number(m_cuEmail), kMovContacte, antet);
    chipEmail->setObjectName(u"chipCuEmail"_s);
    l->addWidget(chipEmail);
    QWidget *chipNotif = diriginte_ui::statChip(u"notifications_active"_s, u"Primesc notif."_s, QString::number(m_active),
                                                diriginte_ui::kVerde, antet);
    chipNotif->setObjectName(u"chipNotificari"_s);
    l->addWidget(chipNotif);
    l->addStretch();
    QToolButton *refresh = diriginte_ui::butonReincarca(antet);
    connect(refresh, &QToolButton::clicked, this, &ContacteParintiTab::reincarca);
    l->addWidget(refresh);
    return antet;
}

// The counts restart from zero, otherwise each rebuild would add to the last. With three pupils,
// two having an address and one of them receiving notifications, it ends with 2 and 1. The contact
// is worked out once per pupil and shared by the counts and the row.
QList<kit::RandCard> ContacteParintiTab::_randuri()
{
    m_cuEmail = 0;
    m_active = 0;
    QList<kit::RandCard> randuri;
    randuri.reserve(elevi().size());
    for (const QJsonObject &elev : elevi()) {
        const diriginte::ContactParinte contact = diriginte::contactParinte(elev);
        m_cuEmail += contact.email.isEmpty() ? 0 : 1;
        m_active += contact.primeste ? 1 : 0;
        randuri.append(_randContact(elev, contact));
    }
    return randuri;
}

// Builds the row of a single pupil and leaves the header's counts as they are; only _randuri
// recomputes them.
kit::RandCard ContacteParintiTab::_rand(const QJsonObject &elev) const
{
    return _randContact(elev, diriginte::contactParinte(elev));
}

// The badge decides the icon and its colour. The starting values, a red person, are those of Fara,
// which is why that case only breaks.
kit::RandCard ContacteParintiTab::_randContact(const QJsonObject &elev, const diriginte::ContactParinte &contact) const
{
    QString icon = u"person"_s;
    QColor culoare = diriginte_ui::kRosu;
    switch (contact.insigna()) {
    case diriginte::InsignaContact::Activ:
        icon = u"notifications_active"_s;
        culoare = diriginte_ui::kVerde;
        break;
    case diriginte::InsignaContact::CuEmail:
        icon = u"email"_s;
        culoare = diriginte_ui::kPortocaliu;
        break;
    case diriginte::InsignaContact::Fara:
        break;
    }
    // Decides both the address line and the returned-mail warning, so a returned flag without an
    // address shows nothing. With an address, a contact that is both returned and subscribed gets
    // the red warning first and the green notice under it.
    const bool areEmail = !contact.email.isEmpty();
    QStringList linii;
    if (!contact.telefon.isEmpty())
        linii.append(u"Tel: "_s + contact.telefon);
    if (areEmail)
        linii.append(u"Email: "_s + contact.email);
    kit::RandCard r = diriginte_ui::randElev(icon, culoare, diriginte::numeLista(elev), elev, linii);
    // The warning and the notice each on a line of their own colour, under the phone and address.
    if (areEmail && contact.returnat)
        r.linii.append({u"Adresa nu există: mesajele s-au întors. Corectați adresa."_s, diriginte_ui::kRosu, false, 11, 1,
                        QFont::Bold});
    if (contact.primeste)
        r.linii.append({u"Email activ"_s, diriginte_ui::kVerde, false, 11, 1, QFont::Bold});
    return r;
}

// The first function reads the dialog when it is called, so it must run while the dialog exists.
// The id is copied beforehand, which frees the save from the reference to the pupil, whose row may
// be reloaded meanwhile.
void ContacteParintiTab::editeaza(const QJsonObject &elev)
{
    auto *dialog = new DialogContact(diriginte::numeDialog(elev), elev, this);
    const QJsonValue id = elev.value(u"id_elevi_siiir"_s);
    editeazaCu(dialog, [dialog, id] { return dialog->corp(id); },
               [](json::PerechiOrdonate corp) { return cadreApiProvider()->saveDiriginteContact(std::move(corp)); }, 10000);
}
