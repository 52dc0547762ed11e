/*
 * Works out a month's hours paid by the hour for the school office, opens them as PDFs, and lets a
 * teacher open their own monthly sheet. Both screens hold their choices and busy flags in
 * `m_stare`: a handler changes the state, `_deseneaza` copies it into the controls, and on the
 * office's screen `_rezultat` rebuilds the area below. Requests started by a click raise a flag,
 * redraw, wait for the server, check that the screen still exists, then lower the flag and redraw.
 * The flag must change before the redraw, because drawing works from the state as it stands. PDF
 * bytes go to a preview page and are not kept here.
 */
#include "screens/condica/pontaj_plata_cu_ora_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/condica/pontaj_logica.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "screens/condica/condica_pdf_preview.h"
#include "screens/condica/condica_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/campuri_formular.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kButonPreviewPontaj = u"Deschide PDF — salvare / tipărire"_s;
const QColor kRosuPontaj{0xB7, 0x1C, 0x1C};

// Stacks a small label over a field and returns the wrapper, which goes into the caller's layout
// in place of the field. The field is moved under the wrapper, so it is shown, hidden and
// destroyed with it, whatever parent it was built with.
QWidget *cuTitluPontaj(const QString &titlu, QWidget *camp, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(kit::etichetaCamp(titlu, w));
    camp->setParent(w);
    l->addWidget(camp);
    return w;
}

// The month number, 1 to 12, is stored as item data next to the name. Handlers read it back with
// `itemData` and drawing finds it with `findData`, so the row index (0 for January) does not leak
// into the state.
QComboBox *luniPontaj(QWidget *parent, const QString &nume)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(nume);
    for (int i = 1; i <= 12; ++i)
        box->addItem(pontaj::numeLuna(i), i);
    return box;
}

// Years carry their number as data, like the months. A year missing from `ani` makes `findData`
// return -1 and leaves the box with no selection, so the list has to contain the year the screen
// starts on.
QComboBox *aniPontaj(const QList<int> &ani, QWidget *parent, const QString &nume)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(nume);
    for (int an : ani)
        box->addItem(QString::number(an), an);
    return box;
}

QPushButton *butonPdfPontaj(const QString &icon, const QString &text, const QString &fond, const QString &nume,
                            QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(icon, Qt::white, 18), text, parent);
    b->setObjectName(nume);
    kit::butonInCuloare(b, QColor(fond));
    return b;
}

// The three values are moved into the page builder, so it owns the bytes and both strings and does
// not depend on the coroutine that fetched them. The office's PDFs and the teacher's sheet both
// open through here.
void deschidePreviewPontaj(QByteArray pdf, QString titlu, QString baza)
{
    kit::deschide([pdf = std::move(pdf), titlu = std::move(titlu), baza = std::move(baza)](QWidget *parent) {
        return new CondicaPdfPreview(pdf, titlu, parent, kButonPreviewPontaj, baza);
    });
}

// The setting's text acts as the box does.
class TextClicPontaj final : public QLabel
{
public:
    using QLabel::QLabel;
    // May be left empty: a click then does nothing, since the handler tests it before calling.
    std::function<void()> laClic;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && laClic)
            laClic();
    }
};

} // namespace

