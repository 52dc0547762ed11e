/*
 * Lists the entries of one register with filters, a selection and the actions on them: edit,
 * delete, lock, refresh from the catalogue, spreadsheet import and export, and a PDF volume. The
 * constructor builds the page and starts _incarcaAni, which picks a generation and hands over to
 * _incarca for the entries. State lives in m_stare, and _redeseneaza writes it to the toolbar and,
 * through _corp, to the cards. Generation and search text go to the server with each load, while
 * the other filters work on the entries already loaded. Refresh, import and PDF run inside
 * _subOcupat, which keeps the page marked as busy until they end.
 */
#include "screens/registre/registru_lista_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"
#include "core/registre/registru_matricol_helpers.h"
#include "core/registre/registru_refresh.h"
#include "core/router.h"
#include "platform/system/background_task.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/file_dialogs.h"
#include "screens/registre/registru_nivel_ecran.h"
#include "services/registru_gimnazial_pdf_service.h"
#include "services/registru_liceal_pdf_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/rand_progres.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QColor kVerdeRl(0xFF4CAF50);
const QColor kRosuRl(0xFFF44336);
const QColor kBlocatRl(0xFFD32F2F);
const QColor kPortocaliuRl(0xFFFF9800);

// The values are page indexes in m_pagini and must follow the order in which _construiesteBara
// adds the pages.
enum class PaginaRegistruLista { Incarcare, Eroare, Gol, Lista };

// Makes the buttons of a card for one lock state. The first string of each is the key that the
// list reports on a press, so it must match the comparisons in the handler of _construiesteBara.
QList<kit::ActiuneRand> butoaneRandRl(bool blocat, const QColor &culoareNivel)
{
    return {
        {u"blocheaza"_s, blocat ? u"lock"_s : u"lock_open"_s,
         blocat ? u"BLOCAT (registru listat) — împrospătarea nu îl atinge. Apasă pt deblocare."_s
                : u"Blochează (registru listat)"_s,
         blocat ? kBlocatRl : QColor(0xFF9E9E9E)},
        // Only a mark: a tap on the card opens the editor.
        {.cheie = u"editeaza"_s, .icon = u"edit"_s, .text = u"Editează"_s, .culoare = culoareNivel, .semn = true},
        {u"sterge"_s, u"delete"_s, u"Șterge din registru"_s, kRosuRl},
    };
}

QString textRl(const QJsonObject &e, const char16_t *cheie)
{
    return json::textForm(e.value(QStringView(cheie)));
}

// The toolbar's outlined buttons at the theme's one height; a colour only where the toolbar names one.
QPushButton *butonRl(const QString &text, const QString &icon, const QString &nume, QWidget *parent,
                     const QColor &culoare = {})
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(icon, culoare.isValid() ? culoare : QColor(0xFF1565C0), 18));
    if (culoare.isValid())
        kit::conturInCuloare(b, culoare);
    else
        kit::varianta(b, kit::Varianta::contur);
    return b;
}

QPushButton *butonPlinRl(const QString &text, const QString &icon, const QString &nume, const QColor &fundal,
                         QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(icon, Qt::white, 18));
    kit::butonInCuloare(b, QColor(fundal));
    return b;
}

QWidget *cuPictogramaRl(const QString &icon, const QColor &culoare, QComboBox *combo, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    auto *p = new QLabel(w);
    p->setPixmap(kit::pixmapPictograma(icon, culoare, 18));
    l->addWidget(p);
    // The drop-downs are created without a parent; from here on the wrapper owns them.
    combo->setParent(w);
    l->addWidget(combo);
    return w;
}

} // namespace

// The row buttons of a fill: [0] a free entry's, [1] a locked one's.
// What every row of one fill shares: the two sets of buttons (free, locked), and the keys a
// row is read by, each looked for first where the row before had it.
struct ComunRanduriRl
{
    // Each value is the position of its name in chei below, so the two lists must keep the same
    // order: UltimaClasa is 6, and "ultima_clasa" stands at index 6 counting from 0.
    enum Cheie { Id, Blocat, AnAbsolvire, Nume, Prenume, Status, UltimaClasa, AnUltim, Cnp, DiplomaNr,
                 DiplomaSerie, BacMedia, BacStatus, NrMatricol };
    QList<kit::ActiuneRand> pentru[2];
    json::CheiRand chei{"id"_L1, "blocat"_L1, "an_absolvire"_L1, "nume"_L1, "prenume"_L1, "status_elev"_L1, "ultima_clasa"_L1,
                        "an_ultim"_L1, "cnp"_L1, "elib_diploma_nr"_L1, "elib_diploma_serie"_L1,
                        "bac_media"_L1, "bac_status"_L1, "nr_matricol"_L1};
};

// The toolbar has to be built before _redeseneaza, which writes to its controls without null
// checks. That first drawing gives the page its starting state while the years are being fetched.
RegistruListaScreen::RegistruListaScreen(const NivelRegistruEcran &nivel, Editor editor, QWidget *parent)
    : QWidget(parent), m_nivel(nivel), m_editor(editor)
{
    setObjectName(nivel.nivel.liceal ? u"registruLicealScreen"_s : u"registruGimnazialScreen"_s);
    m_dialogeSistem = std::make_unique<platform::SystemFileDialogs>();
    m_dialogs = m_dialogeSistem.get();
    _construiesteBara();
    _redeseneaza();
    kit::ruleazaFundal(_incarcaAni());
}

