/*
 * Requests the completeness report when the screen is built and turns the JSON reply into a column
 * of cards, while a separate coroutine fetches the PDF form and writes it to the path the user
 * picks. Both coroutines record their progress in m_stare and check after each co_await that the
 * screen still exists before touching it. _deseneaza chooses the visible page from m_stare alone,
 * so a state change shows only once it is called. It rebuilds the cards from the stored reply and
 * leaves each document type's row to _buildTipTile.
 */
#include "screens/portofoliu/portofoliu_stadiu_screen.h"

#include "core/descarcare_pdf.h"

#include "widgets/cerc_rotitor.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "core/portofoliu/catalog_portofoliu.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "platform/system/document_names.h"
#include "platform/system/downloads_file.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/nota_info.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Given to both the bar and its download button, so the two match.
const QColor kMovStadiu{0x51, 0x2D, 0xA8};

// A value outside 0-100 is clamped, as QProgressBar ignores a setValue beyond its range: 130 gives
// a full bar and -5 an empty one. The percentages written as text are not clamped.
QProgressBar *baraStadiu(int procent, const QString &culoare, int inaltime, QWidget *parent)
{
    auto *b = new QProgressBar(parent);
    b->setRange(0, 100);
    b->setValue(std::clamp(procent, 0, 100));
    b->setTextVisible(false);
    b->setFixedHeight(inaltime);
    kit::progresInCuloare(b, QColor(culoare));
    return b;
}

QLabel *textStadiu(const QString &text, QWidget *parent, const QString &stil = {}, const QString &nume = {})
{
    return kit::textSimplu(text, parent, stil, nume);
}

// A small grey line in italics: a remark beside the facts.
QLabel *notaMica(const QString &text, QWidget *parent, const QString &nume)
{
    QLabel *l = textStadiu(text, parent, u"color:#9E9E9E;"_s, nume);
    // The italic is set on a copy of the label's font, so it has no effect until setFont hands the
    // copy back.
    QFont f = kit::fontLaMarime(l->font(), 11);
    f.setItalic(true);
    l->setFont(f);
    return l;
}

} // namespace

// The order matters: _deseneaza uses m_stack and m_lista, and _load may reach it before its first
// suspension, so both must exist before either is called.
PortofoliuStadiuScreen::PortofoliuStadiuScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"portofoliuStadiuScreen"_s);
    const kit::BaraEcran bara = kit::baraEcran(u"Stadiu portofoliu meu"_s, this, kMovStadiu);
    m_descarca = kit::butonBaraPictograma(u"download"_s, u"Descarcă PDF stadiu"_s, u"descarca"_s, bara.bara, kMovStadiu);
    connect(m_descarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_exportPdf()); });
    bara.layout->addWidget(m_descarca);
    auto *layout = kit::coloanaCuBara(this, bara.bara);

    // The pages are chosen by position in _deseneaza: 0 is loading, 1 the error text, 2 the
    // scrolled report. Adding or moving a page means changing those numbers too.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(kit::paginaIncarcare(m_stack));
    auto *eroare = new QLabel(u"Eroare date."_s, m_stack);
    eroare->setObjectName(u"eroareDate"_s);
    eroare->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(eroare);
    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(scroll);
    m_lista = new QVBoxLayout(continut);
    m_lista->setContentsMargins(12, 12, 12, 12);
    scroll->setWidget(continut);
    m_stack->addWidget(scroll);
    layout->addWidget(m_stack, 1);
    // Shows the loading page, since m_stare.loading starts out true.
    _deseneaza();
    kit::ruleazaFundal(_load());
}

PortofoliuStadiuScreen::~PortofoliuStadiuScreen() = default;

// The signal repeats the text shown, so a listener can follow the notices without looking into the
// snack bar.
void PortofoliuStadiuScreen::_snack(const QString &text, const QColor &culoare)
{
    kit::snack(this, text, culoare);
    Q_EMIT mesaj(text);
}