PontajPlataCuOraScreen::PontajPlataCuOraScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pontajPlataCuOraScreen"_s);
    kit::suprafata(this, kit::Suprafata::pagina);
    setAttribute(Qt::WA_StyledBackground);
    // The day is read once and used for the month, the year and the list of years, so the three
    // agree even if midnight passes while the screen is being built.
    const QDate azi = ceas::azi();
    m_stare.an = pontaj::lunaSecretariat(azi).an;
    m_stare.luna = pontaj::lunaSecretariat(azi).luna;

    auto *root = kit::coloanaCuBara(this, new VeridanAppBar(u"Pontaj plata cu ora"_s, this));
    auto *corp = new QVBoxLayout;
    corp->setContentsMargins(16, 12, 16, 12);
    corp->setSpacing(10);

    auto *card = new QFrame(this);
    card->setObjectName(u"cardControale"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *flux = new kit::FlowLayout(card, 12);
    flux->setContentsMargins(12, 10, 12, 10);
    m_luna = luniPontaj(card, u"luna"_s);
    // `activated` fires for a choice made by the user and not for `setCurrentIndex`. That lets
    // `_deseneaza` set the boxes from the state without coming back here and dropping the result.
    connect(m_luna, &QComboBox::activated, this, [this](int i) {
        m_stare.luna = m_luna->itemData(i).toInt();
        _alege();
    });
    flux->addWidget(cuTitluPontaj(u"Luna"_s, m_luna, card));
    m_an = aniPontaj(pontaj::aniSecretariat(azi), card, u"anul"_s);
    connect(m_an, &QComboBox::activated, this, [this](int i) {
        m_stare.an = m_an->itemData(i).toInt();
        _alege();
    });
    flux->addWidget(cuTitluPontaj(u"Anul"_s, m_an, card));
    m_cadru = new QComboBox(card);
    m_cadru->setObjectName(u"cadru"_s);
    m_cadru->setFixedWidth(240);
    // With the fixed width above, this keeps a long teacher's name from setting the size of the
    // box and pushing the other controls along the row.
    m_cadru->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_cadru, &QComboBox::activated, this, [this](int i) {
        const QString cnp = m_cadru->itemData(i).toString();
        // Row 0 is the entry for the whole staff and becomes an empty optional, meaning no filter.
        // From row 1 on, the row's data is the teacher's CNP.
        m_stare.cnp = i > 0 ? std::optional<QString>(cnp) : std::nullopt;
        _alege();
    });
    flux->addWidget(cuTitluPontaj(u"Cadrul didactic"_s, m_cadru, card));

    auto *setare = new QWidget(card);
    auto *sl = new QHBoxLayout(setare);
    sl->setContentsMargins(0, 0, 0, 0);
    m_setare = new QCheckBox(setare);
    m_setare->setObjectName(u"doarSemnate"_s);
    sl->addWidget(m_setare);
    // Stands in for the box while the setting is being saved; `_deseneaza` shows one and hides the
    // other.
    m_inelSetare = new kit::InelProgres(18, QColor(0x00, 0x69, 0x5C), setare);
    m_inelSetare->setObjectName(u"salvareSetare"_s);
    sl->addWidget(m_inelSetare);
    auto *text = new TextClicPontaj(u"Ține cont de semnăturile din condica electronică"_s, setare);
    text->setObjectName(u"textDoarSemnate"_s);
    m_textSetare = text;
    sl->addWidget(text);
    // Shared by the box and its text. It does nothing until the school's value has been read, as
    // there is nothing to negate, and nothing while a save is running, so two saves cannot
    // overlap.
    const auto comuta = [this] {
        if (!m_stare.doarSemnate || m_stare.salvareSetare)
            return;
        kit::ruleazaFundal(_schimbaSetare(!*m_stare.doarSemnate));
    };
    text->laClic = comuta;
    // The box only shows the school's value; a click asks for the change.
    connect(m_setare, &QCheckBox::clicked, this, [this, comuta] {
        // Qt has already flipped the box by the time `clicked` arrives, so the stored value is put
        // back first. With false stored, a click shows true, this line returns it to false, and
        // `comuta` then asks the server for true. `setChecked` does not emit `clicked`, so the
        // handler does not run again.
        m_setare->setChecked(m_stare.doarSemnate.value_or(false));
        comuta();
    });
    flux->addWidget(setare);

    m_calculeaza = new QPushButton(kit::pictograma(u"calculate"_s, QColor(0x00, 0x69, 0x5C), 18), u"Calculează"_s, card);
    m_calculeaza->setObjectName(u"calculeaza"_s);
    connect(m_calculeaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_calculeaza()); });
    flux->addWidget(m_calculeaza);
    m_pdfPontaj = butonPdfPontaj(u"picture_as_pdf"_s, u"PDF pontaj"_s, u"#00796B"_s, u"pdfPontaj"_s, card);
    connect(m_pdfPontaj, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_pdf(false)); });
    flux->addWidget(m_pdfPontaj);
    m_fise = butonPdfPontaj(u"badge"_s, u"Fișe individuale"_s, u"#455A64"_s, u"fiseIndividuale"_s, card);
    m_fise->setToolTip(u"Câte o fișă lunară pentru fiecare cadru cu ore în regim de plata cu ora — de tipărit și semnat"_s);
    connect(m_fise, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_pdf(true)); });
    flux->addWidget(m_fise);
    corp->addWidget(card);

    corp->addWidget(kit::textSimplu(
        u"Sursa: orele marcate 💰 „plata cu ora” în Creare orar și încărcate în condică. Nu se pontează: weekend, "
        "sărbătorile legale (Condică → Sărbători legale), vacanțele (datarea modulelor) și zilele cu "
        "concediu/învoire/delegație ale cadrului. „Semnate” = orele semnate efectiv în condica electronică. Cu bifa "
        "„Ține cont de semnăturile din condica electronică” se plătesc doar acestea — și în fișele pe care cadrele le "
        "deschid din contul lor."_s,
        this, u"color:#757575;font-size:11px;"_s, u"notaSursa"_s));

    auto *zona = new QWidget(this);
    m_zona = new QVBoxLayout(zona);
    m_zona->setContentsMargins(0, 0, 0, 0);
    corp->addWidget(zona, 1);
    root->addLayout(corp, 1);

    // The buttons for calculating and for both PDFs depend on a school year being selected, so a
    // change of year has to refresh their enabled state.
    anScolarProvider().watch(this, [this](const AnScolarState &) { _deseneaza(); });
    _deseneaza();
    _rezultat();
    // The loads wait for the event loop, so they start after the constructor is done;
    // `_incarcaCadre` may show a message straight away when no year is selected. With `this` as
    // the context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        kit::ruleazaFundal(_incarcaCadre());
        kit::ruleazaFundal(_incarcaSetare());
    });
}

