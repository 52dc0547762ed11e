#include "screens/forum/forum_tema_detail_screen.h"

#include "widgets/cerc_rotitor.h"
#include "widgets/subsol_dialog.h"

#include "core/adrese_web.h"
#include "core/forum/forum_api_provider.h"
#include "core/forum/forum_atasament.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/api_errors.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "screens/forum/forum_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/nota_info.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/zona_derulata.h"

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QListView>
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
    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_corp, 1);
    auto *f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, &ForumTemaDetailScreen::reincarca);
    // A reply typed or a file attached and not sent is asked about before the topic is left.
    new kit::GardaModificari(this, [this] {
        const QString text = m_input ? m_input->toPlainText() : m_stare.textRaspuns;
        return !text.trimmed().isEmpty() || m_stare.atasament.has_value();
    });
    reincarca();
}

ForumTemaDetailScreen::~ForumTemaDetailScreen() = default;

void ForumTemaDetailScreen::reincarca()
{
    kit::ruleazaFundal(_load());
}

QCoro::Task<> ForumTemaDetailScreen::_load()
{
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    auto sarcina = m_cereri.asteapta(this, forumApiProvider()->getTemaDetaliu(m_idTema), [this](ForumTemaDetaliu d) {
        m_stare.rapoarte = rapoartePeRaspuns(d.raportari);
        m_stare.raportareActiva = d.raportareActiva;
        m_stare.motive = d.motiveRaportare;
        m_stare.detaliu = std::move(d);
    }, [this](const QString &mesaj) { m_stare.eroare = mesaj; });
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.loading = false;
    _deseneaza();
}

void ForumTemaDetailScreen::_deseneaza()
{
    if (m_input)
        m_stare.textRaspuns = m_input->toPlainText();
    m_input = nullptr;
    if (m_contributii) {
        const int curent = m_contributii->randCurent();
        m_idCurent = curent >= 0 ? m_contributii->model()->rand(curent).id : QVariant();
        // The window's focus, also while a menu or another window is active.
        QWidget *focus = m_contributii->window()->focusWidget();
        m_focusContributii = focus && (focus == m_contributii || m_contributii->isAncestorOf(focus));
        m_contributii = nullptr;
    }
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
        auto *scroll = kit::zonaDerulata(m_continut);
        scroll->setWidget(_buildContent(scroll));
        l->addWidget(scroll, 1);
        if (vizibilitate(*m_stare.detaliu, m_modElev).randRaspuns)
            l->addWidget(_buildInputRow(m_continut));
    }
    m_corp->addWidget(m_continut);
    m_continut->show();   // at once, not when the event loop next runs
    if (m_contributii) {
        // A reload rebuilds the rows: the keyboard comes back to the row it was on.
        if (const int rand = m_contributii->model()->randCuId(m_idCurent); rand >= 0)
            m_contributii->setRandCurent(rand);
        if (m_focusContributii)
            m_contributii->vedere()->setFocus(Qt::OtherFocusReason);
        m_idCurent = {};
        m_focusContributii = false;
    }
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
        QAction *pin = meniu->addAction(
            kit::pictograma(d.tema.fixat ? u"push_pin_outlined"_s : u"push_pin"_s, Qt::black, 18),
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
    auto *linie = kit::linieSeparare(pagina);
    l->addWidget(linie);
    l->addWidget(kit::textSimplu(titluContributii(static_cast<int>(c.grupuri.size())), pagina,
                                      u"font-weight:bold;"_s, u"titluContributii"_s));
    if (c.grupuri.isEmpty()) {
        auto *gol = kit::textSimplu(u"Nicio contribuție încă."_s, pagina, u"color:grey;"_s, u"faraContributii"_s);
        gol->setAlignment(Qt::AlignCenter);
        l->addWidget(gol);
    }
    auto *lista = new kit::ListaCarduri(pagina);
    lista->setObjectName(u"listaContributii"_s);
    lista->setInaltimeDupaRanduri(true);
    lista->setRanduri(_randuriContributii(c));
    lista->arataRanduri();
    lista->setVisible(!c.grupuri.isEmpty());
    connect(lista, &kit::ListaCarduri::actiune, this, &ForumTemaDetailScreen::_laActiune);
    connect(lista, &kit::ListaCarduri::deschide, this, &ForumTemaDetailScreen::_laDeschide);
    m_contributii = lista;
    l->addWidget(lista);
    l->addStretch(1);
    return pagina;
}