RegistruListaScreen::~RegistruListaScreen() = default;

// Replaces the dialogs used by the import. The page does not take ownership, so the given object
// must live as long as it is in use; null returns to the page's own system dialogs.
void RegistruListaScreen::setFileDialogs(platform::FileDialogs *dialogs)
{
    m_dialogs = dialogs ? dialogs : m_dialogeSistem.get();
}

// Builds the toolbar, the search field and the four pages once; afterwards _redeseneaza only
// updates them. The handlers first store the choice in m_stare, then either load again or just
// redraw, depending on whether the server has to answer the filter.
void RegistruListaScreen::_construiesteBara()
{
    auto bara = kit::baraEcran(m_nivel.titlu, this, m_nivel.culoare);
    auto *reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă lista"_s, u"reincarcaLista"_s, bara.bara, m_nivel.culoare);
    connect(reincarca, &QToolButton::clicked, this, [this] { _incarca(); });
    bara.layout->addWidget(reincarca);

    auto *root = kit::coloanaCuBara(this, bara.bara);

    auto *antet = new QFrame(this);
    antet->setObjectName(u"antetRegistru"_s);
    antet->setStyleSheet(u"#antetRegistru { background: %1; }"_s.arg(m_nivel.fundalAntet.name()));
    auto *al = new QVBoxLayout(antet);
    al->setContentsMargins(12, 8, 12, 8);
    auto *explicatie = new QLabel(m_nivel.explicatie, antet);
    explicatie->setObjectName(u"explicatieRegistru"_s);
    explicatie->setTextFormat(Qt::PlainText);
    explicatie->setWordWrap(true);
    kit::ton(explicatie, kit::Ton::normal);
    kit::fontLaMarime(explicatie, 12);
    al->addWidget(explicatie);

    auto *unelte = new QWidget(antet);
    auto *flow = new kit::FlowLayout(unelte, 8);
    const QColor &c = m_nivel.culoare;

    m_generatie = new QComboBox;
    m_generatie->setObjectName(u"generatie"_s);
    m_generatie->setPlaceholderText(u"Generația"_s);
    m_generatie->setToolTip(m_nivel.tooltipGeneratie.join(u'\n'));
    // activated is sent only for a choice made by the user. _redeseneaza clears and refills this
    // drop-down, so a signal that also reports changes made in code would start another load from
    // inside each drawing.
    connect(m_generatie, &QComboBox::activated, this, [this](int i) {
        // The first item carries no data, so its value is invalid and becomes nullopt, meaning no
        // restriction. The other drop-downs work the same way.
        const QVariant v = m_generatie->itemData(i);
        m_stare.generatie = v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
        _incarca();
    });
    flow->addWidget(cuPictogramaRl(u"calendar_month"_s, c, m_generatie, unelte));

    m_anStudiu = new QComboBox;
    m_anStudiu->setObjectName(u"anStudiu"_s);
    m_anStudiu->setPlaceholderText(u"An de studiu"_s);
    m_anStudiu->setToolTip(m_nivel.tooltipAnStudiu.join(u'\n'));
    // The year of study is applied to entries already loaded, so a redraw is enough.
    connect(m_anStudiu, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_anStudiu->itemData(i);
        m_stare.filtre.anStudiu = v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
        _redeseneaza();
    });
    flow->addWidget(cuPictogramaRl(u"stairs"_s, c, m_anStudiu, unelte));

    m_clasa = new QComboBox;
    m_clasa->setObjectName(u"clasa"_s);
    m_clasa->setPlaceholderText(u"Clasa"_s);
    connect(m_clasa, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_clasa->itemData(i);
        m_stare.filtre.clasa = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        _redeseneaza();
    });
    flow->addWidget(cuPictogramaRl(u"school"_s, c, m_clasa, unelte));

    m_status = new QComboBox;
    m_status->setObjectName(u"status"_s);
    m_status->setPlaceholderText(u"Status"_s);
    // These choices do not depend on the data. They are added once here and, unlike those of the
    // other drop-downs, are not refilled by _redeseneaza.
    m_status->addItem(u"Toți (status)"_s);
    m_status->addItem(u"Activi"_s, u"activ"_s);
    m_status->addItem(u"Absolvenți"_s, u"absolvent"_s);
    m_status->addItem(u"Plecați"_s, u"plecat"_s);
    connect(m_status, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_status->itemData(i);
        m_stare.filtre.status = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        _redeseneaza();
    });
    flow->addWidget(cuPictogramaRl(u"how_to_reg"_s, c, m_status, unelte));

    m_refresh = butonPlinRl(u"Împrospătează din catalog"_s, u"cloud_download"_s, u"refresh"_s, c, unelte);
    connect(m_refresh, &QPushButton::clicked, this, [this] { _refresh(); });
    flow->addWidget(m_refresh);
    m_import = butonRl(u"Import borderou"_s, u"upload"_s, u"importBorderou"_s, unelte);
    connect(m_import, &QPushButton::clicked, this, [this] { _importBorderou(); });
    flow->addWidget(m_import);
    m_sablon = butonRl(u"Șablon borderou"_s, u"download"_s, u"sablonBorderou"_s, unelte);
    connect(m_sablon, &QPushButton::clicked, this, [this] { _exportBorderou(); });
    flow->addWidget(m_sablon);
    m_selTot = butonRl(u"Selectează tot"_s, u"checklist"_s, u"selecteazaTot"_s, unelte);
    // Selects what the present filters let through. Clearing first drops entries that were ticked
    // earlier and are now hidden, and the test keeps an id from being added twice.
    connect(m_selTot, &QPushButton::clicked, this, [this] {
        m_stare.selectie.clear();
        for (const QJsonObject &e : listaFiltrata())
            if (const int id = idIntrare(e); !m_stare.selectie.contains(id))
                m_stare.selectie.append(id);
        _redeseneaza();
    });
    flow->addWidget(m_selTot);
    m_deselTot = butonRl(u"Deselectează tot"_s, u"remove_done"_s, u"deselecteazaTot"_s, unelte);
    connect(m_deselTot, &QPushButton::clicked, this, [this] {
        m_stare.selectie.clear();
        _redeseneaza();
    });
    flow->addWidget(m_deselTot);
    // The text is left empty here because _redeseneaza and _bifeaza write it with the number of
    // selected entries.
    m_pdf = butonPlinRl(QString(), u"picture_as_pdf"_s, u"pdfVolum"_s, QColor(0xFF388E3C), unelte);
    connect(m_pdf, &QPushButton::clicked, this, [this] { _genereazaPdf(); });
    flow->addWidget(m_pdf);
    m_blocSel = butonRl(QString(), u"lock"_s, u"blocheazaSelectia"_s, unelte, kBlocatRl);
    connect(m_blocSel, &QPushButton::clicked, this, [this] { _blocheazaSel(true); });
    flow->addWidget(m_blocSel);
    m_deblocSel = butonRl(u"Deblochează selecția"_s, u"lock_open"_s, u"deblocheazaSelectia"_s, unelte);
    connect(m_deblocSel, &QPushButton::clicked, this, [this] { _blocheazaSel(false); });
    flow->addWidget(m_deblocSel);
    al->addWidget(unelte);

    const kit::RandProgres progres = kit::randProgres(QMargins(0, 4, 0, 0), antet);
    m_progresRand = progres.rand;
    m_progres = progres.text;
    m_progres->setObjectName(u"progresRefresh"_s);
    kit::textInCuloare(m_progres, QColor(c));
    kit::fontLaMarime(m_progres, 12);
    al->addWidget(m_progresRand);

    m_cautare = new QLineEdit(antet);
    m_cautare->setObjectName(u"cautareRegistru"_s);
    m_cautare->setPlaceholderText(u"Caută după CNP sau nume…"_s);
    m_cautare->addAction(kit::pictograma(u"search"_s, Qt::gray, 18), QLineEdit::LeadingPosition);
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.cautare = t;
        _incarca();
    });
    al->addWidget(m_cautare);
    root->addWidget(antet);

    auto *sep = new QFrame(this);
    sep->setFrameShape(QFrame::HLine);
    root->addWidget(sep);

    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_eroare = kit::textEroareCentrat(u"eroareRegistru"_s, m_pagini);
    m_pagini->addWidget(m_eroare);
    m_gol = new QLabel(m_nivel.textGol, m_pagini);
    m_gol->setObjectName(u"golRegistru"_s);
    m_gol->setTextFormat(Qt::PlainText);
    m_gol->setAlignment(Qt::AlignCenter);
    m_gol->setWordWrap(true);
    kit::ton(m_gol, kit::Ton::secundar);
    m_pagini->addWidget(m_gol);
    m_lista = new kit::ListaCarduri(m_pagini);
    m_lista->setObjectName(u"listaRegistru"_s);
    m_lista->setAccessibleName(m_nivel.titlu);
    // The list reports row numbers, and these count in m_afisate, the filtered entries last shown,
    // not in m_stare.intrari. A number past the end gives an empty object.
    const auto intrare = [this](int rand) { return rand < m_afisate.size() ? m_afisate.at(rand) : QJsonObject(); };
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this, intrare](int rand) { _editeaza(intrare(rand)); });
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this, intrare](int rand, const QString &cheie) {
        const QJsonObject e = intrare(rand);
        if (cheie == u"blocheaza")
            _blocheazaUnu(e);
        else if (cheie == u"editeaza")
            _editeaza(e);
        else if (cheie == u"sterge")
            _sterge(e);
    });
    connect(m_lista, &kit::ListaCarduri::bifaComutata, this,
            [this, intrare](int rand, bool bifat) { _bifeaza(idIntrare(intrare(rand)), bifat); });
    m_pagini->addWidget(m_lista);
    root->addWidget(m_pagini, 1);
}

