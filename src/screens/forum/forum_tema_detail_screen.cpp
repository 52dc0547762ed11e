#include "screens/forum/forum_tema_detail_screen.h"

#include "core/adrese_web.h"
#include "core/api/api_errors.h"
#include "core/forum/forum_api_provider.h"
#include "core/forum/forum_atasament.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "screens/forum/forum_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/deschide_pagina.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/text_simplu.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace forum_detaliu;

namespace {

platform::FileDialogs &dialoguriSistemForum()
{
    static platform::SystemFileDialogs dialogs;
    return dialogs;
}

const QString kConturatForum =
    u"QPushButton{background:white;color:#37474F;border:1px solid #90A4AE;border-radius:6px;padding:6px 12px;}"_s;
const QString kTextRosuForum = u"QPushButton{background:transparent;color:#C62828;border:none;padding:6px 12px;}"_s;

QString faraExceptieForum(QString text)
{
    return text.startsWith(u"Exception: "_s) ? text.mid(11) : text;
}

QString mesajForum()
{
    return faraExceptieForum(mesajEroare(std::current_exception()));
}

QToolButton *butonMicForum(const QString &icon, const QColor &culoare, const QString &tooltip, const QString &nume,
                           QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(icon, culoare, 18));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QFrame *cutieForum(const QString &nume, const QString &stil, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(nume);
    f->setStyleSheet(u"#"_s + nume + u"{"_s + stil + u"}"_s);
    return f;
}

} // namespace

// ---- the topic detail

ForumTemaDetailScreen::ForumTemaDetailScreen(int idTema, bool modElev, QWidget *parent)
    : QWidget(parent), m_idTema(idTema), m_modElev(modElev), m_dialogs(&dialoguriSistemForum())
{
    setObjectName(u"forumTemaDetailScreen"_s);
    if (const auto &session = authProvider().state().session; session && !session->utilizator.isEmpty())
        m_myCnp = session->utilizator;
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    kit::BaraEcran bara = kit::baraEcran(u"Temă"_s, this, QColor(0x15, 0x65, 0xC0));
    m_titlu = bara.titlu;
    m_titlu->setTextFormat(Qt::PlainText);   // the server's title, never markup
    auto *reincarcaBtn = butonMicForum(u"refresh"_s, Qt::white, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    connect(reincarcaBtn, &QToolButton::clicked, this, &ForumTemaDetailScreen::reincarca);
    bara.layout->addWidget(reincarcaBtn);
    m_meniu = butonMicForum(u"more_vert"_s, Qt::white, u"Opțiuni temă"_s, u"meniuTema"_s, bara.bara);
    m_meniu->setPopupMode(QToolButton::InstantPopup);
    m_meniu->setMenu(new QMenu(m_meniu));
    m_meniu->hide();
    bara.layout->addWidget(m_meniu);
    root->addWidget(bara.bara);
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_corp, 1);
    auto *f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, &ForumTemaDetailScreen::reincarca);
    reincarca();
}

ForumTemaDetailScreen::~ForumTemaDetailScreen() = default;

void ForumTemaDetailScreen::reincarca()
{
    kit::ruleazaFundal(_load());
}

QCoro::Task<> ForumTemaDetailScreen::_load()
{
    QPointer<ForumTemaDetailScreen> self(this);
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    try {
        ForumTemaDetaliu d = co_await forumApiProvider()->getTemaDetaliu(m_idTema);
        if (!self)
            co_return;
        m_stare.rapoarte = rapoartePeRaspuns(d.raportari);
        m_stare.raportareActiva = d.raportareActiva;
        m_stare.motive = d.motiveRaportare;
        m_stare.detaliu = std::move(d);
    } catch (...) {
        const QString mesaj = mesajEroare(std::current_exception());
        if (!self)
            co_return;
        m_stare.eroare = mesaj;
    }
    m_stare.loading = false;
    _deseneaza();
}

void ForumTemaDetailScreen::_deseneaza()
{
    if (m_input)
        m_stare.textRaspuns = m_input->toPlainText();
    m_input = nullptr;
    if (m_continut) {
        m_continut->hide();
        m_continut->deleteLater();
        m_continut = nullptr;
    }
    if (m_stare.detaliu)
        m_titlu->setText(m_stare.detaliu->tema.titlu);
    _construiesteMeniu();
    if (m_stare.loading) {
        m_continut = kit::paginaIncarcare(this);
    } else if (m_stare.eroare || !m_stare.detaliu) {
        auto *l = kit::textSimplu(m_stare.eroare.value_or(QString()), this, u"color:#C62828;"_s, u"eroareTema"_s);
        l->setAlignment(Qt::AlignCenter);
        m_continut = l;
    } else {
        m_continut = new QWidget(this);
        auto *l = new QVBoxLayout(m_continut);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto *scroll = new QScrollArea(m_continut);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(_buildContent(scroll));
        l->addWidget(scroll, 1);
        if (vizibilitate(*m_stare.detaliu, m_modElev).randRaspuns)
            l->addWidget(_buildInputRow(m_continut));
    }
    m_corp->addWidget(m_continut);
    m_continut->show();   // at once, not when the event loop next runs
}