namespace {

const QColor kAlbastruForum(0x15, 0x65, 0xC0);
constexpr int kInaltimeImagineForum = 220;

// The reply's text under the card's first row, whole: wrapped over as many lines as it needs.
void texteRaspuns(kit::RandCard &r, const QString &continut, const QColor &culoare)
{
    if (continut.isEmpty())
        return;
    kit::LinieCard text{continut, culoare};
    text.puncte = 9.75;   // 13 px
    text.randuriMaxime = 0;
    r.linii.append(text);
}

} // namespace

QList<kit::RandCard> ForumTemaDetailScreen::_randuriContributii(const Continut &c)
{
    QList<kit::RandCard> randuri;
    m_intrari.clear();
    for (const GrupAutor &g : c.grupuri) {
        const bool cadru = g.tip == u"cadru";
        kit::RandCard autor;
        autor.id = QString(u"autor:"_s + g.cnp);
        autor.icon = cadru ? u"school"_s : u"person"_s;
        autor.fondIcon = cadru ? kAlbastruForum : QColor(0x43, 0xA0, 0x47);
        autor.culoareIcon = Qt::white;
        autor.titlu = g.nume;
        autor.titluSemiBold = true;
        autor.cautare = g.nume;
        if (cadru) {
            autor.chip = u"CADRU"_s;
            autor.fondChip = QColor(0xBB, 0xDE, 0xFB);
            autor.textChip = QColor(0x0D, 0x47, 0xA1);
        }
        if (g.areRaportNou)
            autor.contur = QColor(0xEF, 0x6C, 0x00);
        randuri.append(autor);
        m_intrari.append(std::monostate{});
        for (const ForumRaspuns &r : g.raspunsuri) {
            kit::RandCard rand = !m_modElev && m_stare.rapoarte.contains(r.idRaspuns)
                                     ? _randRaspunsRaportat(r, m_stare.rapoarte.value(r.idRaspuns))
                                     : _randRaspuns(r);
            rand.nivel = 1;
            rand.cautare = g.nume;
            randuri.append(std::move(rand));
            m_intrari.append(r);
        }
        for (const ForumFisier &f : g.fisiere) {
            kit::RandCard rand = _randFisier(f);
            rand.nivel = 1;
            rand.cautare = g.nume;
            randuri.append(std::move(rand));
            m_intrari.append(f);
        }
    }
    return randuri;
}

kit::RandCard ForumTemaDetailScreen::_randRaspuns(const ForumRaspuns &raspuns) const
{
    kit::RandCard r;
    r.id = QString(u"raspuns:"_s + QString::number(raspuns.idRaspuns));
    r.icon = u"chat_bubble_outline"_s;
    r.culoareIcon = QColor(0x9E, 0x9E, 0x9E);
    r.titlu = formatData(raspuns.creatLa);
    r.culoareTitlu = QColor(0x75, 0x75, 0x75);
    texteRaspuns(r, raspuns.continut, QColor(0x21, 0x21, 0x21));
    if (poateEdita(raspuns, m_myCnp))
        r.actiuni.append({u"editeazaRaspuns"_s, u"edit"_s, u"Editează răspunsul"_s, kAlbastruForum});
    if (poateRaporta(raspuns, m_myCnp, m_modElev, m_stare.raportareActiva))
        r.actiuni.append({u"raporteaza"_s, u"flag"_s, u"Raportează mesajul"_s, QColor(0xEF, 0x6C, 0x00)});
    return r;
}