// A failure leaves m_stare.stadiu as it was: the first load then ends on the error page, while a
// later one would keep drawing the earlier report under the red notice.
QCoro::Task<> PortofoliuStadiuScreen::_load()
{
    // Turns null when the screen is destroyed. The page can close while the request is pending, so
    // no member may be used after a co_await until this is checked, in the catch block as well.
    QPointer<PortofoliuStadiuScreen> self(this);
    m_stare.loading = true;
    try {
        // The local shared_ptr keeps the service alive while the coroutine is suspended.
        const std::shared_ptr<PortofoliuApiService> api = portofoliuApiProvider();
        const QJsonObject stadiu = co_await api->portofoliuStadiu();
        if (!self)
            co_return;
        m_stare.stadiu = stadiu;
        m_stare.loading = false;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_stare.loading = false;
        _snack(u"Eroare încărcare stadiu: "_s + mesajEroare(e), kit::kRosu);
    }
    _deseneaza();
}

// The button stays disabled from the click until the file is written, the dialog is cancelled or a
// step fails, so a second click can't start a parallel export.
QCoro::Task<> PortofoliuStadiuScreen::_exportPdf()
{
    QPointer<PortofoliuStadiuScreen> self(this);
    m_stare.exporta = true;
    m_descarca->setEnabled(false);
    kit::cercRotitor(m_descarca, true, Qt::white, 20);
    // Each way out that finds the screen alive must call this, or the button stays disabled with
    // its spinner. It captures this, so it may run only after the self check.
    const auto gata = [this] {
        m_stare.exporta = false;
        m_descarca->setEnabled(true);
        kit::cercRotitor(m_descarca, false);
        m_descarca->setIcon(kit::pictograma(u"download"_s, Qt::white, 24));
    };
    try {
        const std::shared_ptr<PortofoliuApiService> api = portofoliuApiProvider();
        const QJsonObject r = co_await api->portofoliuStadiuPdf();
        if (!self)
            co_return;
        const QString base64 = json::text(r, u"base64");
        // Caught below like a failed request, so an empty document restores the button and shows
        // the red notice before any dialog opens.
        if (base64.isEmpty())
            throw ApiMesajError(u"PDF gol"_s);
        const QByteArray pdf = QByteArray::fromBase64(base64.toLatin1());
        // The server's base name as sent, in the dialog's folder.
        const QString sugerat =
            descarcare_pdf::numeFisierPrimit(json::text(r, u"nume_fisier"), u"stadiu_portofoliu.pdf"_s);
        // Dialogs set through setFileDialogs take precedence and are not owned here. The system
        // ones are made at the first export that needs them and kept for the next.
        if (!m_dialoguri && !m_dialoguriSistem)
            m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
        platform::FileDialogs &dialoguri = m_dialoguri ? *m_dialoguri : *m_dialoguriSistem;
        const QStringList filtre{u"PDF (*.pdf)"_s};
        const QString cale = co_await dialoguri.saveAsAsync(this, u"Salvează stadiul portofoliului"_s, sugerat, filtre);
        if (!self)
            co_return;
        // An empty path means the dialog was cancelled: the button comes back and no notice
        // appears.
        if (cale.isEmpty()) {
            gata();
            co_return;
        }
        // An exception here goes to the catch block, so the success notice appears only after the
        // write has returned.
        platform::saveToFile(cale, pdf);
        gata();
        const QString text = u"✓ PDF stadiu salvat"_s;
        // This notice needs the file's path and so bypasses _snack, which is why mesaj is emitted
        // by hand.
        kit::anuntaSalvat(this, cale, {.text = text, .fond = QColor(0x1B, 0x5E, 0x20)});
        Q_EMIT mesaj(text);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        gata();
        _snack(u"Eroare export: "_s + mesajEroare(e), kit::kRosu);
    }
}

