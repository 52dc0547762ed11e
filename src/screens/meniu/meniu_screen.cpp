/*
 * Shows the home menu: a school year selector, four module buttons, a contact block and two ways
 * to sign out. The widgets are created once, in the constructor, and _redraw then brings them up
 * to date from the session, the year state and the wording. The year state is the source for the
 * selector: a user's choice goes out through selectAn, and _redraw fills the combo from the state
 * again. Module buttons leave through m_deps.push, while signing out ends in m_deps.go, which by
 * default calls the router's go.
 */
#include "screens/meniu/meniu_screen.h"

#include "core/app_constants.h"
#include "core/app_theme.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/meniu/menu_btn.h"
#include "widgets/bara_ecran.h"

#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/trimite_mesaj_dialog.h"
#include "widgets/prima_afisare.h"
#include "widgets/garda_modificari.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MeniuScreen::MeniuScreen(QWidget *parent) : MeniuScreen(Deps{}, parent) {}

// A null auth or ani in deps selects the application's own provider, and an empty push or go is
// replaced by the router's, so the code after these checks can call both freely.
MeniuScreen::MeniuScreen(Deps deps, QWidget *parent)
    : QWidget(parent),
      m_auth(deps.auth ? *deps.auth : authProvider()),
      m_ani(deps.ani ? *deps.ani : anScolarProvider()),
      m_deps(std::move(deps))
{
    kit::laPrimaAfisare(this, [this] { m_ani.load(); }); // never fails
    setObjectName(u"meniuScreen"_s);
    setProperty("role", u"page"_s);
    if (!m_deps.push)
        m_deps.push = [](const QString &path) { routerProvider().push(path); };
    if (!m_deps.go)
        m_deps.go = [](const QString &path) { routerProvider().go(path); };

    // The kit's home bar, as the teacher's and the pupil's homes have it: no back arrow, the
    // title and the user's name (12 points) in two lines.
    const kit::BaraAcasa baraAcasa = kit::baraAcasa(QString(), QString(), this, kit::kPuncteTitluBara, 12);
    QFrame *bar = baraAcasa.bara;
    m_titlu = baraAcasa.titlu;
    m_subtitlu = baraAcasa.subtitlu;
    QToolButton *iesireBar = baraAcasa.actiune(u"logout"_s, u"Ieșire"_s, u"iesireBar"_s);
    auto *outer = kit::coloanaCuBara(this, bar);

    const ColoanaMeniu pagina = coloanaMeniu(outer, this);
    QWidget *coloana = pagina.coloana;
    QVBoxLayout *col = pagina.layout;

    m_anLabel = new QLabel(coloana);
    m_anLabel->setObjectName(u"anLabel"_s);
    kit::ton(m_anLabel, kit::Ton::succes);
    m_anLabel->setStyleSheet(u"font-size: 15pt;font-weight: bold;"_s);
    col->addWidget(m_anLabel);
    col->addSpacing(6);
    m_an = new QComboBox(coloana);
    m_an->setObjectName(u"anCombo"_s);
    m_an->setFixedWidth(220);
    // Appears while the current index is -1, which _redraw sets when no year is selected.
    m_an->setPlaceholderText(u"Selectează"_s);
    // A black outline of its own; the focus ring stays the theme's.
    m_an->setStyleSheet(u"QComboBox { border: 1px solid black; border-radius: 4px; }"
                        "QComboBox:focus { border: 2px solid #1565C0; padding: 0 11px; }"_s);
    col->addWidget(m_an);
    m_progres = new QProgressBar(coloana);
    m_progres->setObjectName(u"anProgress"_s);
    // Equal limits of 0 turn the bar into a busy indicator, as the length of the load is not
    // known.
    m_progres->setRange(0, 0);
    m_progres->setFixedWidth(220);
    m_progres->setMaximumHeight(6);
    m_progres->setTextVisible(false);
    col->addWidget(m_progres);
    // activated fires for a choice made by the user and not for changes made in code. With
    // currentIndexChanged, the clear and refill in _redraw would call selectAn and could set off
    // another redraw.
    connect(m_an, &QComboBox::activated, this, [this](int index) {
        const int id = m_an->itemData(index).toInt();
        QJsonObject ales;
        // An item carries just the id, while selectAn takes the whole record, so the record is
        // looked up here. The first match wins; with no match an empty object is passed on.
        for (const QJsonObject &row : m_ani.state().ani) {
            if (idAn(row) == id) {
                ales = row;
                break;
            }
        }
        m_ani.selectAn(ales);
    });
    col->addSpacing(28);

    struct Intrare
    {
        QString label, icon;
        QColor culoare;
        QString cheie, cale;
    };
    // An empty key, as the SCIM entry has, means the wording cannot hide that button.
    const QList<QList<Intrare>> randuri{
        {{u"Inspectoratul Școlar\nJudețean (ISJ)"_s, u"account_balance"_s, QColor(0x15, 0x65, 0xC0), u"isj"_s, u"/grup-isj"_s},
         {u"Administrare\nLumora"_s, u"apps"_s, QColor(0x2E, 0x7D, 0x32), u"admin_catalog"_s, u"/grup-administrare"_s}},
        {{u"Modul SCIM\nProceduri & Documente"_s, u"rule_folder"_s, QColor(0x00, 0x96, 0x88), QString(), u"/scim"_s},
         {u"Modul Contracte\nGenerare contracte & documente"_s, u"description"_s, QColor(0xE6, 0x51, 0x00), u"contracte"_s,
          u"/contracte"_s}}};
    for (const QList<Intrare> &rand : randuri) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        for (const Intrare &i : rand) {
            auto *b = new MenuBtn(i.label, i.icon, i.culoare, true, i.cheie, coloana);
            if (i.cheie.isEmpty())
                b->setObjectName(u"menu_scim"_s);
            // The path is copied into the closure because randuri is gone once the constructor
            // returns.
            connect(b, &QPushButton::clicked, this, [this, cale = i.cale] { m_deps.push(cale); });
            row->addWidget(b, 1);
            // Kept so that _redraw can show or hide the same buttons; unlike the group page, this
            // one does not rebuild them.
            m_intrari.append(b);
        }
        col->addLayout(row);
        col->addSpacing(12);
    }
    col->addSpacing(20);

    auto *contact = new QFrame(coloana);
    contact->setObjectName(u"blocContact"_s);
    kit::suprafata(contact, kit::Suprafata::cardPrimar);
    auto *contactRow = new QHBoxLayout(contact);
    contactRow->setContentsMargins(14, 14, 14, 14);
    auto *mail = new QLabel(contact);
    mail->setObjectName(u"iconMail"_s);
    mail->setPixmap(kit::pixmapPictograma(u"email"_s, AppTheme::primary, 22));
    contactRow->addWidget(mail);
    // Rich text for its line height of 1.4; the address is escaped like the rest.
    auto *text = new QLabel(u"<div style=\"line-height:140%;\">"_s
                                + QString(u"Ne ajuți să îmbunătățim aplicația? Trimite-ne modele de documente SCIM care "
                                          "lipsesc, sugestii sau observații. Mesajul ajunge la "_s
                                          + AppConstants::supportEmail() + u'.')
                                      .toHtmlEscaped()
                                + u"</div>"_s,
                            contact);
    text->setObjectName(u"contactText"_s);
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    kit::ton(text, kit::Ton::normal);
    text->setStyleSheet(u"font-size:13px;"_s);
    contactRow->addWidget(text, 1);
    auto *trimite = new QPushButton(kit::pictograma(u"mail"_s, Qt::white, 18), u"Trimite mesaj"_s, contact);
    trimite->setObjectName(u"trimiteMesaj"_s);
    contactRow->addWidget(trimite);
    connect(trimite, &QPushButton::clicked, this, [this] { _trimiteMesaj(); });
    col->addWidget(contact);
    col->addSpacing(20);

    auto *iesire = new QPushButton(kit::pictograma(u"logout"_s, Qt::white, 18), u"Ieșire"_s, coloana);
    iesire->setObjectName(u"iesireButton"_s);
    iesire->setProperty("role", u"danger"_s);
    iesire->setFixedSize(180, 40);
    col->addWidget(iesire, 0, Qt::AlignHCenter);
    // Both sign-out buttons run the same steps, so a change to one of these two connections
    // belongs in the other too.
    connect(iesire, &QPushButton::clicked, this, [this] { kit::dupaPlecare([this] { _iesire(); }); });
    connect(iesireBar, &QToolButton::clicked, this, [this] { kit::dupaPlecare([this] { _iesire(); }); });

    m_auth.watch(this, [this](const AuthState &) { _redraw(); });
    m_ani.watch(this, [this](const AnScolarState &) { _redraw(); });
    _redraw();
}

