#include "screens/contracte/date_unitate_screen.h"

#include "foundation/api_errors.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/date_unitate_logic.h"
#include "core/sesiune/auth_provider.h"
#include "screens/contracte/coloana_centrata.h"
#include "widgets/bara_ecran.h"
#include "widgets/campuri_formular.h"
#include "widgets/deschide_pagina.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"
#include "widgets/prima_afisare.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kIndigoUnitate(0x3F, 0x51, 0xB5);
const QColor kVerdeUnitate(0x4C, 0xAF, 0x50);
const QColor kRosuUnitate(0xF4, 0x43, 0x36);

QLabel *sectiuneUnitate(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(u"sectiuneUnitate"_s);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(u"font-weight:bold;font-size:13px;letter-spacing:0.3px;margin-top:12px;margin-bottom:8px;"_s);
    kit::textInCuloare(l, QColor(0x30, 0x3F, 0x9F));
    return l;
}

// The label over an outlined field with its icon in front.
QWidget *campUnitate(const QString &eticheta, QWidget *camp, const QString &icon, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 12);
    l->setSpacing(2);
    l->addWidget(kit::etichetaCamp(eticheta, w));
    auto *rand = new QHBoxLayout;
    rand->setSpacing(6);
    auto *ic = new QLabel(w);
    ic->setPixmap(kit::pixmapPictograma(icon, QColor(0x61, 0x61, 0x61), 20));
    // Level with the field's first line, however far the field grows.
    ic->setAlignment(Qt::AlignCenter);
    ic->setFixedHeight(camp->sizeHint().height());
    rand->addWidget(ic, 0, Qt::AlignTop);
    rand->addWidget(camp, 1);
    l->addLayout(rand);
    return w;
}

} // namespace

DateUnitateScreen::DateUnitateScreen(QWidget *parent) : QWidget(parent)
{
    kit::laPrimaAfisare(this, [this] { kit::ruleazaFundal(_load()); });
    setObjectName(u"dateUnitateScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(u"Date unitate școlară"_s, this, kIndigoUnitate);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_pagini = new kit::PaginiStare(this, [this] { kit::ruleazaFundal(_load()); }, 48, true);
    m_pagini->setContinut(_formular());
    root->addWidget(m_pagini, 1);
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setSalvare([this] { return _salveaza(); });
    _arata();
}

DateUnitateScreen::~DateUnitateScreen() = default;

QWidget *DateUnitateScreen::_formular()
{
    auto *scroll = new QScrollArea(m_pagini);
    scroll->setObjectName(u"formularUnitate"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *exterior = new QWidget(scroll);
    QVBoxLayout *l = contracte_ui::coloanaCentrata(exterior, 720, QMargins(20, 20, 20, 20));
    QWidget *pagina = l->parentWidget();
    l->setSpacing(0);

    auto *nota = new QFrame(pagina);
    nota->setObjectName(u"notaUnitate"_s);
    kit::suprafata(nota, kit::Suprafata::avertisment);
    auto *ln = new QHBoxLayout(nota);
    auto *icNota = new QLabel(nota);
    icNota->setPixmap(kit::pixmapPictograma(u"info"_s, QColor(0xFF, 0x8F, 0x00), 20));
    ln->addWidget(icNota, 0, Qt::AlignTop);
    auto *textNota = new QLabel(u"Atenție: aceste date apar în antetul TUTUROR documentelor generate (SCIM, Foi "
                                u"Matricole, Contracte, Secretariat). Modificările intră în vigoare imediat pentru "
                                u"toate modulele."_s,
                                nota);
    textNota->setWordWrap(true);
    textNota->setStyleSheet(u"font-size:12px;border:none;"_s);
    ln->addWidget(textNota, 1);
    l->addWidget(nota);

    const auto linie = [this, pagina](const QString &cheie, const QString &indiciu) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(u"camp_"_s + cheie);
        e->setPlaceholderText(indiciu);
        m_linii.insert(cheie, e);
        return e;
    };
    const auto eticheta = [](const QString &cheie) {
        for (const contracte::CampDateUnitate &c : contracte::campuriDateUnitate())
            if (c.cheie == cheie)
                return c.eticheta;
        return QString();
    };
    // A growing field starts as high as a line field, its one line centred as theirs.
    const int inaltimeLinie = [pagina] {
        QLineEdit proba(pagina);
        proba.ensurePolished();
        return proba.sizeHint().height();
    }();
    const auto crescator = [this, pagina, inaltimeLinie](const QString &cheie, const QString &indiciu, int linii) {
        auto *t = new kit::TextCrescator(pagina, linii);
        t->setObjectName(u"camp_"_s + cheie);
        t->setIndiciu(indiciu);
        // No padding above or below: the field counts its own height.
        t->setStyleSheet(u"QTextEdit{padding:0 8px;}"_s);
        t->setInaltimeMinima(inaltimeLinie);
        m_texte.insert(cheie, t);
        return t;
    };
    const auto rand = [pagina](QWidget *a, QWidget *b) {
        auto *w = new QWidget(pagina);
        auto *lr = new QHBoxLayout(w);
        lr->setContentsMargins(0, 0, 0, 0);
        lr->setSpacing(12);
        lr->addWidget(a, 1);
        lr->addWidget(b, 1);
        return w;
    };

    l->addWidget(sectiuneUnitate(u"🏫 Identitate"_s, pagina));
    l->addWidget(campUnitate(eticheta(u"UNITATEA_PJ"_s),
                             crescator(u"UNITATEA_PJ"_s, u"ex: ȘCOALA GIMNAZIALĂ NR. 7 EXEMPLU"_s, 0), u"school"_s,
                             pagina));
    QLineEdit *cif = linie(u"cif"_s, {});
    cif->setInputMethodHints(Qt::ImhDigitsOnly);
    QLineEdit *sirues = linie(u"sirues"_s, {});
    sirues->setInputMethodHints(Qt::ImhDigitsOnly);
    l->addWidget(rand(campUnitate(eticheta(u"cif"_s), cif, u"numbers"_s, pagina),
                      campUnitate(eticheta(u"sirues"_s), sirues, u"tag"_s, pagina)));
    l->addWidget(sectiuneUnitate(u"📍 Adresă"_s, pagina));
    l->addWidget(campUnitate(eticheta(u"adresa"_s), crescator(u"adresa"_s, u"Strada, nr., localitate, județ"_s, 2),
                             u"location_on"_s, pagina));
    l->addWidget(sectiuneUnitate(u"📞 Contact"_s, pagina));
    QLineEdit *telefon = linie(u"telefon"_s, {});
    telefon->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    QLineEdit *email = linie(u"email"_s, {});
    email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    l->addWidget(rand(campUnitate(eticheta(u"telefon"_s), telefon, u"phone"_s, pagina),
                      campUnitate(eticheta(u"email"_s), email, u"email"_s, pagina)));
    l->addWidget(campUnitate(eticheta(u"www"_s), linie(u"www"_s, u"https://..."_s), u"language"_s, pagina));
    l->addWidget(sectiuneUnitate(u"🏛️ Autoritate"_s, pagina));
    l->addWidget(campUnitate(eticheta(u"isj_denumire"_s),
                             crescator(u"isj_denumire"_s, u"ex: Inspectoratul Școlar Județean Bacău"_s, 0),
                             u"account_balance"_s, pagina));

    auto *butoane = new QHBoxLayout;
    butoane->setSpacing(12);
    m_anuleaza = new QPushButton(kit::pictograma(u"cancel"_s, QColor(0x3F, 0x51, 0xB5), 18), u"Anulează"_s, pagina);
    m_anuleaza->setObjectName(u"anuleazaUnitate"_s);
    kit::varianta(m_anuleaza, kit::Varianta::contur);
    m_salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salvează"_s, pagina);
    m_salveaza->setObjectName(u"salveazaUnitate"_s);
    kit::butonInCuloare(m_salveaza, QColor(0x3F51B5));
    butoane->addWidget(m_anuleaza, 1);
    butoane->addWidget(m_salveaza, 1);
    l->addSpacing(8);
    l->addLayout(butoane);
    l->addStretch(1);
    connect(m_anuleaza, &QPushButton::clicked, this, [this] { kit::inchidePagina(this, false); });
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_save()); });
    scroll->setWidget(exterior);
    return scroll;
}