PontajPlataCuOraScreen::~PontajPlataCuOraScreen() = default;

void PontajPlataCuOraScreen::_snack(const QString &text, bool err)
{
    kit::snack(this, text, err ? kRosuPontaj : condica_ui::kVerdeCd);
}

// Called when the month, year or teacher changes. The result on screen belonged to the previous
// choice, so it is dropped and the hint returns; the server is not asked again until the user
// presses the button.
void PontajPlataCuOraScreen::_alege()
{
    m_stare.rezultat.reset();
    _rezultat();
}

// Copies the state into the controls and leaves the result area alone, so a caller that also
// changed the result or the `calcul` flag must call `_rezultat` too. It can be repeated freely:
// the teachers' box is emptied and refilled on each call, and its selection is restored from
// `m_stare.cnp`.
void PontajPlataCuOraScreen::_deseneaza()
{
    // Ids below 1 stand for no selected year; the request methods apply the same test before
    // calling the server.
    const bool areAn = anScolarProvider().state().idSelectat >= 1;
    m_luna->setCurrentIndex(m_luna->findData(m_stare.luna));
    m_an->setCurrentIndex(m_an->findData(m_stare.an));
    m_cadru->clear();
    m_cadru->addItem(u"Toate cadrele"_s, QString());
    for (const QJsonObject &c : std::as_const(m_stare.cadre)) {
        const QString nume = json::text(c, u"nume");
        // A teacher without a name is listed by CNP, so the row is not blank. The CNP is the row's
        // data in both cases.
        m_cadru->addItem(nume.isEmpty() ? json::text(c, u"cnp") : nume, json::text(c, u"cnp"));
    }
    // `findData` gives -1 for a CNP that is not in the list, for instance before the teachers have
    // loaded; `qMax` turns that into row 0 instead of an empty box.
    m_cadru->setCurrentIndex(m_stare.cnp ? qMax(0, m_cadru->findData(*m_stare.cnp)) : 0);
    m_setare->setChecked(m_stare.doarSemnate.value_or(false));
    m_setare->setVisible(!m_stare.salvareSetare);
    m_inelSetare->setVisible(m_stare.salvareSetare);
    const QString tip = m_stare.doarSemnate
        ? u"Bifat: se numără doar orele semnate de cadre în condica electronică.\nSetarea se păstrează pentru școală și "
          "se aplică și fișelor din contul cadrelor."_s
        : u"Setarea școlii nu a putut fi citită — orele se iau din orar."_s;
    m_setare->setToolTip(tip);
    m_textSetare->setToolTip(tip);
    m_calculeaza->setEnabled(areAn && !m_stare.calcul);
    // Both PDF buttons follow the same flag, so one document is requested at a time. Calculating
    // has its own flag and may run alongside.
    m_pdfPontaj->setEnabled(areAn && !m_stare.pdf);
    m_fise->setEnabled(areAn && !m_stare.pdf);
    kit::inelInButon(m_pdfPontaj, m_stare.pdf, 16, Qt::white);
}