MeniuScreen::~MeniuScreen() = default;

// Accepts the id as a JSON number or as text, so 7 and "7" both give 7. A missing field, text such
// as "abc" or a number too large for int gives 0, which _redraw treats as no year.
int MeniuScreen::idAn(const QJsonObject &row)
{
    bool ok = false;
    const QJsonValue v = row.value(u"id_an_scolar"_s);
    const QString text = v.isDouble() ? QString::number(v.toInteger()) : v.toString();
    const int id = text.toInt(&ok);
    return ok ? id : 0;
}

void MeniuScreen::setEtichete(MeniuEtichete etichete)
{
    m_deps.etichete = std::move(etichete);
    _redraw();
}

void MeniuScreen::_redraw()
{
    const auto &session = m_auth.state().session;
    const QString cod = session ? session->judetCod.toUpper() : QString();
    const QString denumire = session ? session->judetDenumire : QString();
    // With no session the code and the name are empty but the separators stay; with one, a code of
    // "cj" is shown as "CJ".
    m_titlu->setText(u"VERIDAN III - "_s + cod + u" - "_s + denumire + u"  v"_s + AppConstants::version);
    m_subtitlu->setVisible(session.has_value());
    m_subtitlu->setText(session ? session->numePrenume : QString());
    m_anLabel->setText(m_deps.etichete.textMajuscula(u"an_scolar.sg"_s));

    const AnScolarState &ani = m_ani.state();
    // The busy bar and the combo take turns in the same place: exactly one of them is shown.
    m_progres->setVisible(ani.isLoading);
    m_an->setVisible(!ani.isLoading);
    m_an->clear();
    for (const QJsonObject &row : ani.ani) {
        const QJsonValue text = row.value(u"an_scolar"_s);
        const int id = idAn(row);
        // A row without a label shows its id. Going through QVariant also keeps a numeric label,
        // as 2024 becomes "2024", where QJsonValue::toString would give an empty string.
        m_an->addItem(text.isUndefined() ? QString::number(id) : text.toVariant().toString(), id);
    }
    // Clearing the combo lost its selection, so it is set again from the state. The test for 1 or
    // more keeps a state id of 0 from matching rows whose id could not be read, which also carry
    // 0. If the id is not in the list, findData gives -1 and the placeholder shows.
    m_an->setCurrentIndex(ani.idSelectat >= 1 ? m_an->findData(ani.idSelectat) : -1);
    for (MenuBtn *b : m_intrari)
        b->setVisible(!m_deps.etichete.eAscuns(b->cheieMeniu()));
}

QCoro::Task<> MeniuScreen::_iesire()
{
    // The screen may be destroyed while the logout is awaited. The guard is taken before the wait,
    // and members are touched afterwards only if it still points to the screen.
    QPointer<MeniuScreen> self(this);
    try {
        co_await m_auth.logout();
    } catch (...) {
        // signing out clears the session in every case
    }
    if (self)
        m_deps.go(u"/login"_s);
}

void MeniuScreen::_trimiteMesaj()
{
    auto *dialog = new TrimiteMesajDialog(TrimiteMesajDialog::Options{}, this);
    // open() returns at once, so the dialog has to live on the heap and delete itself on closing;
    // if the screen goes first, it deletes the dialog as its child.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(u"trimiteMesajDialog"_s);
    dialog->open();
}