QList<QJsonObject> RegistruListaScreen::listaFiltrata() const
{
    // The leading :: calls the free function; without it the name would resolve to this member.
    return ::listaFiltrata(m_stare.intrari, m_stare.filtre, m_nivel.nivel);
}

void RegistruListaScreen::_alegeCombo(QComboBox *combo, const QVariant &valoare)
{
    // findData returns -1 for a value that is not listed, which leaves the drop-down with no
    // current item. An invalid value stands for no filter and selects item 0, the "all" entry.
    const int i = combo->findData(valoare);
    // A value no longer among the items still filters; the drop-down shows it as its hint.
    combo->setCurrentIndex(valoare.isValid() ? i : 0);
}

// Writes the whole of m_stare to the page and has to follow changes to it. It refills three
// drop-downs and, through _corp, rebuilds the cards, so small frequent updates such as a tick or a
// progress text set their controls directly.
void RegistruListaScreen::_redeseneaza()
{
    m_generatie->clear();
    m_generatie->addItem(u"Toate generațiile"_s);
    for (int an : generatiiDropdown(m_stare.ani))
        m_generatie->addItem(u"Generația "_s + QString::number(an), an);
    _alegeCombo(m_generatie, m_stare.generatie ? QVariant(*m_stare.generatie) : QVariant());

    m_anStudiu->clear();
    m_anStudiu->addItem(u"Toți anii de studiu"_s);
    // The years and classes offered come from all loaded entries, not from the filtered ones, so
    // choosing one filter does not remove the choices of another.
    for (int an : aniStudiuPrezenti(m_stare.intrari, m_nivel.nivel))
        m_anStudiu->addItem(etichetaAnStudiu(an), an);
    _alegeCombo(m_anStudiu, m_stare.filtre.anStudiu ? QVariant(*m_stare.filtre.anStudiu) : QVariant());

    m_clasa->clear();
    m_clasa->addItem(u"Toate clasele"_s);
    for (const QString &c : clasePrezente(m_stare.intrari))
        m_clasa->addItem(c, c);
    _alegeCombo(m_clasa, m_stare.filtre.clasa ? QVariant(*m_stare.filtre.clasa) : QVariant());
    _alegeCombo(m_status, m_stare.filtre.status ? QVariant(*m_stare.filtre.status) : QVariant());

    const bool ocupat = m_stare.ocupat;
    const bool cuSelectie = !m_stare.selectie.isEmpty();
    m_refresh->setEnabled(!ocupat);
    kit::inelInButon(m_refresh, ocupat, 16, Qt::white);
    m_import->setEnabled(!ocupat);
    // The export and the selection buttons do not depend on the busy flag; they work on data
    // already in memory.
    m_sablon->setEnabled(!m_stare.intrari.isEmpty());
    m_selTot->setEnabled(!m_stare.intrari.isEmpty());
    m_deselTot->setEnabled(cuSelectie);
    const QString n = QString::number(m_stare.selectie.size());
    m_pdf->setText(u"PDF ("_s + n + u')');
    m_pdf->setEnabled(!ocupat && cuSelectie);
    m_blocSel->setText(u"Blochează selecția ("_s + n + u')');
    m_blocSel->setEnabled(!ocupat && cuSelectie);
    m_deblocSel->setEnabled(!ocupat && cuSelectie);
    m_progresRand->setVisible(!m_stare.progres.isEmpty());
    m_progres->setText(m_stare.progres);
    _corp();
}

