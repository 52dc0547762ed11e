/*
 * Grants a scholarship through three coroutines that share one state: the record found, an error
 * text and a busy flag. A search by CNP fills the record; adding a new scholar saves it through
 * ElevEditDialog and then repeats the search. The grant is posted only once a record and a type
 * are there. State changes reach the screen through _arataStare, and after an await the coroutines
 * confirm that the dialog still exists before they touch it again.
 */
#include "screens/burse/dialog_acorda_bursa.h"

#include "core/api_service.h"
#include "core/burse/burse_logica.h"
#include "foundation/json_util.h"
#include "screens/burse/elev_edit_dialog.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Stacks a label over a line edit and adds the pair to the given row with stretch 1, so fields in
// one row share its width evenly. The numeric flag is only a hint for on-screen keyboards: it
// validates nothing, and letters can still be typed.
QLineEdit *campAcordaBursa(QWidget *parinte, QBoxLayout *in, const QString &eticheta, const QString &nume, bool numeric)
{
    auto *bloc = new QVBoxLayout;
    bloc->setSpacing(2);
    bloc->addWidget(new QLabel(eticheta, parinte));
    auto *camp = new QLineEdit(parinte);
    camp->setObjectName(nume);
    if (numeric)
        camp->setInputMethodHints(Qt::ImhDigitsOnly);
    bloc->addWidget(camp);
    in->addLayout(bloc, 1);
    return camp;
}

} // namespace

DialogAcordaBursa::DialogAcordaBursa(Context context, QWidget *parent) : QDialog(parent), m_context(std::move(context))
{
    setObjectName(u"dialogAcordaBursa"_s);
    setWindowTitle(m_context.titlu);
    setMinimumWidth(480);
    auto *col = new QVBoxLayout(this);
    auto *titlu = new QLabel(m_context.titlu, this);
    titlu->setStyleSheet(u"font-weight: bold; font-size: 15px;"_s);
    col->addWidget(titlu);

    auto *randCnp = new QHBoxLayout;
    m_cnp = campAcordaBursa(this, randCnp, u"CNP elev"_s, u"cnp"_s, true);
    m_cauta = new QPushButton(u"Caută"_s, this);
    m_cauta->setObjectName(u"cauta"_s);
    connect(m_cauta, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(cauta()); });
    // Enter in the CNP field goes through the button's click, which does nothing on a disabled
    // button, so it starts no second search while one is running.
    connect(m_cnp, &QLineEdit::returnPressed, m_cauta, &QPushButton::click);
    randCnp->addWidget(m_cauta, 0, Qt::AlignBottom);
    col->addLayout(randCnp);

    m_nume = new QLabel(this);
    m_nume->setObjectName(u"gasit"_s);
    // The name comes from the server, so plain text keeps any markup in it from being rendered.
    m_nume->setTextFormat(Qt::PlainText);
    kit::ton(m_nume, kit::Ton::succes);
    m_nume->setStyleSheet(u"font-weight: bold;"_s);
    col->addWidget(m_nume);
    m_adaugaNou = new QPushButton(kit::pictograma(u"person_add"_s, QColor(0xFF1565C0), 18), u"Adaugă bursier nou"_s, this);
    m_adaugaNou->setObjectName(u"adaugaNou"_s);
    connect(m_adaugaNou, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(adaugaNou()); });
    col->addWidget(m_adaugaNou, 0, Qt::AlignLeft);

    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    col->addWidget(linie);
    col->addWidget(new QLabel(u"Tip bursă"_s, this));
    m_tip = new QComboBox(this);
    m_tip->setObjectName(u"tip"_s);
    m_tip->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_tip->setMinimumContentsLength(30);
    // The blank first entry carries no data. It stays selected until the user picks a type, and
    // acorda() recognises it by the invalid QVariant.
    m_tip->addItem(QString());
    for (const QJsonObject &tip : m_context.tipuri) {
        // A type without a usable integer id is left out, since the id is what the grant sends. A
        // missing name only shows as a dash.
        const std::optional<int> id = burse::intValoare(tip.value(u"id_tip_burse"_s));
        if (!id)
            continue;
        const QJsonValue denumire = tip.value(u"denumire"_s);
        m_tip->addItem(json::isAbsent(denumire) ? u"—"_s : json::textForm(denumire), *id);
    }
    col->addWidget(m_tip);
    auto *randClasa = new QHBoxLayout;
    m_clasa = campAcordaBursa(this, randClasa, u"Clasă (0=preg.)"_s, u"clasa"_s, true);
    m_litera = campAcordaBursa(this, randClasa, u"Litera"_s, u"litera"_s, false);
    col->addLayout(randClasa);
    auto *randZile = new QHBoxLayout;
    m_zile = campAcordaBursa(this, randZile, u"Nr. zile (gol = zile lucrătoare luna)"_s, u"zile"_s, true);
    col->addLayout(randZile);
    m_eroare = kit::textEroare(u"eroare"_s, this);
    col->addWidget(m_eroare);

    QDialogButtonBox *butoane = kit::subsolDialog(this, col);
    m_inchide = kit::butonSubsol(butoane, u"Închide"_s, QDialogButtonBox::RejectRole, u"inchide"_s);
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
    m_acorda = kit::butonSubsol(butoane, u"Acordă"_s, QDialogButtonBox::AcceptRole, u"acorda"_s);
    m_acorda->setIcon(kit::pictograma(u"check"_s, Qt::white, 18));
    connect(m_acorda, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(acorda()); });
    // Needs every widget above to exist, because it dereferences the buttons and labels without a
    // null check.
    _arataStare();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_acorda);
}