// Empties the area and builds one of four views. The order of the tests matters: a running
// calculation comes first, then a missing result, then a result without teachers, and the table is
// reached when there is at least one row to show.
void PontajPlataCuOraScreen::_rezultat()
{
    kit::goleste(m_zona);
    QWidget *parent = m_zona->parentWidget();
    const auto indiciu = [&](const QString &text, const QString &nume) {
        auto *l = kit::textSimplu(text, parent, u"color:#757575;font-size:14px;"_s, nume);
        l->setAlignment(Qt::AlignCenter);
        m_zona->addWidget(l, 1);
        l->show();
    };
    if (m_stare.calcul) {
        m_zona->addWidget(kit::paginaIncarcare(parent), 1);
        return;
    }
    if (!m_stare.rezultat) {
        indiciu(u"Alegeți luna și apăsați „Calculează” sau „PDF pontaj”."_s, u"indiciuRezultat"_s);
        return;
    }
    const QJsonObject &r = *m_stare.rezultat;
    const QJsonArray cadre = r.value(u"cadre"_s).toArray();
    if (cadre.isEmpty()) {
        indiciu(u"Nu există ore marcate „plata cu ora” pentru selecția făcută."_s, u"faraOre"_s);
        return;
    }
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(scroll);
    auto *l = new QVBoxLayout(interior);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kit::textSimplu(pontaj::liniaSursa(r), interior, u"color:#00695C;font-size:13pt;font-weight:bold;"_s,
                                u"liniaSursa"_s));
    const QString zile = pontaj::liniaZile(r.value(u"zile"_s).toArray());
    if (!zile.isEmpty())
        l->addWidget(kit::textSimplu(zile, interior, u"color:#EF6C00;font-size:12pt;"_s, u"liniaZile"_s));

    const bool semnate = pontaj::dinSemnate(r);
    // The column of hours that get paid, which `celula` sets in bold: 4, the signed hours, when
    // the result was counted from signatures, otherwise 3, the timetable's hours. It is taken from
    // the result and not from the check box, so the emphasis matches the numbers shown.
    const int platita = semnate ? 4 : 3;
    // One row more than there are teachers, for the totals. With 7 teachers the table has 8 rows:
    // 0 to 6 for them and 7 for the total.
    auto *tabel = new QTableWidget(int(cadre.size()) + 1, 5, interior);
    tabel->setObjectName(u"tabelPontaj"_s);
    tabel->setHorizontalHeaderLabels({u"Nr."_s, u"Cadrul didactic"_s, u"Disciplina — clasa (ore/săpt.)"_s,
                                      u"Ore în lună (orar)"_s, u"Semnate în condică"_s});
    // The heading row is the pale teal of the totals row (teal 50), so it takes a sheet of its own.
    tabel->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section{background:#E0F2F1;color:#004D40;font-weight:600;padding:4px;border:none;"
        u"border-right:1px solid #B2DFDB;border-bottom:1px solid #B2DFDB;}"_s);
    tabel->verticalHeader()->hide();
    tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabel->setWordWrap(true);
    // Fills one cell; the table takes ownership of the item. `bold` adds to the paid column's own
    // emphasis and does not replace it, and `total` gives the teal background. Columns from 3 on
    // hold hours and are aligned to the right.
    const auto celula = [&](int rand, int col, const QString &text, bool bold, bool total) {
        auto *item = new QTableWidgetItem(text);
        QFont f = item->font();
        f.setBold(bold || col == platita);
        item->setFont(f);
        if (col >= 3)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (total)
            item->setBackground(QColor(0xE0, 0xF2, 0xF1));
        tabel->setItem(rand, col, item);
    };
    for (int i = 0; i < cadre.size(); ++i) {
        const QJsonObject c = cadre.at(i).toObject();
        const QString nume = json::text(c, u"nume");
        celula(i, 0, QString::number(i + 1), false, false);
        celula(i, 1, nume.isEmpty() ? json::text(c, u"cnp") : nume, false, false);
        celula(i, 2, pontaj::disciplineRand(c), false, false);
        celula(i, 3, json::text(c, u"total_ore"), false, false);
        celula(i, 4, json::text(c, u"total_semnate"), false, false);
    }
    const int total = int(cadre.size());
    // Cells without text still get an item, because the background is set on items; without one
    // the teal row would have gaps.
    celula(total, 0, QString(), false, true);
    celula(total, 1, u"TOTAL"_s, true, true);
    celula(total, 2, QString(), false, true);
    // Both totals are read from the server's answer and not added up from the rows above.
    celula(total, 3, json::text(r, u"total_ore"), false, true);
    celula(total, 4, json::text(r, u"total_semnate"), false, true);
    // Columns are sized before rows because the text wraps, so a row's height depends on the width
    // of its columns.
    tabel->resizeColumnsToContents();
    tabel->resizeRowsToContents();
    // The room left goes to the disciplines, not to the last numbers' column.
    tabel->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    l->addWidget(tabel, 1);
    scroll->setWidget(interior);
    m_zona->addWidget(scroll, 1);
    scroll->show();   // at once, not on the next pass of the loop
}