void ForumTemaDetailScreen::_construiesteMeniu()
{
    QMenu *meniu = m_meniu->menu();
    meniu->clear();
    if (m_modElev || !m_stare.detaliu) {
        m_meniu->hide();
        return;
    }
    const ForumTemaDetaliu &d = *m_stare.detaliu;
    if (vizibilitate(d, false).controaleTema) {
        QAction *pin = meniu->addAction(kit::pictograma(u"push_pin"_s, Qt::black, 18),
                                        d.tema.fixat ? u"Anulează fixare"_s : u"Fixează tema"_s);
        pin->setObjectName(u"pin"_s);
        connect(pin, &QAction::triggered, this,
                [this, fixat = d.tema.fixat] { kit::ruleazaFundal(_temaControl(fixat ? u"unpin"_s : u"pin"_s)); });
        QAction *lock = meniu->addAction(kit::pictograma(d.tema.blocat ? u"lock_open"_s : u"lock"_s, Qt::black, 18),
                                         d.tema.blocat ? u"Deblochează"_s : u"Blochează"_s);
        lock->setObjectName(u"lock"_s);
        connect(lock, &QAction::triggered, this,
                [this, blocat = d.tema.blocat] { kit::ruleazaFundal(_temaControl(blocat ? u"unlock"_s : u"lock"_s)); });
        QAction *edit = meniu->addAction(kit::pictograma(u"edit"_s, Qt::black, 18), u"Editează temă"_s);
        edit->setObjectName(u"editeaza"_s);
        connect(edit, &QAction::triggered, this, [this] { kit::ruleazaFundal(_editareTema()); });
    }
    QAction *participanti = meniu->addAction(kit::pictograma(u"people"_s, Qt::black, 18), u"Participanți"_s);
    participanti->setObjectName(u"participanti"_s);
    connect(participanti, &QAction::triggered, this, &ForumTemaDetailScreen::_showParticipanti);
    m_meniu->show();
}

QWidget *ForumTemaDetailScreen::_buildContent(QWidget *parent)
{
    const ForumTemaDetaliu &d = *m_stare.detaliu;
    const Vizibilitate v = vizibilitate(d, m_modElev);
    const Continut c = continut(d, m_stare.rapoarte, m_modElev);
    auto *pagina = new QWidget(parent);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(10);

    QFrame *card = cutieForum(u"cardTemaDetaliu"_s, u"background:#E3F2FD;border-radius:10px;"_s, pagina);
    auto *cl = new QVBoxLayout(card);
    auto *rand = new QHBoxLayout;
    if (d.tema.fixat) {
        auto *pin = new QLabel(card);
        pin->setObjectName(u"semnFixat"_s);
        pin->setPixmap(kit::pixmapPictograma(u"push_pin"_s, QColor(0xEF, 0x6C, 0x00), 18));
        rand->addWidget(pin);
    }
    if (d.tema.blocat) {
        auto *lacat = new QLabel(card);
        lacat->setObjectName(u"semnBlocat"_s);
        lacat->setPixmap(kit::pixmapPictograma(u"lock"_s, Qt::gray, 18));
        rand->addWidget(lacat);
    }
    rand->addWidget(kit::textSimplu(d.tema.titlu, card, u"font-size:18px;font-weight:bold;"_s, u"titluTema"_s), 1);
    cl->addLayout(rand);
    if (d.tema.continut && !d.tema.continut->isEmpty())
        cl->addWidget(kit::textSimplu(*d.tema.continut, card, u"font-size:14px;"_s, u"continutTema"_s));
    cl->addWidget(kit::textSimplu(d.tema.autorNume + u" — "_s + formatData(d.tema.creatLa), card,
                                       u"color:grey;font-size:12px;"_s, u"autorTema"_s));
    if (d.tema.numeClasa)
        cl->addWidget(kit::textSimplu(u"Clasa: "_s + *d.tema.numeClasa, card, u"color:grey;font-size:12px;"_s));
    if (v.incarcaLaTema) {
        auto *incarca = new QPushButton(kit::pictograma(u"attach_file"_s, QColor(0x15, 0x65, 0xC0), 16),
                                        u"Încarcă fișier (PDF/JPG/PNG, max 1,5 MB)"_s, card);
        incarca->setObjectName(u"incarcaLaTema"_s);
        incarca->setStyleSheet(kConturatForum);
        incarca->setEnabled(!m_stare.seTrimite);
        connect(incarca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_uploadFisierLaTema()); });
        cl->addWidget(incarca, 0, Qt::AlignLeft);
    }
    if (!c.fisiereTema.isEmpty()) {
        cl->addWidget(kit::textSimplu(u"Fișiere atașate temei:"_s, card, u"font-weight:bold;font-size:12px;"_s));
        for (const ForumFisier &f : c.fisiereTema)
            cl->addWidget(_buildFisierTile(f, card));
    }
    l->addWidget(card);

    const int noi = rapoarteNoi(m_stare.rapoarte);
    if (v.rapoarte && noi > 0) {
        QFrame *banner = cutieForum(u"bannerRaportari"_s, u"background:#FFF3E0;border:1px solid #FFA726;border-radius:8px;"_s, pagina);
        auto *bl = new QHBoxLayout(banner);
        auto *steag = new QLabel(banner);
        steag->setPixmap(kit::pixmapPictograma(u"flag"_s, QColor(0xEF, 0x6C, 0x00), 20));
        bl->addWidget(steag);
        bl->addWidget(kit::textSimplu(textBanner(noi), banner, {}, u"textBanner"_s), 1);
        l->addWidget(banner);
    }
    auto *linie = new QFrame(pagina);
    linie->setFrameShape(QFrame::HLine);
    l->addWidget(linie);
    l->addWidget(kit::textSimplu(titluContributii(static_cast<int>(c.grupuri.size())), pagina,
                                      u"font-weight:bold;"_s, u"titluContributii"_s));
    if (c.grupuri.isEmpty()) {
        auto *gol = kit::textSimplu(u"Nicio contribuție încă."_s, pagina, u"color:grey;"_s, u"faraContributii"_s);
        gol->setAlignment(Qt::AlignCenter);
        l->addWidget(gol);
    }
    for (const GrupAutor &g : c.grupuri)
        l->addWidget(_buildGrupCard(g, pagina));
    l->addStretch(1);
    return pagina;
}

