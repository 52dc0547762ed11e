/*
 * Shows the library settings as a form, filled from the server and sent back as one JSON body. The
 * list from campuriSetari() drives it all: it decides which editor each setting gets, and its keys
 * link the editors, the loaded values and the saved body. Loading, error and form are pages of one
 * stack, and _arata() derives the visible page and the button's state from m_incarca, m_eroare and
 * m_salveaza. Both coroutines change those flags first and then call _arata(), so the screen
 * follows the flags.
 */
#include "screens/biblioteca/biblio_setari_screen.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "core/biblioteca/rapoarte_biblio.h"
#include "foundation/json_util.h"
#include "core/valori_tastate.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace biblioteca;

BiblioSetariScreen::BiblioSetariScreen(QWidget *parent) : QWidget(parent), m_api(ApiService::instance())
{
    const biblio_ui::PaginaBiblio pagina =
        biblio_ui::paginaCentrata(this, u"biblioSetariScreen"_s, u"Setări bibliotecă"_s, 520, false);
    m_pagini = new QStackedLayout;
    pagina.radacina->addLayout(m_pagini, 1);
    m_incarcare = kit::paginaIncarcare(this);
    m_pagini->addWidget(m_incarcare);
    const kit::PaginaEroare eroare = kit::paginaEroare(this, 48, [this] { kit::ruleazaFundal(_load()); });
    m_paginaEroare = eroare.pagina;
    m_paginaEroare->setObjectName(u"eroareSetari"_s);
    m_textEroare = eroare.text;
    m_pagini->addWidget(m_paginaEroare);
    m_formular = pagina.coloana;
    m_formular->setObjectName(u"formularSetari"_s);
    QVBoxLayout *col = pagina.continut;
    col->setSpacing(10);
    const auto eticheta = [this](const QString &text) {
        return kit::textSimplu(text, m_formular, u"color:#616161; font-size:9pt;"_s);
    };
    // The help text stands once, above the first template. The key "_ajutor" in m_editori serves
    // as the "already added" mark during the loop and is taken out after it, so the map ends up
    // holding only editors for real setting keys. The label stays in the form.
    for (const CampSetare &c : campuriSetari()) {
        if (c.fel == CampSetare::Fel::Sablon && !m_editori.contains(u"_ajutor"_s)) {
            auto *ajutor = kit::textSimplu(u"Șabloane alerte email (lasă gol = text implicit). Placeholdere: "
                                                 u"{nume} {titlu} {scadenta} {zile} {bibliotecar}"_s, m_formular, u"color:#757575; font-size:8pt;"_s);
            ajutor->setObjectName(u"ajutorSabloane"_s);
            ajutor->setWordWrap(true);
            col->addWidget(ajutor);
            m_editori.insert(u"_ajutor"_s, ajutor);
        }
        col->addWidget(eticheta(c.eticheta));
        if (c.fel == CampSetare::Fel::Sablon) {
            auto *e = new kit::TextCrescator(m_formular, 4);
            e->setObjectName(c.cheie);
            // Room for two lines even when empty: with a line spacing of 15 the minimum is 15 * 2
            // + 12 = 42 pixels.
            e->setMinimumHeight(QFontMetrics(e->font()).lineSpacing() * 2 + 12);
            col->addWidget(e);
            m_editori.insert(c.cheie, e);
        } else {
            auto *e = new QLineEdit(m_formular);
            e->setObjectName(c.cheie);
            if (c.fel == CampSetare::Fel::Numar) {
                // Only a hint to on-screen keyboards. It does not stop letters from a physical
                // keyboard, hence the check below.
                e->setInputMethodHints(Qt::ImhDigitsOnly);
                // Any text goes out (what reads as no whole number as 0); only a mistyped
                // figure ("1O") is marked and stops the save.
                new kit::VerificareCamp(e, c.eticheta, valori_tastate::cifraGresita);
            }
            col->addWidget(e);
            m_editori.insert(c.cheie, e);
        }
    }
    m_editori.remove(u"_ajutor"_s);
    m_buton = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salvează setările"_s, m_formular);
    m_buton->setObjectName(u"salveazaSetari"_s);
    kit::varianta(m_buton, kit::Varianta::plin);
    connect(m_buton, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_save()); });
    col->addSpacing(6);
    col->addWidget(m_buton, 0, Qt::AlignLeft);
    col->addStretch(1);
    // The form has to be the third page added, after loading and error, because _arata() finds it
    // as widget(2).
    m_pagini->addWidget(pagina.scroll);
    m_garda = kit::GardaModificari::dupaCampuri(this);
    // The guard gets the variant that returns a bool, so it can tell a finished save from a
    // refused or failed one.
    m_garda->setSalvare([this] { return _salveaza(); });
    _arata();
    kit::ruleazaFundal(_load());
}