// Chooses the page to show: loading first, then an error, then the cards or the empty text. The
// first two return early, so m_afisate and the cards behind them stay as they were.
void RegistruListaScreen::_corp()
{
    // While one load runs this can be called several times, and after the first the focus may
    // already have left the hidden list. The flag is therefore only ever raised here, and lowered
    // once the rows are shown.
    if (m_stare.incarca) {
        // The list gets the focus back once the rows are in (its row is kept by id).
        m_focusLista = m_focusLista || m_lista->isAncestorOf(QApplication::focusWidget());
        m_pagini->setCurrentIndex(static_cast<int>(PaginaRegistruLista::Incarcare));
        return;
    }
    if (!m_stare.eroare.isEmpty()) {
        m_eroare->setText(m_stare.eroare);
        m_pagini->setCurrentIndex(static_cast<int>(PaginaRegistruLista::Eroare));
        return;
    }
    // Refreshed together with the cards, because the list's signals are resolved by position in
    // this snapshot.
    m_afisate = listaFiltrata();
    // Built once a fill, not once a row.
    const ComunRanduriRl comun{{butoaneRandRl(false, m_nivel.culoare), butoaneRandRl(true, m_nivel.culoare)}};
    QList<kit::RandCard> randuri;
    randuri.reserve(m_afisate.size());
    for (const QJsonObject &e : std::as_const(m_afisate))
        randuri.append(_rand(e, comun));
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    m_pagini->setCurrentIndex(static_cast<int>(m_afisate.isEmpty() ? PaginaRegistruLista::Gol : PaginaRegistruLista::Lista));
    // exchange clears the request even when the list turns out empty, so an old one cannot pull
    // the focus away after some later load.
    if (std::exchange(m_focusLista, false) && !m_afisate.isEmpty())
        m_lista->vedere()->setFocus(Qt::OtherFocusReason);
}