QWidget *ForumTemaDetailScreen::_buildGrupCard(const GrupAutor &grup, QWidget *parent)
{
    QFrame *card = cutieForum(u"grupAutor"_s,
                              grup.areRaportNou ? u"background:white;border:2px solid #FFA726;border-radius:10px;"_s
                                                : u"background:white;border:1px solid #E0E0E0;border-radius:10px;"_s,
                              parent);
    card->setProperty("nume", grup.nume);
    card->setProperty("raportNou", grup.areRaportNou);
    auto *l = new QVBoxLayout(card);
    auto *antet = new QHBoxLayout;
    const bool cadru = grup.tip == u"cadru";
    auto *avatar = new QLabel(card);
    avatar->setObjectName(u"avatar"_s);
    avatar->setProperty("icon", cadru ? u"school"_s : u"person"_s);
    avatar->setFixedSize(32, 32);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(kit::pixmapPictograma(cadru ? u"school"_s : u"person"_s, Qt::white, 18));
    avatar->setStyleSheet(cadru ? u"background:#1565C0;border-radius:16px;"_s : u"background:#43A047;border-radius:16px;"_s);
    antet->addWidget(avatar);
    antet->addWidget(kit::textSimplu(grup.nume, card, u"font-size:14px;font-weight:600;"_s, u"numeGrup"_s), 1);
    if (cadru) {
        auto *insigna = new QLabel(u"CADRU"_s, card);
        insigna->setObjectName(u"insignaCadru"_s);
        insigna->setStyleSheet(u"background:#BBDEFB;color:#0D47A1;font-size:10px;border-radius:6px;padding:2px 6px;"_s);
        antet->addWidget(insigna);
    }
    l->addLayout(antet);
    for (const ForumRaspuns &r : grup.raspunsuri) {
        if (!m_modElev && m_stare.rapoarte.contains(r.idRaspuns))
            l->addWidget(_buildRaspunsRaportat(r, m_stare.rapoarte.value(r.idRaspuns), card));
        else
            l->addWidget(_buildRaspuns(r, card));
    }
    for (const ForumFisier &f : grup.fisiere)
        l->addWidget(_buildFisierTile(f, card));
    return card;
}

QWidget *ForumTemaDetailScreen::_buildRaspuns(const ForumRaspuns &raspuns, QWidget *parent)
{
    QFrame *cutie = cutieForum(u"raspuns"_s, u"background:#FAFAFA;border:1px solid #E0E0E0;border-radius:8px;"_s, parent);
    cutie->setProperty("idRaspuns", raspuns.idRaspuns);
    auto *l = new QVBoxLayout(cutie);
    auto *rand = new QHBoxLayout;
    auto *bula = new QLabel(cutie);
    bula->setPixmap(kit::pixmapPictograma(u"chat_bubble_outline"_s, Qt::gray, 14));
    rand->addWidget(bula);
    rand->addWidget(kit::textSimplu(formatData(raspuns.creatLa), cutie, u"color:grey;font-size:10px;"_s), 1);
    if (poateEdita(raspuns, m_myCnp)) {
        QToolButton *b = butonMicForum(u"edit"_s, QColor(0x15, 0x65, 0xC0), u"Editează răspunsul"_s, u"editeazaRaspuns"_s, cutie);
        connect(b, &QToolButton::clicked, this, [this, raspuns] { kit::ruleazaFundal(_editareRaspuns(raspuns)); });
        rand->addWidget(b);
    }
    if (poateRaporta(raspuns, m_myCnp, m_modElev, m_stare.raportareActiva)) {
        QToolButton *b = butonMicForum(u"flag"_s, QColor(0xEF, 0x6C, 0x00), u"Raportează mesajul"_s, u"raporteaza"_s, cutie);
        connect(b, &QToolButton::clicked, this, [this, raspuns] { kit::ruleazaFundal(_raporteazaRaspuns(raspuns)); });
        rand->addWidget(b);
    }
    l->addLayout(rand);
    if (!raspuns.continut.isEmpty())
        l->addWidget(kit::textSimplu(raspuns.continut, cutie, u"font-size:13px;"_s, u"continutRaspuns"_s));
    return cutie;
}