// An unknown key gives a null widget, both casts then fail and the result is an empty string. A
// new kind of editor needs its own branch here and in setText(), or its value reads as empty.
QString BiblioSetariScreen::text(const QString &cheie) const
{
    QWidget *w = m_editori.value(cheie);
    if (auto *l = qobject_cast<QLineEdit *>(w))
        return l->text();
    if (auto *t = qobject_cast<kit::TextCrescator *>(w))
        return t->text();
    return {};
}

void BiblioSetariScreen::setText(const QString &cheie, const QString &text)
{
    QWidget *w = m_editori.value(cheie);
    if (auto *l = qobject_cast<QLineEdit *>(w))
        l->setText(text);
    else if (auto *t = qobject_cast<kit::TextCrescator *>(w))
        t->setText(text);
}

void BiblioSetariScreen::_arata()
{
    // Loading wins over an error, and the form shows only when neither holds.
    QWidget *pagina = m_incarca ? m_incarcare : !m_eroare.isEmpty() ? m_paginaEroare : m_pagini->widget(2);
    m_textEroare->setText(m_eroare);
    m_pagini->setCurrentWidget(pagina);
    m_buton->setEnabled(!m_salveaza);
    kit::inelInButon(m_buton, m_salveaza, 16, Qt::white);
}

// Also the retry of the error page, so it clears the old error first. The screen can be destroyed
// while the request runs; self is therefore tested after the wait, before any member is touched.
QCoro::Task<> BiblioSetariScreen::_load()
{
    QPointer<BiblioSetariScreen> self(this);
    m_incarca = true;
    m_eroare.clear();
    _arata();
    try {
        const QJsonObject setari = co_await m_api.biblioSetari();
        if (!self)
            co_return;
        for (const CampSetare &c : campuriSetari())
            setText(c.cheie, json::text(setari, c.cheie));
        m_garda->marcheazaSalvat();
    } catch (...) {
        if (!self)
            co_return;
        // A non-empty m_eroare is also what makes _salveaza() refuse until a later load succeeds.
        m_eroare = faraExceptie(mesajEroare(std::current_exception()));
    }
    m_incarca = false;
    _arata();
}

QCoro::Task<> BiblioSetariScreen::_save()
{
    co_await _salveaza();
}

// Gives false when the save is refused, fails, or the screen is gone. The m_salveaza test keeps a
// second save from starting while one is under way.
QCoro::Task<bool> BiblioSetariScreen::_salveaza()
{
    // Never after a failed load: the empty fields would overwrite the server's values.
    if (m_salveaza || m_incarca || !m_eroare.isEmpty() || kit::opresteLaGreseala(m_formular))
        co_return false;
    QPointer<BiblioSetariScreen> self(this);
    m_salveaza = true;
    _arata();
    const QJsonObject corp = corpSetari([this](const QString &cheie) { return text(cheie); });
    bool salvat = false;
    try {
        co_await m_api.biblioSetariSet(corp);
        if (!self)
            co_return false;
        biblio_ui::_snack(this, u"Setări salvate."_s, kVerde);
        m_garda->marcheazaSalvat();
        salvat = true;
    } catch (...) {
        if (!self)
            co_return false;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
    }
    // Reached after success and after a caught failure alike, so the button comes back in both
    // cases.
    m_salveaza = false;
    _arata();
    co_return salvat;
}