// Updates the selection and the controls that depend on it, without _redeseneaza, so a single tick
// does not rebuild all the cards. The texts and conditions repeat those of _redeseneaza and must
// be changed in both places.
void RegistruListaScreen::_bifeaza(int id, bool bifat)
{
    if (bifat && !m_stare.selectie.contains(id))
        m_stare.selectie.append(id);
    // Ids are held once each: adding is guarded above, and removing an id that is not there does
    // nothing.
    if (!bifat)
        m_stare.selectie.removeAll(id);
    const QString n = QString::number(m_stare.selectie.size());
    const bool cuSelectie = !m_stare.selectie.isEmpty();
    m_pdf->setText(u"PDF ("_s + n + u')');
    m_blocSel->setText(u"Blochează selecția ("_s + n + u')');
    m_deselTot->setEnabled(cuSelectie);
    m_pdf->setEnabled(!m_stare.ocupat && cuSelectie);
    m_blocSel->setEnabled(!m_stare.ocupat && cuSelectie);
    m_deblocSel->setEnabled(!m_stare.ocupat && cuSelectie);
}

// Turns one entry into the card the list draws. The action buttons and the key table come from
// comun, which _corp builds once for all rows, so nothing that depends on a single entry may be
// put there.
kit::RandCard RegistruListaScreen::_rand(const QJsonObject &e, const ComunRanduriRl &comun) const
{
    using C = ComunRanduriRl;
    const json::CampuriRand campuri(e);
    const auto text = [&](C::Cheie cheie) { return campuri.text(comun.chei, cheie); };
    const auto valoare = [&](C::Cheie cheie) { return campuri.valoare(comun.chei, cheie); };
    const int id = idIntrare(valoare(C::Id));
    const bool blocat = intrareBlocata(valoare(C::Blocat));
    kit::RandCard r;
    r.id = id;
    r.bifa = m_stare.selectie.contains(id);
    r.fond = blocat ? QColor(0xFFEEEEEE) : QColor(Qt::white);
    const QString an = text(C::AnAbsolvire);
    // The round mark shows the last two characters of the year: "2024" gives "24". Shorter text is
    // kept whole.
    r.textIcon = an.size() < 2 ? an : an.right(2);
    r.puncteTextIcon = 8.25; // 11 px, as the card's points take it
    r.fondIcon = m_nivel.fundalCerc;
    r.culoareIcon = Qt::black;
    r.titlu = text(C::Nume) + u' ' + text(C::Prenume);
    r.titluSemiBold = true;
    r.chipDupaTitlu = true;
    const QString status = text(C::Status);
    const QString clasa = text(C::UltimaClasa).trimmed();
    // Only these two statuses get a chip; with another one the card has just its title.
    if (status == u"plecat") {
        r.chip = u"Plecat — "_s + clasa + u", "_s + text(C::AnUltim);
        r.fondChip = QColor(0xFFFFE0B2);
        r.textChip = QColor(0xFFE65100);
    } else if (status == u"absolvent") {
        r.chip = u"Absolvent"_s;
        r.fondChip = QColor(0xFFC8E6C9);
        r.textChip = QColor(0xFF1B5E20);
    }

    // The second line starts with the CNP and gains a part for each value present, so an entry
    // without a class has no stray separator.
    QString linie = text(C::Cnp);
    if (!clasa.isEmpty())
        linie += u"  ·  "_s + clasa;
    const QString nrDiploma = text(C::DiplomaNr);
    const bool cuDiploma = !QStringView(nrDiploma).trimmed().isEmpty();
    // A function rather than a ready string, so the diploma text is put together only in the
    // branches that use it.
    const auto diploma = [&]() -> QString { return u"  ·  diplomă "_s + text(C::DiplomaSerie) + u' ' + nrDiploma; };
    if (m_nivel.nivel.liceal) {
        // An absent average is shown as "-". Here a missing diploma is also stated in words, while
        // the other branch leaves out a registration number or diploma that is blank.
        const QJsonValue media = valoare(C::BacMedia);
        linie += u" • media "_s + (json::isAbsent(media) ? u"-"_s : json::textForm(media)) + u" • "_s
            + text(C::BacStatus);
        linie += cuDiploma ? diploma() : u"  ·  fără diplomă"_s;
    } else {
        if (const QString nr = text(C::NrMatricol); !QStringView(nr).trimmed().isEmpty())
            linie += u"  ·  matricol "_s + nr;
        if (cuDiploma)
            linie += diploma();
    }
    r.subtitlu = linie;
    r.marimeSubtitlu = 11;
    r.actiuni = comun.pentru[blocat ? 1 : 0];
    return r;
}

// Fetches the years, then starts the first load of entries. If the years cannot be fetched the
// error page appears and no entries are requested, though the reload button still calls _incarca.
QCoro::Task<> RegistruListaScreen::_incarcaAni()
{
    QPointer<RegistruListaScreen> self(this);
    const NivelRegistru &n = m_nivel.nivel;
    try {
        QList<int> ani = co_await (ApiService::instance().*n.ani)();
        if (!self)
            co_return;
        m_stare.ani = std::move(ani);
        // The default is the first year in the order received: for 2024, 2023 it is 2024. A
        // generation chosen while the years were on their way is kept.
        if (!m_stare.generatie && !m_stare.ani.isEmpty())
            m_stare.generatie = m_stare.ani.first();
        _redeseneaza();
        _incarca();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_stare.eroare = mesajEroare(error);
        _redeseneaza();
    }
}