kit::RandCard ForumTemaDetailScreen::_randRaspunsRaportat(const ForumRaspuns &raspuns, const ForumRaportare &raport) const
{
    QColor culoare(0x78, 0x90, 0x9C);
    QString icon = u"flag"_s;
    if (raport.esteNoua())
        culoare = QColor(0xEF, 0x6C, 0x00);
    else if (raport.esteAscuns()) {
        culoare = QColor(0x9E, 0x9E, 0x9E);
        icon = u"visibility_off"_s;
    }
    kit::RandCard r;
    r.id = QString(u"raspuns:"_s + QString::number(raspuns.idRaspuns));
    r.icon = icon;
    r.culoareIcon = culoare;
    r.titlu = antetRaportat(raport);
    r.culoareTitlu = culoare;
    r.titluBold = true;
    r.dreapta = formatData(raspuns.creatLa);
    r.subtitlu = u"Motiv: "_s + raport.motive.join(u", "_s);
    r.culoareSubtitlu = QColor(0x21, 0x21, 0x21);
    if (!raport.raportatDe.isEmpty())
        r.linii.append({u"Raportat de: "_s + raport.raportatDe.join(u"; "_s), QColor(0x42, 0x42, 0x42)});
    texteRaspuns(r, raspuns.continut, raport.esteAscuns() ? QColor(0x9E, 0x9E, 0x9E) : QColor(0x21, 0x21, 0x21));
    if (raport.esteNoua())
        r.fond = QColor(0xFF, 0xF3, 0xE0);
    if (m_stare.inDecizie == raspuns.idRaspuns) {
        r.inel = true;
        return r;
    }
    // Decisions read as buttons with their words: an outlined one, or filled with a pale `fond`.
    const auto decizie = [&r](const QString &cheie, const QString &iconDecizie, const QString &text, const QColor &c,
                              const QColor &fond = {}) {
        kit::ActiuneRand a{u"decizie_"_s + cheie, iconDecizie, text, c};
        a.forma = kit::ActiuneRand::Forma::Buton;
        a.eticheta = text;
        a.fond = fond;
        a.culoareText = c;
        r.actiuni.append(a);
    };
    if (raport.esteNoua()) {
        decizie(u"ignora"_s, u"done"_s, u"Ignoră"_s, QColor(0x37, 0x47, 0x4F));
        decizie(u"ascunde"_s, u"visibility_off"_s, u"Ascunde mesajul"_s, QColor(0xE6, 0x51, 0x00), QColor(0xFF, 0xE0, 0xB2));
        decizie(u"exclude"_s, u"person_off"_s, u"Ascunde și exclude elevul"_s, QColor(0xC6, 0x28, 0x28));
    } else if (raport.esteAscuns()) {
        decizie(u"reafiseaza"_s, u"visibility"_s, u"Reafișează"_s, QColor(0x37, 0x47, 0x4F));
    } else {
        decizie(u"ascunde"_s, u"visibility_off"_s, u"Ascunde mesajul"_s, kAlbastruForum);
    }
    return r;
}

kit::RandCard ForumTemaDetailScreen::_randFisier(const ForumFisier &fisier)
{
    kit::RandCard r;
    r.id = QString(u"fisier:"_s + QString::number(fisier.idFisier));
    r.icon = fisier.estePdf() ? u"picture_as_pdf"_s : fisier.esteImagine() ? u"image"_s : u"attach_file"_s;
    r.culoareIcon = fisier.estePdf() ? QColor(0xC6, 0x28, 0x28) : kAlbastruForum;
    r.titlu = fisier.numeFisier;
    r.tooltip = fisier.numeFisier;
    r.subtitlu = fisier.dimensiuneText();
    r.fond = QColor(0xFA, 0xFA, 0xFA);
    if (fisier.esteImagine()) {
        r.inaltimeImagine = kInaltimeImagineForum;
        r.imagine = m_imagini.value(fisier.urlDownload);
        r.iconImagine = m_imaginiEsuate.contains(fisier.urlDownload) ? u"broken_image"_s : u"hourglass_empty"_s;
        _cereImagine(fisier.urlDownload);
    }
    if (poateSterge(fisier, m_myCnp))
        r.actiuni.append({u"stergeFisier"_s, u"delete"_s, u"Șterge fișier"_s, QColor(0xC6, 0x28, 0x28)});
    return r;
}

void ForumTemaDetailScreen::_cereImagine(const QString &url)
{
    if (m_imaginiCerute.contains(url))
        return;
    m_imaginiCerute.insert(url);
    kit::ruleazaFundal([](QPointer<ForumTemaDetailScreen> self, QString url) -> QCoro::Task<> {
        const std::optional<QPixmap> pixmap = co_await forum_ui::imagine(url);
        if (!self)
            co_return;
        if (pixmap)
            self->m_imagini.insert(url, *pixmap);
        else
            self->m_imaginiEsuate.insert(url);
        // Only the rows: the page, its place and the reply being typed stay as they are.
        if (self->m_contributii && self->m_stare.detaliu && !self->m_stare.loading)
            self->m_contributii->setRanduri(self->_randuriContributii(
                continut(*self->m_stare.detaliu, self->m_stare.rapoarte, self->m_modElev)));
    }(this, url));
}