// Fills the teachers' box. On failure the list stays as it was and a message is shown; the screen
// remains usable for the whole staff, since a calculation does not need this list.
QCoro::Task<> PontajPlataCuOraScreen::_incarcaCadre()
{
    const int idAn = anScolarProvider().state().idSelectat;
    if (idAn < 1) {
        _snack(u"Selectați anul școlar din meniu."_s, true);
        co_return;
    }
    // The screen may be closed while the request is pending. The pointer is taken before the wait
    // and becomes null when the widget is destroyed, so it has to be tested after `co_await`, in
    // the error branch too, before a member is touched.
    QPointer<PontajPlataCuOraScreen> self(this);
    try {
        QCoro::Task<QList<QJsonObject>> cerere = ApiService::instance().condicaSecCadre(idAn);
        QList<QJsonObject> cadre = co_await std::move(cerere);
        if (!self)
            co_return;
        m_stare.cadre = std::move(cadre);
        _deseneaza();
    } catch (const std::exception &e) {
        if (self)
            _snack(u"Nu am putut încărca lista cadrelor: "_s + mesajEroare(e), true);
    }
}

// Reads the school's setting without a message on failure. `doarSemnate` then stays empty, which
// is not the same as false: the box looks unticked, clicks on it are ignored, and requests pass
// the empty value on.
QCoro::Task<> PontajPlataCuOraScreen::_incarcaSetare()
{
    QPointer<PontajPlataCuOraScreen> self(this);
    try {
        const bool valoare = co_await ApiService::instance().condicaPontajDoarSemnate();
        if (!self)
            co_return;
        m_stare.doarSemnate = valoare;
        _deseneaza();
    } catch (...) {
        // Left unread: the server then chooses the hours itself.
    }
}

QCoro::Task<> PontajPlataCuOraScreen::_schimbaSetare(bool valoare)
{
    // Raised before the first wait, so a second click finds it set and `comuta` returns.
    m_stare.salvareSetare = true;
    _deseneaza();
    QPointer<PontajPlataCuOraScreen> self(this);
    try {
        const bool pastrat = co_await ApiService::instance().condicaPontajSalveazaDoarSemnate(valoare);
        if (!self)
            co_return;
        // Taken from the server's reply and not from `valoare`, so the box and the message below
        // follow what the call returned.
        m_stare.doarSemnate = pastrat;
        // The result was counted under the previous setting, so it is dropped and has to be
        // calculated again. A failed save skips this and keeps both the old value and the old
        // result.
        m_stare.rezultat.reset();
        _rezultat();
        _snack(pastrat ? u"Salvat: se numără doar orele semnate în condica electronică (și în fișele din contul "
                         "cadrelor)."_s
                       : u"Salvat: se numără orele din orar, fără condica electronică."_s);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(mesajEroare(e), true);
    }
    // Reached after success and after an error alike. Leaving the flag set would keep the box
    // hidden and block further changes.
    m_stare.salvareSetare = false;
    _deseneaza();
}