// Loads the entries for the present generation and search text, and trims the selection to match.
// If the request fails, the earlier entries and the selection stay in m_stare behind the error
// page.
QCoro::Task<> RegistruListaScreen::_incarca()
{
    const NivelRegistru &n = m_nivel.nivel;
    m_stare.incarca = true;
    m_stare.eroare.clear();
    _redeseneaza();
    const std::optional<int> generatie = m_stare.generatie;
    const QString cautare = m_stare.cautare;
    // Typing starts a load per key: only the latest one lands.
    auto sarcina = m_cereri.asteapta(
        this, (ApiService::instance().*n.lista)(generatie, cautare),
        [this](QList<QJsonObject> intrari) {
            m_stare.intrari = std::move(intrari);
            // Keeps selected only the ids that are still loaded: with 3, 5, 8 selected and 5, 8, 9
            // received, 5 and 8 remain. Without this the counters and the lock commands would
            // include entries the user can no longer see.
            QList<int> pastrate;
            for (int id : std::as_const(m_stare.selectie))
                if (std::any_of(m_stare.intrari.cbegin(), m_stare.intrari.cend(),
                                [id](const QJsonObject &e) { return idIntrare(e) == id; }))
                    pastrate.append(id);
            m_stare.selectie = pastrate;
        },
        [this](const QString &eroare) { m_stare.eroare = eroare; });
    // A load that did not land ends here with the loading flag still set, because clearing it
    // would show the old rows while a newer request is still on its way.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.incarca = false;
    _redeseneaza();
}

// Opens the editor as a new page and loads the list again only if that page closes with true.
// Closing it with false or with no result leaves the list as it is.
void RegistruListaScreen::_editeaza(const QJsonObject &e)
{
    const int id = idIntrare(e);
    if (id <= 0)
        return;
    // The page builder holds its own copies of the function and the id, so it does not refer back
    // to this screen.
    const Editor editor = m_editor;
    const quint64 cheie = routerProvider().pushPage([editor, id](QWidget *parent) { return editor(id, parent); });
    routerProvider().whenClosed(cheie, this, [this](const PageResult &r) {
        if (r && r->toBool())
            _incarca();
    });
}

void RegistruListaScreen::_sterge(const QJsonObject &e)
{
    const int id = idIntrare(e);
    if (id <= 0)
        return;
    // The parenthesis opened before the CNP is not closed here, so the level's stergeText has to
    // continue the sentence from that point.
    auto *box = new QMessageBox(QMessageBox::Question, u"Șterge din registru?"_s,
                                textRl(e, u"nume") + u' ' + textRl(e, u"prenume") + u" ("_s + textRl(e, u"cnp")
                                    + m_nivel.stergeText,
                                QMessageBox::NoButton, this);
    box->setObjectName(u"confirmaStergereRegistru"_s);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(u"Renunță"_s, QMessageBox::RejectRole);
    QPushButton *sterge = box->addButton(u"Șterge"_s, QMessageBox::DestructiveRole);
    sterge->setObjectName(u"confirmaSterge"_s);
    kit::butonInCuloare(sterge, QColor(0xFFF44336));
    // open returns at once, so the answer arrives here. Anything but the delete button, including
    // Escape, ends without a change; the box then frees itself.
    connect(box, &QMessageBox::finished, this, [this, box, sterge, id](int) {
        if (box->clickedButton() == sterge)
            _stergeConfirmat(id);
    });
    box->open();
}

// Deletes on the server, then loads the list again. The reload also takes the deleted id out of
// the selection, so that is not done separately.
QCoro::Task<> RegistruListaScreen::_stergeConfirmat(int id)
{
    const NivelRegistru &nivelOp = m_nivel.nivel;
    QPointer<RegistruListaScreen> self(this);
    try {
        QCoro::Task<> stergere = (ApiService::instance().*nivelOp.sterge)(id);
        co_await std::move(stergere);
        if (!self)
            co_return;
        kit::snack(this, u"Șters din registru."_s, kVerdeRl);
        co_await _incarca();
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuRl);
    }
}

// Switches the lock of one entry. The object is passed by value because the coroutine still runs
// after the click handler that owned the original has returned.
QCoro::Task<> RegistruListaScreen::_blocheazaUnu(QJsonObject e)
{
    const NivelRegistru &nivelOp = m_nivel.nivel;
    QPointer<RegistruListaScreen> self(this);
    const int id = idIntrare(e);
    if (id <= 0)
        co_return;
    const bool blocat = intrareBlocata(e);
    try {
        QList<int> ids{id};
        // blocat is the state shown on the card, so the opposite is requested. In the messages
        // below, true therefore means that the entry has just been unlocked.
        QCoro::Task<int> blocare = (ApiService::instance().*nivelOp.blocheaza)(ids, !blocat);
        co_await std::move(blocare);
        if (!self)
            co_return;
        if (blocat)
            kit::snack(this, u"Deblocat."_s, kVerdeRl);
        else
            kit::snack(this, u"Blocat — împrospătarea nu îl mai atinge."_s, kBlocatRl);
        co_await _incarca();
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuRl);
    }
}