void ForumTemaDetailScreen::_laActiune(int rand, const QString &cheie)
{
    if (rand < 0 || rand >= m_intrari.size())
        return;
    if (const auto *f = std::get_if<ForumFisier>(&m_intrari.at(rand))) {
        if (cheie == u"stergeFisier")
            kit::ruleazaFundal(_stergeFisier(*f));
        return;
    }
    const auto *r = std::get_if<ForumRaspuns>(&m_intrari.at(rand));
    if (!r)
        return;
    if (cheie == u"editeazaRaspuns")
        kit::ruleazaFundal(_editareRaspuns(*r));
    else if (cheie == u"raporteaza")
        kit::ruleazaFundal(_raporteazaRaspuns(*r));
    else if (cheie.startsWith(u"decizie_"_s) && !m_stare.inDecizie)
        kit::ruleazaFundal(_decideRaportare(*r, cheie.mid(8)));
}

void ForumTemaDetailScreen::_laDeschide(int rand)
{
    if (rand < 0 || rand >= m_intrari.size())
        return;
    if (const auto *f = std::get_if<ForumFisier>(&m_intrari.at(rand)))
        _deschideFisier(*f);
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
    QPlainTextEdit *camp = m_input;
    // One to four lines, wrapped ones counted, as the text grows.
    const auto inaltime = [camp, linie] {
        const int linii = std::clamp(int(camp->document()->documentLayout()->documentSize().height()), 1, 4);
        camp->setFixedHeight(linii * linie + 14);
    };
    inaltime();
    connect(camp->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, camp, inaltime);
    rand->addWidget(m_input, 1);
    auto *trimite = new QPushButton(kit::pictograma(u"send"_s, Qt::white, 18), u"Trimite"_s, zona);
    trimite->setObjectName(u"trimite"_s);
    trimite->setToolTip(u"Trimite"_s);
    trimite->setAccessibleName(u"Trimite"_s);
    trimite->setEnabled(!m_stare.seTrimite);
    kit::butonInCuloare(trimite, QColor(0xEF6C00));
    trimite->setStyleSheet(u"QPushButton{border-radius:18px;}"_s);
    kit::cercRotitor(trimite, m_stare.seTrimite, Qt::white);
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
    return _verificaAles(cale, pentruRaspuns);
}