QWidget *ForumTemaDetailScreen::_buildRaspunsRaportat(const ForumRaspuns &raspuns, const ForumRaportare &raport,
                                                      QWidget *parent)
{
    QString culoare = u"#78909C"_s;
    QString icon = u"flag"_s;
    if (raport.esteNoua())
        culoare = u"#EF6C00"_s;
    else if (raport.esteAscuns()) {
        culoare = u"#9E9E9E"_s;
        icon = u"visibility_off"_s;
    }
    QFrame *cutie = cutieForum(u"raspunsRaportat"_s, u"border:2px solid "_s + culoare + u";border-radius:8px;"_s, parent);
    cutie->setProperty("idRaspuns", raspuns.idRaspuns);
    cutie->setProperty("stare", raport.stare);
    auto *l = new QVBoxLayout(cutie);
    auto *rand = new QHBoxLayout;
    auto *semn = new QLabel(cutie);
    semn->setPixmap(kit::pixmapPictograma(icon, QColor(culoare), 16));
    rand->addWidget(semn);
    rand->addWidget(kit::textSimplu(antetRaportat(raport), cutie, u"color:"_s + culoare + u";font-weight:600;"_s,
                                         u"antetRaportat"_s), 1);
    rand->addWidget(kit::textSimplu(formatData(raspuns.creatLa), cutie, u"color:grey;font-size:10px;"_s));
    l->addLayout(rand);
    l->addWidget(kit::textSimplu(u"Motiv: "_s + raport.motive.join(u", "_s), cutie, {}, u"motivRaportare"_s));
    if (!raport.raportatDe.isEmpty())
        l->addWidget(kit::textSimplu(u"Raportat de: "_s + raport.raportatDe.join(u"; "_s), cutie,
                                          u"color:#424242;font-size:11px;"_s));
    if (!raspuns.continut.isEmpty())
        l->addWidget(kit::textSimplu(raspuns.continut, cutie,
                                          raport.esteAscuns() ? u"font-size:13px;color:grey;"_s : u"font-size:13px;"_s,
                                          u"continutRaspuns"_s));
    if (m_stare.inDecizie == raspuns.idRaspuns) {
        l->addWidget(kit::paginaIncarcare(cutie));
        return cutie;
    }
    auto *butoane = new QHBoxLayout;
    auto adauga = [&](const QString &text, const QString &decizie, const QString &stil) {
        auto *b = new QPushButton(text, cutie);
        b->setObjectName(u"decizie_"_s + decizie);
        b->setStyleSheet(stil);
        connect(b, &QPushButton::clicked, this, [this, raspuns, decizie] { kit::ruleazaFundal(_decideRaportare(raspuns, decizie)); });
        butoane->addWidget(b);
    };
    if (raport.esteNoua()) {
        adauga(u"Ignoră"_s, u"ignora"_s, kConturatForum);
        adauga(u"Ascunde mesajul"_s, u"ascunde"_s,
               u"QPushButton{background:#FFE0B2;color:#E65100;border:none;border-radius:6px;padding:6px 12px;}"_s);
        adauga(u"Ascunde și exclude elevul"_s, u"exclude"_s, kTextRosuForum);
    } else if (raport.esteAscuns()) {
        adauga(u"Reafișează"_s, u"reafiseaza"_s, kConturatForum);
    } else {
        adauga(u"Ascunde mesajul"_s, u"ascunde"_s,
               u"QPushButton{background:transparent;color:#1565C0;border:none;padding:6px 12px;}"_s);
    }
    butoane->addStretch(1);
    l->addLayout(butoane);
    return cutie;
}