// Here blocat is the state wanted, unlike in _blocheazaUnu, where it is the state found; entries
// already in that state are sent as well.
QCoro::Task<> RegistruListaScreen::_blocheazaSel(bool blocat)
{
    const NivelRegistru &nivelOp = m_nivel.nivel;
    QPointer<RegistruListaScreen> self(this);
    // A copy, because the user can go on ticking cards while the request runs.
    const QList<int> ids = m_stare.selectie;
    try {
        QCoro::Task<int> blocare = (ApiService::instance().*nivelOp.blocheaza)(ids, blocat);
        // The message reports the number returned by the server, which need not equal the number
        // of ids sent.
        const int n = co_await std::move(blocare);
        if (!self)
            co_return;
        if (blocat)
            kit::snack(this, u"Blocați: "_s + QString::number(n) + u" elevi (împrospătarea nu-i mai atinge)."_s, kBlocatRl);
        else
            kit::snack(this, u"Deblocați: "_s + QString::number(n) + u" elevi."_s, kVerdeRl);
        co_await _incarca();
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuRl);
    }
}

// Runs a long task with the busy flag set, and turns an exception from it into a message. The
// function is taken by value so that it stays alive in this coroutine's frame: a lambda that is
// itself a coroutine reads its captures from the lambda object each time it resumes.
QCoro::Task<> RegistruListaScreen::_subOcupat(std::function<QCoro::Task<>()> lucru)
{
    QPointer<RegistruListaScreen> self(this);
    m_stare.ocupat = true;
    _redeseneaza();
    try {
        co_await lucru();
    } catch (const std::exception &error) {
        if (self) {
            // A task that fails halfway leaves its last progress text behind; clearing it makes
            // the redraw below hide the progress row.
            m_stare.progres.clear();
            kit::snack(this, mesajEroare(error), kRosuRl);
        }
    }
    if (!self)
        co_return;
    // Reached after success and after failure, so the buttons do not stay disabled.
    m_stare.ocupat = false;
    _redeseneaza();
}

// Refreshes on the server first, then updates the years and the visible list, then goes through
// the entries with the catalogue's raw data, and finally loads the list once more to show the
// outcome. The order matters, because the entries processed are those that exist after the
// server's own refresh.
QCoro::Task<> RegistruListaScreen::_refresh()
{
    QPointer<RegistruListaScreen> self(this);
    const NivelRegistru &n = m_nivel.nivel;
    ApiService &api = ApiService::instance();
    auto lucru = [&]() -> QCoro::Task<> {
        const QJsonObject server = co_await (api.*n.refresh)();
        if (!self)
            co_return;
        QList<int> ani = co_await (api.*n.ani)();
        if (!self)
            co_return;
        m_stare.ani = std::move(ani);
        co_await _incarca();
        if (!self)
            co_return;
        // Called without a generation or a search text, so the processing is not limited to what
        // the page happens to show. The result stays local and does not replace m_stare.intrari.
        QList<QJsonObject> toate = co_await (api.*n.lista)(std::nullopt, std::nullopt);
        if (!self)
            co_return;
        RefreshRegistru refresh(
            n, [&api](qint64 cnp) { return api.fmBruteData(cnp); },
            [&api, &n](int id, QString text) { return (api.*n.noteAuto)(id, std::move(text)); });
        // Called during processing. It sets the two controls directly, since _redeseneaza would
        // rebuild all the cards at each step. The text is also kept in m_stare, so a redraw in the
        // meantime does not lose it.
        refresh.laProgres = [self](const QString &text) {
            if (!self)
                return;
            self->m_stare.progres = text;
            self->m_progresRand->setVisible(true);
            self->m_progres->setText(text);
        };
        // Tells the processing whether this page still exists, so that it can stop once the page
        // is closed.
        refresh.continua = [self] { return !self.isNull(); };
        const RefreshRegistru::Contoare contoare = co_await refresh.proceseaza(std::move(toate));
        if (!self)
            co_return;
        m_stare.progres.clear();
        kit::snack(this, RefreshRegistru::rezumat(server, contoare), kVerdeRl);
        co_await _incarca();
    };
    auto sarcina = _subOcupat(std::move(lucru));
    // The task's lambda refers to locals of this coroutine. Waiting here keeps them alive until it
    // ends; returning earlier would leave those references dangling.
    co_await std::move(sarcina);
}

// Writes the filtered entries to a spreadsheet and opens it. The ticks play no part: what the
// filters let through is what goes in.
void RegistruListaScreen::_exportBorderou()
{
    try {
        const QByteArray bytes = borderouXlsx(listaFiltrata());
        // Empty content is treated as a failed generation, so no empty file is written.
        if (bytes.isEmpty()) {
            kit::snack(this, u"Eroare la generarea fișierului."_s, kRosuRl);
            return;
        }
        const QString cale = registru_volum::scrie(bytes, numeFisierBorderou(m_nivel.nivel, m_stare.generatie));
        kit::deschideSiAnunta(this, cale,
                              {.text = platform::savedFileMessage(cale, u"Șablon borderou salvat"_s), .fond = kVerdeRl});
    } catch (const std::exception &error) {
        kit::snack(this, u"Eroare export: "_s + mesajEroare(error), kRosuRl);
    }
}