// Asks the server for the month's hours and shows them as a table. The old result is dropped at
// the start, so after an error the area shows the hint and not numbers from an earlier request.
QCoro::Task<> PontajPlataCuOraScreen::_calculeaza()
{
    const int idAn = anScolarProvider().state().idSelectat;
    if (idAn < 1)
        co_return;
    m_stare.calcul = true;
    m_stare.rezultat.reset();
    // Two draws are needed: this one disables the button, and the next puts the loading page in
    // the result area.
    _deseneaza();
    _rezultat();
    QPointer<PontajPlataCuOraScreen> self(this);
    // An empty CNP counts as no filter. It can come from a teacher's record without one, whose row
    // then carries an empty string as data.
    const std::optional<QString> cnp = m_stare.cnp && !m_stare.cnp->isEmpty() ? m_stare.cnp : std::nullopt;
    try {
        QCoro::Task<QJsonObject> cerere =
            ApiService::instance().condicaPontajPlataCuOra(m_stare.an, cnp, m_stare.doarSemnate, idAn, m_stare.luna);
        QJsonObject rezultat = co_await std::move(cerere);
        if (!self)
            co_return;
        m_stare.rezultat = std::move(rezultat);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(mesajEroare(e), true);
    }
    // Has to be lowered before `_rezultat`, which tests it first and would otherwise keep the
    // loading page over the new result.
    m_stare.calcul = false;
    _deseneaza();
    _rezultat();
}

// Requests the month's PDF and opens it in a preview: the individual sheets when `fise` is true,
// the pontaj otherwise. It works from the current choices and needs no calculation beforehand; the
// table on screen is left as it is.
QCoro::Task<> PontajPlataCuOraScreen::_pdf(bool fise)
{
    const int idAn = anScolarProvider().state().idSelectat;
    if (idAn < 1)
        co_return;
    m_stare.pdf = true;
    _deseneaza();
    QPointer<PontajPlataCuOraScreen> self(this);
    // Copied before the wait because the boxes stay active meanwhile. If the user asks for March
    // and then picks April, the title and the base name still say March, like the document.
    const int an = m_stare.an;
    const int luna = m_stare.luna;
    const std::optional<QString> cnp = m_stare.cnp && !m_stare.cnp->isEmpty() ? m_stare.cnp : std::nullopt;
    try {
        QCoro::Task<QByteArray> cerere =
            ApiService::instance().condicaPontajPlataCuOraPdf(an, fise, idAn, luna, cnp, m_stare.doarSemnate);
        QByteArray pdf = co_await std::move(cerere);
        if (!self)
            co_return;
        deschidePreviewPontaj(std::move(pdf), pontaj::titluPdf(fise, an, luna), pontaj::bazaPdf(fise, an, luna));
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(mesajEroare(e), true);
    }
    m_stare.pdf = false;
    _deseneaza();
}

// ---- a teacher's own sheet