QWidget *ForumTemaDetailScreen::_buildFisierTile(const ForumFisier &fisier, QWidget *parent)
{
    QFrame *cutie = cutieForum(u"fisier"_s, u"background:#FAFAFA;border:1px solid #E0E0E0;border-radius:8px;"_s, parent);
    cutie->setProperty("idFisier", fisier.idFisier);
    cutie->setProperty("numeFisier", fisier.numeFisier);
    auto *l = new QVBoxLayout(cutie);
    if (fisier.esteImagine()) {
        auto *imagine = new forum_ui::ImagineForum(fisier.urlDownload, true, cutie);
        imagine->setFixedHeight(220);
        imagine->setCursor(Qt::PointingHandCursor);
        imagine->installEventFilter(cutie);
        auto *deschide = new QToolButton(imagine);
        deschide->setObjectName(u"mareste"_s);
        deschide->setIcon(kit::pictograma(u"zoom_out_map"_s, Qt::white, 18));
        deschide->setToolTip(u"Deschide imaginea"_s);
        deschide->setStyleSheet(u"background:rgba(0,0,0,0.5);border-radius:12px;"_s);
        connect(deschide, &QToolButton::clicked, this, [this, fisier] { _deschideFisier(fisier); });
        connect(imagine, &forum_ui::ImagineForum::gata, deschide, [imagine, deschide] {
            deschide->move(imagine->width() - 34, imagine->height() - 34);
            deschide->raise();
        });
        l->addWidget(imagine);
    }
    auto *rand = new kit::CardClic(cutie);
    rand->setObjectName(u"randFisier"_s);
    auto *rl = new QHBoxLayout(rand);
    rl->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(rand);
    icon->setPixmap(fisier.estePdf() ? kit::pixmapPictograma(u"picture_as_pdf"_s, QColor(0xC6, 0x28, 0x28), 22)
                                     : kit::pixmapPictograma(fisier.esteImagine() ? u"image"_s : u"attach_file"_s,
                                                             QColor(0x15, 0x65, 0xC0), 22));
    rl->addWidget(icon);
    auto *texte = new QVBoxLayout;
    auto *nume = kit::textSimplu({}, rand, u"font-size:12px;"_s, u"numeFisier"_s);
    nume->setWordWrap(false);
    nume->setText(nume->fontMetrics().elidedText(fisier.numeFisier, Qt::ElideRight, 420));
    texte->addWidget(nume);
    texte->addWidget(kit::textSimplu(fisier.dimensiuneText(), rand, u"color:grey;font-size:10px;"_s));
    rl->addLayout(texte, 1);
    if (poateSterge(fisier, m_myCnp)) {
        QToolButton *b = butonMicForum(u"delete"_s, QColor(0xC6, 0x28, 0x28), u"Șterge fișier"_s, u"stergeFisier"_s, rand);
        connect(b, &QToolButton::clicked, this, [this, fisier] { kit::ruleazaFundal(_stergeFisier(fisier)); });
        rl->addWidget(b);
    }
    rand->setCursor(Qt::PointingHandCursor);
    rand->onClick = [this, fisier] { _deschideFisier(fisier); };
    l->addWidget(rand);
    return cutie;
}

QWidget *ForumTemaDetailScreen::_buildInputRow(QWidget *parent)
{
    QFrame *zona = cutieForum(u"randRaspuns"_s, u"background:#F5F5F5;border-top:1px solid #E0E0E0;"_s, parent);
    auto *l = new QVBoxLayout(zona);
    if (m_stare.atasament) {
        auto *chip = new QHBoxLayout;
        const QString cale = *m_stare.atasament;
        auto *icon = new QLabel(zona);
        icon->setPixmap(kit::pixmapPictograma(cale.toLower().endsWith(u".pdf"_s) ? u"picture_as_pdf"_s : u"image"_s,
                                              QColor(0x15, 0x65, 0xC0), 16));
        chip->addWidget(icon);
        chip->addWidget(kit::textSimplu(ForumApiService::numeFisier(cale), zona, {}, u"numeAtasament"_s));
        QToolButton *scoate = butonMicForum(u"close"_s, Qt::gray, u"Renunță la atașament"_s, u"scoateAtasament"_s, zona);
        connect(scoate, &QToolButton::clicked, this, [this] {
            m_stare.atasament.reset();
            _deseneaza();
        });
        chip->addWidget(scoate);
        chip->addStretch(1);
        l->addLayout(chip);
    }
    auto *rand = new QHBoxLayout;
    QToolButton *agrafa = butonMicForum(u"attach_file"_s, QColor(0x15, 0x65, 0xC0),
                                        u"Atașează fișier (PDF/JPG/PNG, max 1,5 MB)"_s, u"ataseaza"_s, zona);
    agrafa->setEnabled(!m_stare.seTrimite);
    connect(agrafa, &QToolButton::clicked, this, &ForumTemaDetailScreen::_pickFile);
    rand->addWidget(agrafa);
    m_input = new QPlainTextEdit(m_stare.textRaspuns, zona);
    m_input->setObjectName(u"textRaspuns"_s);
    m_input->setPlaceholderText(m_stare.atasament ? u"Scrie un răspuns (opțional)..."_s : u"Scrie un răspuns..."_s);
    const int linie = m_input->fontMetrics().lineSpacing();
    m_input->setFixedHeight(2 * linie + 14);
    QPlainTextEdit *camp = m_input;
    connect(camp, &QPlainTextEdit::textChanged, camp, [camp, linie] {
        const int linii = std::clamp(int(camp->document()->lineCount()), 1, 4);
        camp->setFixedHeight(std::max(2, linii) * linie + 14);
    });
    rand->addWidget(m_input, 1);
    auto *trimite = new QPushButton(kit::pictograma(u"send"_s, Qt::white, 18), m_stare.seTrimite ? u"…"_s : QString(), zona);
    trimite->setObjectName(u"trimite"_s);
    trimite->setToolTip(u"Trimite"_s);
    trimite->setAccessibleName(u"Trimite"_s);
    trimite->setEnabled(!m_stare.seTrimite);
    trimite->setStyleSheet(u"QPushButton{background:#1565C0;border-radius:18px;padding:8px;}QPushButton:disabled{background:#90A4AE;}"_s);
    connect(trimite, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_postRaspuns()); });
    auto *ctrlEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), m_input);
    ctrlEnter->setContext(Qt::WidgetShortcut);
    connect(ctrlEnter, &QShortcut::activated, this, [this] { kit::ruleazaFundal(_postRaspuns()); });
    rand->addWidget(trimite);
    l->addLayout(rand);
    return zona;
}