// Loading is tested first, then a missing report, so the error page appears only after a load has
// ended with nothing stored. redesenat is emitted on all three paths, after the page is switched.
void PortofoliuStadiuScreen::_deseneaza()
{
    if (m_stare.loading) {
        m_stack->setCurrentIndex(0);
        Q_EMIT redesenat();
        return;
    }
    if (!m_stare.stadiu) {
        m_stack->setCurrentIndex(1);
        Q_EMIT redesenat();
        return;
    }
    // The old cards and the closing stretch go first; otherwise a redraw would add a second set
    // below them.
    kit::goleste(m_lista);
    QWidget *p = m_lista->parentWidget();
    const QJsonObject &s = *m_stare.stadiu;
    const int procent = json::looseInt(s.value(u"procent_global"_s));
    // Kept as text because it goes both into style sheets and into QColor.
    const QString culoare = portofoliu::culoareNivel(portofoliu::nivelProcent(procent));
    const QJsonObject stats = s.value(u"stats"_s).toObject();

    auto *global = new QFrame(p);
    global->setObjectName(u"cardGlobal"_s);
    kit::suprafataInCuloare(global, QColor(culoare));
    auto *lg = new QVBoxLayout(global);
    auto *rand = new QHBoxLayout;
    rand->addWidget(textStadiu(QString::number(procent) + u"%"_s, global,
                               u"font-size:28pt;font-weight:bold;color:"_s + culoare + u';', u"procentGlobal"_s));
    auto *texte = new QVBoxLayout;
    texte->addWidget(textStadiu(u"Progres global portofoliu"_s, global, u"font-size:14pt;font-weight:bold;"_s));
    // A missing key counts as 0: without "stats" the line reads "0 din 0 tipuri de documente".
    const QString existente = stats.contains(u"existente"_s) ? json::text(stats, u"existente") : u"0"_s;
    const QString total = stats.contains(u"total"_s) ? json::text(stats, u"total") : u"0"_s;
    texte->addWidget(textStadiu(existente + u" din "_s + total + u" tipuri de documente"_s, global, u"color:#666;"_s,
                                u"linieTipuri"_s));
    rand->addLayout(texte, 1);
    lg->addLayout(rand);
    lg->addWidget(baraStadiu(procent, culoare, 8, global));
    // The two shortages are independent: either, both or neither notice may appear, and a count of
    // zero shows none.
    const int oblig = json::looseInt(stats.value(u"obligatorii_lipsa"_s));
    const int recom = json::looseInt(stats.value(u"recomandate_lipsa"_s));
    if (oblig > 0)
        lg->addWidget(kit::notaInfo(u"Lipsesc "_s + QString::number(oblig) + u" documente OBLIGATORII"_s, global,
                                    kit::Suprafata::eroare, QColor(0xB7, 0x1C, 0x1C), u"lipsaObligatorii"_s,
                                    u"color:#B71C1C;font-weight:bold;"_s, u"warning"_s));
    if (recom > 0)
        lg->addWidget(kit::notaInfo(u"Lipsesc "_s + QString::number(recom) + u" documente recomandate"_s, global,
                                    kit::Suprafata::avertisment, QColor(0xEF, 0x6C, 0x00), u"lipsaRecomandate"_s,
                                    u"color:#E65100;"_s));
    m_lista->addWidget(global);

    // Without "sectiuni" the loop doesn't run and the page holds only the global card and the
    // legend.
    for (const QJsonValue &v : s.value(u"sectiuni"_s).toArray()) {
        const QJsonObject sec = v.toObject();
        const int ps = json::looseInt(sec.value(u"procent"_s));
        const QString cs = portofoliu::culoareNivel(portofoliu::nivelProcent(ps));
        auto *card = new QFrame(p);
        // The object name keeps the code as sent while the badge shows it in capitals: "a" gives
        // "sectiune_a" and "A".
        card->setObjectName(u"sectiune_"_s + json::text(sec, u"cod"));
        kit::suprafata(card, kit::Suprafata::card);
        auto *lc = new QVBoxLayout(card);
        auto *cap = new kit::CardClic(card);
        auto *lcap = new QHBoxLayout(cap);
        lcap->setContentsMargins(0, 0, 0, 0);
        auto *badge = new QLabel(json::text(sec, u"cod").toUpper(), cap);
        badge->setTextFormat(Qt::PlainText);
        badge->setFixedSize(32, 32);
        badge->setAlignment(Qt::AlignCenter);
        kit::cercInCuloare(badge, QColor(cs), 32, false);
        lcap->addWidget(badge);
        auto *tc = new QVBoxLayout;
        tc->addWidget(textStadiu(json::text(sec, u"eticheta"), cap, u"font-size:13pt;font-weight:bold;"_s));
        // The percentage is the server's own and is not worked out from the counts: 40, 2 and 5
        // give "40% (2/5)".
        tc->addWidget(textStadiu(QString::number(ps) + u"% ("_s + QString::number(json::looseInt(sec.value(u"existente"_s)))
                                     + u"/"_s + QString::number(json::looseInt(sec.value(u"total"_s))) + u")"_s,
                                 cap, u"font-weight:bold;color:"_s + cs + u';', u"linieSectiune"_s));
        tc->addWidget(baraStadiu(ps, cs, 4, cap));
        lcap->addLayout(tc, 1);
        lc->addWidget(cap);
        auto *tipuri = new QWidget(card);
        tipuri->setObjectName(u"tipuri"_s);
        // The rows are built at once but hidden, so a click only toggles them. A redraw makes new
        // widgets, which closes any section that was open.
        tipuri->setVisible(false);
        auto *lt = new QVBoxLayout(tipuri);
        lt->setContentsMargins(0, 0, 0, 0);
        for (const QJsonValue &t : sec.value(u"tipuri"_s).toArray())
            lt->addWidget(_buildTipTile(t.toObject(), tipuri));
        lc->addWidget(tipuri);
        // The raw pointer is enough because the heading and the rows belong to the same card and
        // go away with it.
        cap->onClick = [tipuri] { tipuri->setVisible(!tipuri->isVisible()); };
        m_lista->addWidget(card);
    }

    auto *legenda = new QFrame(p);
    legenda->setObjectName(u"legenda"_s);
    kit::suprafata(legenda, kit::Suprafata::neutru);
    auto *ll = new QVBoxLayout(legenda);
    ll->setContentsMargins(8, 8, 8, 8);
    ll->setSpacing(2);
    auto *titluLegenda = textStadiu(u"Importanță:"_s, legenda, u"color:#616161;"_s, u"titluLegenda"_s);
    kit::fontLaMarime(titluLegenda, 13, kit::Greutate::bold);
    ll->addWidget(titluLegenda);
    ll->addWidget(textStadiu(u"  OBLIGATORIU — necesar pentru evaluare/grad/transfer\n"
                             u"  RECOMANDAT — necesar pentru rolul tău (diriginte, profesor, CES)\n"
                             u"  opțional — după caz"_s,
                             legenda, u"color:#616161;"_s, u"randuriLegenda"_s));
    ll->addWidget(notaMica(u"Lista de referință e orientativă conform Anexei 1 OMEC 3858/2026 (art. 6 alin. 2)."_s,
                           legenda, u"notaLegenda"_s));
    m_lista->addWidget(legenda);
    // Takes up the spare height, so a short list stays at the top.
    m_lista->addStretch();
    // Switched only once the cards are complete, so a listener to redesenat finds the finished
    // page.
    m_stack->setCurrentIndex(2);
    Q_EMIT redesenat();
}