FisaPlataCuOraCadruScreen::FisaPlataCuOraCadruScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"fisaPlataCuOraCadruScreen"_s);
    // The starting month and the list of years come from `lunaCadru` and `aniCadru`, separate from
    // the functions the office's screen uses, so the two screens need not open on the same month.
    const QDate azi = ceas::azi();
    m_stare.an = pontaj::lunaCadru(azi).an;
    m_stare.luna = pontaj::lunaCadru(azi).luna;
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Fișa mea — plata cu ora"_s, this).bara);
    auto *centru = new QHBoxLayout;
    auto *coloana = new QWidget(this);
    // The stretches 1, 3 and 1 below give the column about three fifths of the width until this
    // limit. In a row of 800 pixels it gets about 480; at 1000 its share would be 600, so it stops
    // at 520 and stays centred.
    coloana->setMaximumWidth(520);
    auto *cl = new QVBoxLayout(coloana);
    cl->setContentsMargins(16, 24, 16, 16);
    cl->setSpacing(12);
    cl->addWidget(kit::textSimplu(u"Fișa de evidență lunară a activității în regim de plata cu ora"_s, coloana,
                                 u"font-size:16pt;font-weight:bold;"_s));
    cl->addWidget(kit::textSimplu(u"Orele sunt aceleași ca în pontajul secretariatului. Fișa se tipărește și se semnează."_s,
                                 coloana, u"color:#757575;font-size:12.5pt;"_s));
    auto *rand = new QHBoxLayout;
    m_luna = luniPontaj(coloana, u"lunaCadru"_s);
    // The choice is just stored. This page shows no calculated result that would have to be
    // dropped, and the state is read when the button is pressed.
    connect(m_luna, &QComboBox::activated, this, [this](int i) { m_stare.luna = m_luna->itemData(i).toInt(); });
    rand->addWidget(cuTitluPontaj(u"Luna"_s, m_luna, coloana), 1);
    m_an = aniPontaj(pontaj::aniCadru(azi), coloana, u"anCadru"_s);
    connect(m_an, &QComboBox::activated, this, [this](int i) { m_stare.an = m_an->itemData(i).toInt(); });
    rand->addWidget(cuTitluPontaj(u"Anul"_s, m_an, coloana));
    cl->addLayout(rand);
    // The theme's filled button: the teacher's sheet names no colour of its own.
    m_buton = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18), u"Deschide fișa"_s, coloana);
    m_buton->setObjectName(u"deschideFisa"_s);
    kit::varianta(m_buton, kit::Varianta::plin);
    connect(m_buton, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_deschide()); });
    cl->addWidget(m_buton);
    m_mesaj = kit::textSimplu(QString(), coloana, u"color:#E65100;"_s, u"mesajFisa"_s);
    m_mesaj->setAlignment(Qt::AlignCenter);
    cl->addWidget(m_mesaj);
    cl->addStretch(1);
    centru->addStretch(1);
    centru->addWidget(coloana, 3);
    centru->addStretch(1);
    root->addLayout(centru, 1);
    _deseneaza();
}

FisaPlataCuOraCadruScreen::~FisaPlataCuOraCadruScreen() = default;

// Copies the state into the controls. The line for errors takes no room while there is no message,
// because it is hidden and not merely blank.
void FisaPlataCuOraCadruScreen::_deseneaza()
{
    m_luna->setCurrentIndex(m_luna->findData(m_stare.luna));
    m_an->setCurrentIndex(m_an->findData(m_stare.an));
    m_buton->setEnabled(!m_stare.ocupat);
    kit::inelInButon(m_buton, m_stare.ocupat, 16, Qt::white);
    m_mesaj->setVisible(m_stare.mesaj.has_value());
    m_mesaj->setText(m_stare.mesaj.value_or(QString()));
}

// Fetches the teacher's sheet for the chosen month and opens it in the same preview as the
// office's PDFs. An error is written on the page, where it stays until the next press, instead of
// passing by as a snack.
QCoro::Task<> FisaPlataCuOraCadruScreen::_deschide()
{
    m_stare.ocupat = true;
    // Clears the previous error before the redraw, so an old message does not stand beside the
    // progress ring.
    m_stare.mesaj.reset();
    _deseneaza();
    QPointer<FisaPlataCuOraCadruScreen> self(this);
    // Kept for the title and base name, as the month and year boxes can still be changed during
    // the wait.
    const int an = m_stare.an;
    const int luna = m_stare.luna;
    try {
        // The request used for the office's individual sheets, with `true` for `fise` and 0 where
        // that screen passes the selected school year's id. No teacher and no signature setting
        // are given, and no selected year is required here.
        QCoro::Task<QByteArray> cerere = ApiService::instance().condicaPontajPlataCuOraPdf(an, true, 0, luna);
        QByteArray pdf = co_await std::move(cerere);
        if (!self)
            co_return;
        deschidePreviewPontaj(std::move(pdf), pontaj::titluFisaCadru(an, luna), pontaj::bazaFisaCadru(an, luna));
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_stare.mesaj = mesajEroare(e);
    }
    // Runs after the preview has opened and after an error, so the button can be pressed again in
    // both cases.
    m_stare.ocupat = false;
    _deseneaza();
}