std::optional<QString> ForumTemaDetailScreen::_alegeFisier(bool pentruRaspuns)
{
    QString cale;
    try {
        cale = m_dialogs->pickPath(this, u"Alege fișier"_s, {u"Documente și imagini (*.pdf *.jpg *.jpeg *.png)"_s});
    } catch (...) {
        forum_ui::eroare(this, pentruRaspuns ? u"Eroare selectare fișier: "_s + mesajForum() : mesajForum());
        return std::nullopt;
    }
    return _verificaAles(cale);
}

std::optional<QString> ForumTemaDetailScreen::_verificaAles(const QString &cale)
{
    if (cale.isEmpty())
        return std::nullopt;
    // Size and kind from the metadata and the first bytes, before anything is read whole.
    if (const std::optional<QString> refuz = forum_atasament::refuz(cale)) {
        forum_ui::eroare(this, *refuz);
        return std::nullopt;
    }
    return cale;
}

void ForumTemaDetailScreen::_pickFile()
{
    if (m_stare.seTrimite)
        return;
    if (const std::optional<QString> cale = _alegeFisier(true)) {
        m_stare.atasament = *cale;
        _deseneaza();
    }
}

QCoro::Task<> ForumTemaDetailScreen::_postRaspuns()
{
    QPointer<ForumTemaDetailScreen> self(this);
    if (m_stare.seTrimite)
        co_return;
    if (m_input)
        m_stare.textRaspuns = m_input->toPlainText();
    const QString text = m_stare.textRaspuns.trimmed();
    if (text.isEmpty() && !m_stare.atasament)
        co_return;
    m_stare.seTrimite = true;
    _deseneaza();
    try {
        co_await trimiteRaspuns(forumApiProvider(), m_idTema, text, m_stare.atasament);
        if (!self)
            co_return;
        m_stare.textRaspuns.clear();
        m_stare.atasament.reset();
        m_stare.seTrimite = false;
        co_await _load();
        if (!self)
            co_return;
        forum_ui::succes(this, u"Trimis"_s);
        co_return;
    } catch (...) {
        const QString mesaj = mesajForum();
        if (!self)
            co_return;
        forum_ui::eroare(this, mesaj);
    }
    m_stare.seTrimite = false;
    _deseneaza();
}

QCoro::Task<> ForumTemaDetailScreen::_uploadFisierLaTema()
{
    QPointer<ForumTemaDetailScreen> self(this);
    if (m_stare.seTrimite)
        co_return;
    QString ales;
    try {
        const QStringList filtre{u"Documente și imagini (*.pdf *.jpg *.jpeg *.png)"_s};
        ales = co_await m_dialogs->pickPathAsync(this, u"Alege fișier"_s, filtre);
    } catch (...) {
        if (self)
            forum_ui::eroare(this, mesajForum());
        co_return;
    }
    if (!self || m_stare.seTrimite)
        co_return;
    const std::optional<QString> cale = _verificaAles(ales);
    if (!cale)
        co_return;
    m_stare.seTrimite = true;
    _deseneaza();
    try {
        co_await forumApiProvider()->uploadFisier(m_idTema, *cale);
        if (!self)
            co_return;
        m_stare.seTrimite = false;
        co_await _load();
        if (!self)
            co_return;
        forum_ui::succes(this, u"Fișier încărcat"_s);
        co_return;
    } catch (...) {
        const QString mesaj = mesajForum();
        if (!self)
            co_return;
        forum_ui::eroare(this, mesaj);
    }
    m_stare.seTrimite = false;
    _deseneaza();
}

void ForumTemaDetailScreen::_deschideFisier(const ForumFisier &fisier)
{
    if (fisier.esteImagine()) {
        const QString url = fisier.urlDownload;
        const QString titlu = fisier.numeFisier;
        kit::deschide([url, titlu](QWidget *parent) { return new ImageViewerScreen(url, titlu, parent); });
        return;
    }
    // Only an http(s) address goes to the system's opener; anything else is copied.
    const std::optional<QUrl> adresa = adrese_web::adresaWeb(fisier.urlDownload);
    if (adresa && platform::openWithDefaultHandler(*adresa))
        return;
    platform::copyTextToClipboard(fisier.urlDownload);
    forum_ui::avertizare(this, u"Nu s-a putut deschide automat. URL copiat în clipboard."_s);
}

void ForumTemaDetailScreen::_showParticipanti()
{
    if (!m_stare.detaliu)
        return;
    const ForumTema t = m_stare.detaliu->tema;
    kit::deschide([t](QWidget *parent) { return new ParticipantiScreen(t.idTema, t.idClasa, t.anull, parent); });
}

// ---- moderation and edits