QMap<QString, QString> DateUnitateScreen::valori() const
{
    QMap<QString, QString> out;
    for (auto it = m_linii.cbegin(); it != m_linii.cend(); ++it)
        out.insert(it.key(), it.value()->text());
    for (auto it = m_texte.cbegin(); it != m_texte.cend(); ++it)
        out.insert(it.key(), it.value()->text());
    return out;
}

void DateUnitateScreen::_arata()
{
    // After a failed load only the error view shows: an empty form must not be saved over
    // the server's values.
    m_pagini->arata(m_stare.loading, m_stare.eroare);
    m_anuleaza->setEnabled(!m_stare.saving);
    m_salveaza->setEnabled(!m_stare.saving);
    kit::inelInButon(m_salveaza, m_stare.saving, 16, Qt::white);
}

QCoro::Task<> DateUnitateScreen::_load()
{
    QPointer<DateUnitateScreen> self(this);
    const std::optional<UserSession> session = authProvider().state().session;
    if (!session) {
        m_stare.loading = false;
        m_stare.eroare = u"Sesiune lipsă"_s;
        _arata();
        co_return;
    }
    m_stare.loading = true;
    m_stare.eroare.reset();
    _arata();
    QMap<QString, QString> valori;
    std::optional<QString> eroare;
    try {
        const QJsonObject data =
            co_await contracte::ContracteAdminService::_instance().fetchDateUnitateRaw(session->token, session->judetCod);
        valori = contracte::valoriDateUnitate(data);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    if (!self)
        co_return;
    m_stare.loading = false;
    m_stare.eroare = eroare;
    if (!eroare) {
        for (auto it = m_linii.cbegin(); it != m_linii.cend(); ++it)
            it.value()->setText(valori.value(it.key()));
        for (auto it = m_texte.cbegin(); it != m_texte.cend(); ++it)
            it.value()->setText(valori.value(it.key()));
        m_garda->marcheazaSalvat();
    }
    _arata();
}

QCoro::Task<> DateUnitateScreen::_save()
{
    co_await _salveaza();
}

QCoro::Task<bool> DateUnitateScreen::_salveaza()
{
    QPointer<DateUnitateScreen> self(this);
    const std::optional<UserSession> session = authProvider().state().session;
    if (!session || m_stare.saving)
        co_return false;
    m_stare.saving = true;
    _arata();
    const QMap<QString, std::optional<QString>> corp = contracte::corpDateUnitate(valori());
    std::optional<QString> eroare;
    try {
        co_await contracte::ContracteAdminService::_instance().updateDateUnitate(corp, session->token,
                                                                                 session->judetCod);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    if (!self)
        co_return false;
    m_stare.saving = false;
    _arata();
    if (!eroare) {
        m_garda->marcheazaSalvat();
        // The message goes on the page below, which stays.
        QWidget *gazda = parentWidget() ? parentWidget() : this;
        kit::snack(gazda, u"✓ Datele unității au fost actualizate"_s, kVerdeUnitate);
        kit::inchidePagina(this, true);
        co_return true;
    }
    kit::snack(this, u"Eroare: "_s + *eroare, kRosuUnitate);
    co_return false;
}