std::optional<QString> ForumTemaDetailScreen::_verificaAles(const QString &cale, bool pentruRaspuns)
{
    if (cale.isEmpty())
        return std::nullopt;
    // The size from the metadata, before anything is read.
    if (const std::optional<QString> refuz = forum_atasament::refuz(cale)) {
        // A file that cannot be read failed its choice; the reply's picker says so.
        const bool necitit = *refuz == forum_atasament::textNecitit();
        forum_ui::eroare(this, necitit && pentruRaspuns ? u"Eroare selectare fișier: "_s + *refuz : *refuz);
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
    auto trimite = [this, self, text]() -> QCoro::Task<> {
        co_await trimiteRaspuns(forumApiProvider(), m_idTema, text, m_stare.atasament);
        if (!self)
            co_return;
        m_stare.textRaspuns.clear();
        // The box drawn while sending still holds the text: the next redraw would bring it back.
        if (m_input)
            m_input->clear();
        m_stare.atasament.reset();
    };
    auto sarcina = _trimiteSiReincarca(std::move(trimite), u"Trimis"_s);
    co_await std::move(sarcina);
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
    const std::optional<QString> cale = _verificaAles(ales, false);
    if (!cale)
        co_return;
    auto trimite = [this, cale = *cale]() -> QCoro::Task<> { co_await forumApiProvider()->uploadFisier(m_idTema, cale); };
    auto sarcina = _trimiteSiReincarca(std::move(trimite), u"Fișier încărcat"_s);
    co_await std::move(sarcina);
}

QCoro::Task<> ForumTemaDetailScreen::_trimiteSiReincarca(std::function<QCoro::Task<>()> trimite, QString succes)
{
    QPointer<ForumTemaDetailScreen> self(this);
    m_stare.seTrimite = true;
    _deseneaza();
    try {
        co_await trimite();
        if (!self)
            co_return;
        m_stare.seTrimite = false;
        co_await _load();
        if (!self)
            co_return;
        forum_ui::succes(this, succes);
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
    const kit::SubsolRenunta rb = kit::subsolRenunta(dialog);
    QDialogButtonBox *butoane = rb.subsol;
    QPushButton *renunta = rb.renunta;
    auto *trimite = new QPushButton(kit::pictograma(u"flag"_s, Qt::white, 16), u"Trimite profesorului"_s, dialog);
    trimite->setObjectName(u"trimiteProfesorului"_s);
    trimite->setEnabled(false);
    kit::varianta(trimite, kit::Varianta::plin);
    butoane->addButton(trimite, QDialogButtonBox::AcceptRole);
    l->addWidget(butoane);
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
    auto *dialog = new kit::DialogSalvare(u"Editare răspuns"_s, 500, this);
    dialog->setObjectName(u"dialogEditareRaspuns"_s);
    QVBoxLayout *l = dialog->continut();
    l->addWidget(new QLabel(u"Conținut"_s, dialog));
    auto *camp = new QPlainTextEdit(raspuns.continut, dialog);
    camp->setObjectName(u"continut"_s);
    camp->setMaximumHeight(6 * camp->fontMetrics().lineSpacing() + 14);
    l->addWidget(camp);
    // The save runs with the dialog open: a refusal keeps what was typed, under its text.
    const int id = raspuns.idRaspuns;
    dialog->setSalvare([camp, id]() -> QCoro::Task<> {
        const QString text = camp->toPlainText().trimmed();
        if (text.isEmpty())
            throw kit::SalvareOprita{};
        co_await forumApiProvider()->editareRaspuns(id, text);
    });
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(dialog->butonSalveaza());
    camp->setFocus();
    co_await _editeazaSiReincarca(dialog, u"Răspuns actualizat"_s);
}

QCoro::Task<> ForumTemaDetailScreen::_editareTema()
{
    if (!m_stare.detaliu)
        co_return;
    const ForumTema tema = m_stare.detaliu->tema;
    auto *dialog = new kit::DialogSalvare(u"Editare temă"_s, 500, this);
    dialog->setObjectName(u"dialogEditareTema"_s);
    QVBoxLayout *l = dialog->continut();
    l->addWidget(kit::notaInfo(u"Poți edita doar dacă tema nu are răspunsuri."_s, dialog, kit::Suprafata::avertisment,
                               QColor(0xEF, 0x6C, 0x00), u"notaEditare"_s, u"color:#E65100;"_s));
    l->addWidget(new QLabel(u"Titlu"_s, dialog));
    auto *titlu = new QLineEdit(tema.titlu, dialog);
    titlu->setObjectName(u"titlu"_s);
    l->addWidget(titlu);
    l->addWidget(new QLabel(u"Conținut"_s, dialog));
    auto *continutCamp = new QPlainTextEdit(tema.continut.value_or(QString()), dialog);
    continutCamp->setObjectName(u"continut"_s);
    continutCamp->setMaximumHeight(5 * continutCamp->fontMetrics().lineSpacing() + 14);
    l->addWidget(continutCamp);
    // As the reply's edit: saved with the dialog open, a refusal shown inside it.
    const int id = m_idTema;
    dialog->setSalvare([titlu, continutCamp, id]() -> QCoro::Task<> {
        const QString titluNou = titlu->text().trimmed();
        const QString continutNou = continutCamp->toPlainText().trimmed();
        co_await forumApiProvider()->editareTema(id, titluNou, continutNou);
    });
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(dialog->butonSalveaza());
    co_await _editeazaSiReincarca(dialog, u"Temă actualizată"_s);
}

QCoro::Task<> ForumTemaDetailScreen::_editeazaSiReincarca(QDialog *dialog, QString succes)
{
    QPointer<ForumTemaDetailScreen> self(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    co_await _load();
    if (self)
        forum_ui::succes(this, succes);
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