QCoro::Task<> ForumTemaDetailScreen::_stergeFisier(ForumFisier fisier)
{
    QPointer<ForumTemaDetailScreen> self(this);
    const bool da = co_await kit::confirma(this, u"confirmareStergere"_s, u"Ștergere fișier"_s,
                                           u"Ștergi „"_s + fisier.numeFisier + u"\"?\n\nAceastă acțiune este ireversibilă."_s,
                                           u"Șterge"_s, u"Anulează"_s, forum_ui::kRosuForum);
    if (!self || !da)
        co_return;
    const int id = fisier.idFisier;
    // GCC 12 frees a lambda written inside a co_await expression twice: built apart.
    std::function<QCoro::Task<>()> apel = [id]() -> QCoro::Task<> { co_await forumApiProvider()->stergeFisier(id); };
    co_await _schimba(std::move(apel), u"Fișier șters"_s);
}

QCoro::Task<> ForumTemaDetailScreen::_raporteazaRaspuns(ForumRaspuns raspuns)
{
    QPointer<ForumTemaDetailScreen> self(this);
    const QList<MotivRaportare> motive = motiveOferite(m_stare.motive);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogRaportare"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Raportează mesajul"_s);
    dialog->setFixedWidth(460);
    auto *l = new QVBoxLayout(dialog);
    l->addWidget(kit::textSimplu(u"Mesajul ajunge la profesorul care a deschis tema. Tu nu îl vei mai vedea, iar "
                                      u"colegul nu află cine l-a raportat."_s,
                                      dialog, u"color:grey;"_s));
    l->addWidget(kit::textSimplu(u"De ce îl raportezi?"_s, dialog, u"font-weight:600;"_s));
    auto *grup = new QButtonGroup(dialog);
    for (qsizetype i = 0; i < motive.size(); ++i) {
        auto *radio = new QRadioButton(motive[i].text, dialog);
        radio->setObjectName(u"motiv_"_s + motive[i].cod);
        grup->addButton(radio, int(i));
        l->addWidget(radio);
    }
    auto *eroare = kit::textSimplu({}, dialog, u"color:#C62828;"_s, u"eroareRaportare"_s);
    eroare->hide();
    l->addWidget(eroare);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    auto *renunta = new QPushButton(u"Renunță"_s, dialog);
    renunta->setObjectName(u"renunta"_s);
    auto *trimite = new QPushButton(kit::pictograma(u"flag"_s, Qt::white, 16), u"Trimite profesorului"_s, dialog);
    trimite->setObjectName(u"trimiteProfesorului"_s);
    trimite->setEnabled(false);
    trimite->setStyleSheet(u"QPushButton{background:#EF6C00;color:white;padding:6px 12px;}QPushButton:disabled{background:#BDBDBD;}"_s);
    butoane->addWidget(renunta);
    butoane->addWidget(trimite);
    l->addLayout(butoane);
    connect(renunta, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(grup, &QButtonGroup::idClicked, dialog, [trimite, eroare] {
        eroare->hide();
        trimite->setEnabled(true);
    });
    const int idRaspuns = raspuns.idRaspuns;
    connect(trimite, &QPushButton::clicked, dialog, [dialog, grup, motive, trimite, renunta, eroare, idRaspuns] {
        const int ales = grup->checkedId();
        if (ales < 0)
            return;
        trimite->setEnabled(false);
        renunta->setEnabled(false);
        trimite->setText(u"Se trimite…"_s);
        eroare->hide();
        kit::ruleazaFundal([](QPointer<QDialog> d, QPushButton *trimite, QPushButton *renunta, QLabel *eroare,
                              int idRaspuns, QString cod) -> QCoro::Task<> {
            // Esc and the close button wait for the answer, which the dialog then shows.
            const kit::GardaSalvare garda(d);
            try {
                co_await forumApiProvider()->raporteazaRaspuns(idRaspuns, cod);
                if (d)
                    d->accept();
            } catch (...) {
                const QString mesaj = mesajForum();
                if (!d)
                    co_return;
                eroare->setText(mesaj);
                eroare->show();
                trimite->setText(u"Trimite profesorului"_s);
                trimite->setEnabled(true);
                renunta->setEnabled(true);
            }
        }(dialog, trimite, renunta, eroare, idRaspuns, motive[ales].cod));
    });
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || rezultat != QDialog::Accepted || !m_stare.detaliu)
        co_return;
    // Gone from this view at once; the next load brings the server's view.
    ForumTemaDetaliu &d = *m_stare.detaliu;
    d.raspunsuri.removeIf([idRaspuns](const ForumRaspuns &r) { return r.idRaspuns == idRaspuns; });
    d.fisiereRaspunsuri.removeIf([idRaspuns](const ForumFisier &f) { return f.idRaspuns == idRaspuns; });
    _deseneaza();
    forum_ui::succes(this, u"Am trimis mesajul profesorului. Nu îl mai vezi în discuție."_s);
}