DialogAcordaBursa::~DialogAcordaBursa() = default;

// Redraws the dialog from m_ocupat, m_gasit and m_textEroare; call it after changing any of them.
// The add button shows whenever no record is held, so also before the first search, and gives way
// to the name once one is found.
void DialogAcordaBursa::_arataStare()
{
    m_cauta->setEnabled(!m_ocupat);
    m_adaugaNou->setEnabled(!m_ocupat);
    m_inchide->setEnabled(!m_ocupat);
    m_acorda->setEnabled(!m_ocupat);
    m_adaugaNou->setVisible(!m_gasit);
    m_nume->setVisible(m_gasit.has_value());
    if (m_gasit) {
        const QJsonValue complet = m_gasit->value(u"nume_complet"_s);
        // Prefers the full name sent by the server and builds one from the record only when that
        // value is absent.
        m_nume->setText(u"✓ "_s + (json::isAbsent(complet) ? burse::elevNume(*m_gasit) : json::textForm(complet)));
    }
    m_eroare->setText(m_textEroare);
    m_eroare->setVisible(!m_textEroare.isEmpty());
}

// Looks the typed CNP up in the register and leaves the outcome in m_gasit or m_textEroare. An
// empty field ends here with a message and no request.
QCoro::Task<> DialogAcordaBursa::cauta()
{
    // The dialog can be destroyed while the request is pending; the QPointer then turns null, and
    // no member may be used after that.
    QPointer self(this);
    const QString cnp = m_cnp->text().trimmed();
    if (cnp.isEmpty()) {
        m_textEroare = u"Introdu CNP-ul."_s;
        _arataStare();
        co_return;
    }
    // Set and shown before the await, so the disabled buttons cannot start another request in the
    // meantime.
    m_ocupat = true;
    m_textEroare.clear();
    _arataStare();
    try {
        ArgBurse args;
        args.cnp = cnp;
        const QJsonObject data = co_await ApiService::instance().getBurse(u"bursier_cauta"_s, args);
        if (!self)
            co_return;
        // A reply without this flag reads as false and counts as not found. That drops an earlier
        // record too, so a grant cannot go to the previous pupil.
        if (data.value(u"gasit"_s).toBool()) {
            m_gasit = data.value(u"elev"_s).toObject();
        } else {
            m_gasit.reset();
            m_textEroare = u"Bursier negăsit — apasă „Adaugă bursier nou\"."_s;
        }
    } catch (...) {
        if (!self)
            co_return;
        m_textEroare = burse::mesajEroare(std::current_exception());
    }
    m_ocupat = false;
    _arataStare();
}

// Opens the personal-data form with the typed CNP filled in. The add call's reply is not used:
// after an accepted form the search runs again and brings the record whose id acorda() needs.
QCoro::Task<> DialogAcordaBursa::adaugaNou()
{
    QPointer self(this);
    const QJsonObject inregistrare{{u"cnp"_s, m_cnp->text().trimmed()}};
    // The lambda captures nothing and takes the fields by value, so its coroutine depends on no
    // closure that might be gone after a suspension. Exceptions become text here, which the form
    // shows while staying open.
    const ElevEditDialog::Salvare salveaza = [](QJsonObject campuri) -> QCoro::Task<std::optional<QString>> {
        try {
            co_await ApiService::instance().bursePost(u"bursier_add"_s, campuri);
            co_return std::nullopt;
        } catch (...) {
            co_return burse::mesajEroare(std::current_exception());
        }
    };
    auto *dialog = new ElevEditDialog(inregistrare, m_context.banci, salveaza, true, this);
    // The form is a child of this dialog and may be destroyed along with it, hence a pointer of
    // its own before deleteLater.
    QPointer<ElevEditDialog> pd(dialog);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (pd)
        pd->deleteLater();
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    co_await cauta();
}

// Posts the grant. The checks run in order, first the record and then the type, and each stops
// with its own message before anything is sent.
QCoro::Task<> DialogAcordaBursa::acorda()
{
    QPointer self(this);
    if (!m_gasit) {
        m_textEroare = u"Caută întâi elevul."_s;
        _arataStare();
        co_return;
    }
    const QVariant tip = m_tip->currentData();
    if (!tip.isValid()) {
        m_textEroare = u"Alege tipul de bursă."_s;
        _arataStare();
        co_return;
    }
    m_ocupat = true;
    m_textEroare.clear();
    _arataStare();
    // Works on a copy, so m_context.corpAcorda stays unchanged for another attempt after an error.
    QJsonObject campuri = m_context.corpAcorda;
    campuri.insert(u"id_elev_bursier"_s, m_gasit->value(u"id_elevi_bursieri"_s));
    campuri.insert(u"id_tip_bursa"_s, tip.toInt());
    campuri.insert(u"clasa"_s, m_clasa->text().trimmed());
    campuri.insert(u"litera"_s, m_litera->text().trimmed());
    // Class, letter and days go out as trimmed text. An empty days field is sent as an empty
    // string, with no number filled in here.
    campuri.insert(u"numar_zile"_s, m_zile->text().trimmed());
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        co_await ApiService::instance().bursePost(u"acorda"_s, campuri);
        // The order matters: self is tested before isVisible() touches the dialog. A dialog
        // already closed is not accepted afterwards.
        if (self && isVisible())
            accept();
    } catch (...) {
        if (!self)
            co_return;
        // A failed grant frees the buttons and keeps the fields, so the user can correct them and
        // try again.
        m_ocupat = false;
        m_textEroare = burse::mesajEroare(std::current_exception());
        _arataStare();
    }
}