// One document type's row, returned for the caller to place. Three values decide its look: whether
// a document exists, how important the type is and whether it is implemented.
QWidget *PortofoliuStadiuScreen::_buildTipTile(const QJsonObject &tip, QWidget *parent)
{
    const QString cod = json::text(tip, u"cod");
    // Only a JSON true counts; 1 or "true" is taken as missing.
    const bool exista = tip.value(u"exista"_s).isBool() && tip.value(u"exista"_s).toBool();
    const QString importanta = tip.contains(u"importanta"_s) ? json::text(tip, u"importanta") : u"optional"_s;
    // Here the reply must hold the number 1; true or "1" leaves the type marked as in progress.
    const bool impl = tip.value(u"implementat"_s).isDouble() && tip.value(u"implementat"_s).toDouble() == 1.0;
    auto *w = new QWidget(parent);
    w->setObjectName(u"tip_"_s + cod);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(4, 2, 4, 2);
    const bool oblig = importanta == u"obligatoriu";
    // Existence outweighs importance: a required type that exists gets the green tick. When
    // missing, a required one gets the red cross, and a recommended or optional one the orange
    // circle.
    const QString icon = exista ? u"check_circle"_s : oblig ? u"cancel"_s : u"radio_button_unchecked"_s;
    const QColor culoareIcon = exista ? QColor(0x43, 0xA0, 0x47) : oblig ? QColor(0xE5, 0x39, 0x35) : QColor(0xFB, 0x8C, 0x00);
    auto *ic = new QLabel(w);
    ic->setObjectName(u"icon_"_s + icon);
    ic->setPixmap(kit::pixmapPictograma(icon, culoareIcon, 20));
    l->addWidget(ic);
    auto *texte = new QVBoxLayout;
    texte->addWidget(textStadiu(json::text(tip, u"denumire"), w, impl ? QString() : u"color:#9E9E9E;"_s, u"denumire"_s));
    // These defaults also cover an importance the branches below don't know.
    QString badge = u"opt"_s;
    QString culoareBadge = u"#757575"_s;
    if (oblig) {
        badge = u"OBLIG"_s;
        culoareBadge = u"#E53935"_s;
    } else if (importanta == u"recomandat") {
        badge = u"RECOM"_s;
        culoareBadge = u"#FB8C00"_s;
    }
    // Either part may be absent. With 3 documents and an "ultima_data" of "X Y" the line is "3
    // docs · X", since only the text before the first space is kept; one document gives "1 doc".
    QStringList parti;
    const int n = json::looseInt(tip.value(u"nr_docs"_s));
    if (n > 0)
        parti.append(QString::number(n) + u" doc"_s + (n == 1 ? QString() : u"s"_s));
    const QString ultima = json::text(tip, u"ultima_data");
    if (!ultima.isEmpty())
        parti.append(u"· "_s + ultima.section(u' ', 0, 0));
    auto *rand = new QHBoxLayout;
    auto *b = new QLabel(badge, w);
    b->setObjectName(u"importanta"_s);
    QColor fond(culoareBadge);
    fond.setAlphaF(0.15);
    kit::insignaInCuloare(b, QColor(culoareBadge));
    rand->addWidget(b);
    rand->addWidget(textStadiu(parti.join(u' '), w, u"color:#757575;font-size:11px;"_s, u"detalii"_s));
    if (!impl)
        rand->addWidget(notaMica(u"· în lucru"_s, w, u"inLucru"_s));
    rand->addStretch(1);
    texte->addLayout(rand);
    l->addLayout(texte, 1);
    // Offered only for a type that is both missing and implemented, so rows marked "în lucru"
    // never have it.
    if (!exista && impl) {
        auto *gen = new QToolButton(w);
        gen->setObjectName(u"genereazaAcum"_s);
        gen->setIcon(kit::pictograma(u"add_circle"_s, QColor(0x8E, 0x24, 0xAA), 22));
        gen->setToolTip(u"Generează acum"_s);
        gen->setAutoRaise(true);
        // The code is captured by value because the click comes long after this method has
        // returned.
        connect(gen, &QToolButton::clicked, this, [this, cod] { kit::inchidePagina(this, cod); });
        l->addWidget(gen);
    }
    return w;
}