QCoro::Task<> ForumTemaDetailScreen::_decideRaportare(ForumRaspuns raspuns, QString decizie)
{
    QPointer<ForumTemaDetailScreen> self(this);
    if (decizie == u"exclude") {
        const bool da = co_await kit::confirma(
            this, u"confirmareExcludere"_s, u"Ascunzi mesajul și excluzi elevul?"_s,
            u"Mesajul nu va mai fi vizibil pentru elevi, iar "_s + raspuns.autorNume
                + u" nu va mai avea acces la această temă. Îl poți readuce oricând din „Participanți”."_s,
            u"Exclude"_s, u"Renunță"_s, forum_ui::kRosuForum);
        if (!self || !da)
            co_return;
    }
    m_stare.inDecizie = raspuns.idRaspuns;
    _deseneaza();
    const int id = raspuns.idRaspuns;
    std::function<QCoro::Task<>()> apel = [id, decizie]() -> QCoro::Task<> {
        co_await forumApiProvider()->decizieRaportare(id, decizie);
    };
    co_await _schimba(std::move(apel), textDecizie(decizie));
    if (!self)
        co_return;
    m_stare.inDecizie.reset();
    _deseneaza();
}

QCoro::Task<> ForumTemaDetailScreen::_editareRaspuns(ForumRaspuns raspuns)
{
    QPointer<ForumTemaDetailScreen> self(this);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogEditareRaspuns"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Editare răspuns"_s);
    dialog->setFixedWidth(500);
    auto *l = new QVBoxLayout(dialog);
    l->addWidget(new QLabel(u"Conținut"_s, dialog));
    auto *camp = new QPlainTextEdit(raspuns.continut, dialog);
    camp->setObjectName(u"continut"_s);
    camp->setMaximumHeight(6 * camp->fontMetrics().lineSpacing() + 14);
    l->addWidget(camp);
    auto *butoane = new QDialogButtonBox(dialog);
    butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole)->setObjectName(u"salveaza"_s);
    connect(butoane, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    l->addWidget(butoane);
    camp->setFocus();
    QString text;
    connect(dialog, &QDialog::accepted, this, [camp, &text] { text = camp->toPlainText().trimmed(); });
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || rezultat != QDialog::Accepted || text.isEmpty())
        co_return;
    const int id = raspuns.idRaspuns;
    std::function<QCoro::Task<>()> apel = [id, text]() -> QCoro::Task<> {
        co_await forumApiProvider()->editareRaspuns(id, text);
    };
    co_await _schimba(std::move(apel), u"Răspuns actualizat"_s);
}

QCoro::Task<> ForumTemaDetailScreen::_editareTema()
{
    QPointer<ForumTemaDetailScreen> self(this);
    if (!m_stare.detaliu)
        co_return;
    const ForumTema tema = m_stare.detaliu->tema;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogEditareTema"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Editare temă"_s);
    dialog->setFixedWidth(500);
    auto *l = new QVBoxLayout(dialog);
    l->addWidget(kit::textSimplu(u"ⓘ Poți edita doar dacă tema nu are răspunsuri."_s, dialog,
                                      u"background:#FFF3E0;color:#E65100;padding:8px;border-radius:6px;"_s));
    l->addWidget(new QLabel(u"Titlu"_s, dialog));
    auto *titlu = new QLineEdit(tema.titlu, dialog);
    titlu->setObjectName(u"titlu"_s);
    l->addWidget(titlu);
    l->addWidget(new QLabel(u"Conținut"_s, dialog));
    auto *continutCamp = new QPlainTextEdit(tema.continut.value_or(QString()), dialog);
    continutCamp->setObjectName(u"continut"_s);
    continutCamp->setMaximumHeight(5 * continutCamp->fontMetrics().lineSpacing() + 14);
    l->addWidget(continutCamp);
    auto *butoane = new QDialogButtonBox(dialog);
    butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole)->setObjectName(u"salveaza"_s);
    connect(butoane, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    l->addWidget(butoane);
    QString titluNou;
    QString continutNou;
    connect(dialog, &QDialog::accepted, this, [&, titlu, continutCamp] {
        titluNou = titlu->text().trimmed();
        continutNou = continutCamp->toPlainText().trimmed();
    });
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    const int id = m_idTema;
    std::function<QCoro::Task<>()> apel = [id, titluNou, continutNou]() -> QCoro::Task<> {
        co_await forumApiProvider()->editareTema(id, titluNou, continutNou);
    };
    co_await _schimba(std::move(apel), u"Temă actualizată"_s);
}

QCoro::Task<> ForumTemaDetailScreen::_temaControl(QString comanda)
{
    // A refused pin or lock shows in red too; the topic is then not reloaded.
    const int id = m_idTema;
    std::function<QCoro::Task<>()> apel = [id, comanda]() -> QCoro::Task<> {
        co_await forumApiProvider()->temaControl(id, comanda);
    };
    co_await _schimba(std::move(apel), QString());
}

QCoro::Task<bool> ForumTemaDetailScreen::_schimba(std::function<QCoro::Task<>()> apel, QString succes)
{
    QPointer<ForumTemaDetailScreen> self(this);
    try {
        co_await apel();
        if (!self)
            co_return false;
        co_await _load();
        if (self && !succes.isEmpty())
            forum_ui::succes(this, succes);
        co_return true;
    } catch (...) {
        const QString mesaj = mesajForum();
        if (self)
            forum_ui::eroare(this, mesaj);
    }
    co_return false;
}