// Sends a chosen spreadsheet to the server for the selected generation. The file is picked and
// read before the busy state begins, so the other buttons are not blocked while the dialog is
// open.
QCoro::Task<> RegistruListaScreen::_importBorderou()
{
    const NivelRegistru &nivelOp = m_nivel.nivel;
    QPointer<RegistruListaScreen> self(this);
    // The import call needs a definite generation, so "all" is turned away before the dialog
    // opens.
    if (!m_stare.generatie) {
        kit::snack(this, m_nivel.mesajFaraGeneratie, kPortocaliuRl);
        co_return;
    }
    // Copied before the wait, so the file is sent for the generation that was selected when the
    // import began.
    const int generatie = *m_stare.generatie;
    QByteArray continut;
    try {
        const QStringList filtre{u"Registre de calcul (*.xlsx)"_s};
        const std::optional<platform::PickedFile> fisier =
            co_await m_dialogs->openFileAsync(this, m_nivel.titluDialogBorderou, filtre);
        // No file means that the dialog was cancelled, which needs no message.
        if (!self || !fisier)
            co_return;
        continut = fisier->bytes;
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuRl);
        co_return;
    }
    if (continut.isEmpty())
        co_return;
    auto lucru = [&]() -> QCoro::Task<> {
        // The bytes travel as text inside the request; base64 output is plain ASCII, so the
        // Latin-1 conversion loses nothing.
        const QString base64 = QString::fromLatin1(continut.toBase64());
        QCoro::Task<QJsonObject> import = (ApiService::instance().*nivelOp.importBorderou)(generatie, base64);
        const QJsonObject r = co_await std::move(import);
        if (self) {
            kit::snack(this, u"Borderou: "_s + QString::number(json::looseInt(r.value(u"actualizati"_s)))
                                 + u" actualizate, "_s + QString::number(json::looseInt(r.value(u"sarite"_s)))
                                 + u" sărite."_s,
                       kVerdeRl);
            co_await _incarca();
        }
    };
    auto sarcina = _subOcupat(std::move(lucru));
    co_await std::move(sarcina);
}

// Collects the full entries one after another, sorts them, adds the heading data and has the
// volume written in the background. Closing the page stops the work at the next check.
QCoro::Task<> RegistruListaScreen::_genereazaPdf()
{
    QPointer<RegistruListaScreen> self(this);
    const NivelRegistru &n = m_nivel.nivel;
    ApiService &api = ApiService::instance();
    if (m_stare.selectie.isEmpty()) {
        kit::snack(this, u"Selectați cel puțin un elev (bifați în listă)."_s, kPortocaliuRl);
        co_return;
    }
    // Selection, filtered list and generation are copied together, so ticks and filter changes
    // made during the requests do not alter the volume being built.
    const QList<int> selectie = m_stare.selectie;
    const QList<QJsonObject> filtrata = listaFiltrata();
    const std::optional<int> generatie = m_stare.generatie;
    auto lucru = [&]() -> QCoro::Task<> {
        QList<QJsonObject> intrari;
        for (const QJsonObject &e : filtrata) {
            // An entry must be both ticked and let through by the filters: with 4 and 7 ticked and
            // only 7 shown, the volume holds just 7. This can leave nothing at all, which is why
            // the empty case is tested again after the loop.
            if (!selectie.contains(idIntrare(e)))
                continue;
            QJsonObject intrare = co_await (api.*n.get)(idIntrare(e));
            if (!self)
                co_return;
            intrari.append(std::move(intrare));
        }
        if (intrari.isEmpty()) {
            kit::snack(this, u"Nimic de generat."_s, kPortocaliuRl);
            co_return;
        }
        // The heading is taken from the first entry, so the sorting has to come before it. The
        // order also decides how the pages follow one another.
        sorteazaPentruVolum(intrari);
        QMap<QString, QString> antet;
        if (const std::optional<qint64> cnp = cnpIntreg(intrari.first().value(u"cnp"_s))) {
            try {
                antet = antetVolum(co_await api.fmBruteData(*cnp));
            } catch (...) {
                // The cover keeps the generator's defaults.
            }
            // Placed after the try block, this check covers a request that succeeded as well as
            // one that failed.
            if (!self)
                co_return;
        }
        const QString nume = numeFisierVolum(n, generatie, ceas::acum());
        const bool liceal = n.liceal;
        // Runs away from the interface thread, so it holds copies and refers neither to this page
        // nor to its widgets.
        auto lucru = [antet, intrari, nume, liceal] {
            return liceal ? RegistruLicealPdfService::genereaza(antet, intrari, nume)
                          : RegistruGimnazialPdfService::genereaza(antet, intrari, nume);
        };
        const RezultatRegistru rezultat = co_await platform::inBackground(std::move(lucru));
        if (!self)
            co_return;
        QString mesaj = u"PDF generat: "_s + QString::number(intrari.size()) + u" elevi."_s;
        // The generator returns the pupils whose text did not fit; naming them tells the user
        // which pages to look at.
        if (!rezultat.eleviTaiati.isEmpty())
            mesaj += u" Pagini tăiate (text prea lung): "_s + rezultat.eleviTaiati.join(u", "_s) + u'.';
        kit::deschideSiAnunta(this, rezultat.fisier, {.text = mesaj, .fond = kVerdeRl});
    };
    auto sarcina = _subOcupat(std::move(lucru));
    co_await std::move(sarcina);
}
