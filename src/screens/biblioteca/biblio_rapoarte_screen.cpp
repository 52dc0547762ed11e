#include "screens/biblioteca/biblio_rapoarte_screen.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "core/biblioteca/catalog_texte.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/valori_tastate.h"
#include "platform/system/app_error.h"
#include "platform/system/background_task.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/biblioteca/biblio_ui.h"
#include "services/biblio_fise_catalog_pdf_service.h"
#include "services/biblio_raport_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/ecran_widget.h"
#include "widgets/flow_layout.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/inel_progres.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace biblioteca;

namespace {

QFrame *cardRapoarte(const QString &nume, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nume);
    kit::suprafata(card, kit::Suprafata::card);
    return card;
}

// A control under its label, at the table's width.
QWidget *campRapoarte(const QString &eticheta, QWidget *control, int latime, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *e = kit::textSimplu(eticheta, w, u"color:#616161; font-size:9pt; border:none;"_s);
    l->addWidget(e);
    control->setParent(w);
    control->setFixedWidth(latime);
    l->addWidget(control);
    w->setFixedWidth(latime);
    return w;
}

QComboBox *listaRapoarte(const QString &nume, const QString &primul, const QList<OptiuneRaport> &optiuni)
{
    auto *c = new QComboBox;
    c->setObjectName(nume);
    if (!primul.isEmpty())
        c->addItem(primul);
    for (const OptiuneRaport &o : optiuni)
        c->addItem(o.eticheta, o.valoare);
    return c;
}

QLineEdit *campTextRapoarte(const QString &nume, bool numeric)
{
    auto *e = new QLineEdit;
    e->setObjectName(nume);
    if (numeric)
        e->setInputMethodHints(Qt::ImhDigitsOnly);
    return e;
}

std::optional<QString> textAles(const QComboBox *c)
{
    const QVariant v = c->currentData();
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<int> numarAles(const QComboBox *c)
{
    const QVariant v = c->currentData();
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

QPushButton *butonRapoarte(const QString &nume, bool plin, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(nume);
    kit::varianta(b, plin ? kit::Varianta::plin : kit::Varianta::contur);
    b->setStyleSheet(u"QPushButton{border-radius:18px;}"_s);
    return b;
}

} // namespace

BiblioRapoarteScreen::BiblioRapoarteScreen(QWidget *parent)
    : QWidget(parent), m_api(ApiService::instance()),
      m_dialoguriSistem(std::make_unique<platform::SystemFileDialogs>()), m_dialoguri(m_dialoguriSistem.get())
{
    const biblio_ui::PaginaBiblio pagina =
        biblio_ui::paginaCentrata(this, u"biblioRapoarteScreen"_s, u"Rapoarte"_s, 820);
    m_lucrator = new platform::BackgroundWorker(this);
    QWidget *coloana = pagina.coloana;
    QVBoxLayout *col = pagina.continut;

    // 1. the kind and the sort
    auto *cardFel = cardRapoarte(u"cardRaport"_s, coloana);
    auto *fl = new QHBoxLayout(cardFel);
    fl->setContentsMargins(14, 10, 14, 10);
    QList<OptiuneRaport> feluri;
    for (const FelRaport &f : feluriRaport())
        feluri.append({f.cheie, f.eticheta});
    m_fel = listaRapoarte(u"raport"_s, {}, feluri);
    fl->addWidget(campRapoarte(u"Raport"_s, m_fel, 320, cardFel));
    m_ordonare = listaRapoarte(u"ordonare"_s, u"Implicită"_s, {});
    m_ordonareBloc = campRapoarte(u"Ordonare"_s, m_ordonare, 220, cardFel);
    fl->addWidget(m_ordonareBloc);
    fl->addStretch(1);
    col->addWidget(cardFel);

    // 2. the filters
    col->addWidget(_cardFiltre());

    // 3. the buttons
    auto *butoane = new QHBoxLayout;
    butoane->setSpacing(10);
    m_previzualizeaza = butonRapoarte(u"previzualizeaza"_s, true, coloana);
    m_previzualizeaza->setText(u"Previzualizează"_s);
    m_previzualizeaza->setIcon(kit::pictograma(u"visibility"_s, Qt::white, 18));
    m_pdf = butonRapoarte(u"exportPdf"_s, false, coloana);
    m_pdf->setIcon(kit::pictograma(u"picture_as_pdf"_s, QColor(0xFF1565C0), 18));
    m_excel = butonRapoarte(u"exportExcel"_s, false, coloana);
    m_excel->setText(u"Export Excel"_s);
    m_excel->setIcon(kit::pictograma(u"table_chart"_s, QColor(0xFF1565C0), 18));
    butoane->addWidget(m_previzualizeaza);
    butoane->addWidget(m_pdf);
    butoane->addWidget(m_excel);
    butoane->addStretch(1);
    col->addLayout(butoane);
    connect(m_previzualizeaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_exportaPdf()); });
    connect(m_excel, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_exportaExcel()); });

    // 4. the preview
    m_preview = new QVBoxLayout;
    m_preview->setSpacing(6);
    col->addLayout(m_preview);
    col->addStretch(1);

    connect(m_fel, &QComboBox::currentIndexChanged, this, [this] { _alegeFel(m_fel->currentData().toString()); });
    connect(m_ordonare, &QComboBox::currentIndexChanged, this, [this] {
        m_stare.alegere.sort = textAles(m_ordonare);
        m_stare.incarcat = false;
        _redeseneaza();
    });
    _alegeFel(kFise);
    kit::ruleazaFundal(_init());
}

BiblioRapoarteScreen::~BiblioRapoarteScreen() = default;

QWidget *BiblioRapoarteScreen::_cardFiltre()
{
    m_filtre = cardRapoarte(u"cardFiltre"_s, this);
    auto *l = new QVBoxLayout(m_filtre);
    l->setContentsMargins(14, 10, 14, 12);
    l->addWidget(kit::textSimplu(u"Filtre"_s, m_filtre, u"font-weight:bold; border:none;"_s));
    auto *randuri = new QWidget(m_filtre);
    auto *flux = new kit::FlowLayout(randuri, 10);
    l->addWidget(randuri);

    m_czu = campTextRapoarte(u"czu"_s, false);
    m_material = listaRapoarte(u"tipMaterial"_s, u"Toate"_s, materialeRaport());
    m_gestiune = listaRapoarte(u"gestiune"_s, u"Toate"_s, {});
    m_locatie = listaRapoarte(u"locatie"_s, u"Toate"_s, {});
    m_dela = campTextRapoarte(u"dela"_s, true);
    m_panaLa = campTextRapoarte(u"panaLa"_s, true);
    m_stareImp = listaRapoarte(u"stare"_s, u"Toate"_s, stariRaport());
    m_dataDe = campTextRapoarte(u"dataDe"_s, false);
    m_dataLa = campTextRapoarte(u"dataLa"_s, false);
    m_tipClient = listaRapoarte(u"tipClient"_s, u"Toți"_s, cititoriRaport());
    const auto exSauTitlu = [](const QString &t) { return _showEx(t) || _showTitlu(t); };
    const QList<std::tuple<QString, QWidget *, int, std::function<bool(const QString &)>>> controale{
        {u"Cotă CZU (prefix)"_s, m_czu, 220, exSauTitlu},
        {u"Tip material"_s, m_material, 200, exSauTitlu},
        {u"Gestiune"_s, m_gestiune, 220, _showEx},
        {u"Locație"_s, m_locatie, 220, _showEx},
        {u"Inventar de la"_s, m_dela, 130, _showEx},
        {u"până la"_s, m_panaLa, 130, _showEx},
        {u"Stare"_s, m_stareImp, 200, _showStare},
        {u"Dată de la (AAAA-LL-ZZ)"_s, m_dataDe, 160, _showData},
        {u"până la (AAAA-LL-ZZ)"_s, m_dataLa, 160, _showData},
        {u"Tip cititor"_s, m_tipClient, 200, _showTipClient},
    };
    for (const auto &[eticheta, control, latime, arata] : controale) {
        QWidget *bloc = campRapoarte(eticheta, control, latime, randuri);
        flux->addWidget(bloc);
        m_controale.append({bloc, arata});
    }
    // The bounds and days go out as typed; only a mistyped figure in a bound is stopped,
    // and a filter the report does not show stops nothing.
    const auto doarAfisat = [](QLineEdit *camp, std::function<QString(const QString &)> regula) {
        return [camp, regula](const QString &text) { return camp->parentWidget()->isHidden() ? QString() : regula(text); };
    };
    new kit::VerificareCamp(m_dela, u"Inventar de la"_s, doarAfisat(m_dela, valori_tastate::cifraGresita));
    new kit::VerificareCamp(m_panaLa, u"Inventar până la"_s, doarAfisat(m_panaLa, valori_tastate::cifraGresita));

    // Typing changes the choice without a redraw: the preview stays until the next one,
    // and the next export loads afresh.
    const QList<std::pair<QLineEdit *, QString AlegereRaport::*>> texte{
        {m_czu, &AlegereRaport::czu},       {m_dela, &AlegereRaport::dela},     {m_panaLa, &AlegereRaport::panaLa},
        {m_dataDe, &AlegereRaport::dataDe}, {m_dataLa, &AlegereRaport::dataLa}};
    for (const auto &[camp, membru] : texte)
        connect(camp, &QLineEdit::textEdited, this, [this, m = membru](const QString &t) {
            m_stare.alegere.*m = t;
            m_stare.incarcat = false;
        });
    const QList<std::pair<QComboBox *, std::optional<QString> AlegereRaport::*>> alegeri{
        {m_material, &AlegereRaport::tipMaterial},
        {m_stareImp, &AlegereRaport::stare},
        {m_tipClient, &AlegereRaport::tipClient}};
    for (const auto &[lista, membru] : alegeri)
        connect(lista, &QComboBox::currentIndexChanged, this, [this, l = lista, m = membru] {
            m_stare.alegere.*m = textAles(l);
            m_stare.incarcat = false;
            _redeseneaza();
        });
    const QList<std::pair<QComboBox *, std::optional<int> AlegereRaport::*>> numere{
        {m_gestiune, &AlegereRaport::gestiune}, {m_locatie, &AlegereRaport::locatie}};
    for (const auto &[lista, membru] : numere)
        connect(lista, &QComboBox::currentIndexChanged, this, [this, l = lista, m = membru] {
            m_stare.alegere.*m = numarAles(l);
            m_stare.incarcat = false;
            _redeseneaza();
        });
    return m_filtre;
}

QCoro::Task<> BiblioRapoarteScreen::_init()
{
    QPointer<BiblioRapoarteScreen> self(this);
    try {
        QList<QJsonObject> gestiuni = co_await m_api.biblioGestiuni();
        if (!self)
            co_return;
        m_stare.gestiuni = std::move(gestiuni);
        _umpleListe();
        QList<QJsonObject> locatii = co_await m_api.biblioLocatii();
        if (!self)
            co_return;
        m_stare.locatii = std::move(locatii);
    } catch (...) {
        // The drop-downs then offer only "Toate".
    }
    if (!self)
        co_return;
    _umpleListe();
    m_stare.initGata = true;
    _redeseneaza();
}

void BiblioRapoarteScreen::_umpleListe()
{
    const auto umple = [](QComboBox *c, const QList<std::pair<int, QString>> &valori) {
        if (c->count() == valori.size() + 1)
            return;
        const QSignalBlocker b(c);
        while (c->count() > 1)
            c->removeItem(1);
        for (const auto &[id, eticheta] : valori)
            c->addItem(eticheta, id);
    };
    QList<std::pair<int, QString>> gestiuni;
    for (const QJsonObject &g : std::as_const(m_stare.gestiuni))
        gestiuni.append({json::looseInt(g.value(u"id_gestiune")), json::text(g, u"gestiune")});
    QList<std::pair<int, QString>> locatii;
    for (const QJsonObject &l : std::as_const(m_stare.locatii))
        locatii.append({json::looseInt(l.value(u"id_locatie")), _locEt(l)});
    umple(m_gestiune, gestiuni);
    umple(m_locatie, locatii);
}

void BiblioRapoarteScreen::_alegeFel(const QString &tip)
{
    m_stare.alegere.tip = tip.isEmpty() ? kFise : tip;
    m_stare.alegere.sort.reset();
    m_stare.incarcat = false;
    m_stare.raport.randuri.clear();
    {
        const QSignalBlocker b(m_ordonare);
        m_ordonare->clear();
        m_ordonare->addItem(u"Implicită"_s);
        for (const OptiuneRaport &o : sortariRaport(m_stare.alegere.tip))
            m_ordonare->addItem(o.eticheta, o.valoare);
    }
    _redeseneaza();
}

void BiblioRapoarteScreen::_redeseneaza()
{
    const QString &tip = m_stare.alegere.tip;
    m_ordonareBloc->setVisible(!sortariRaport(tip).isEmpty());
    m_filtre->setVisible(_areFiltre(tip));
    for (const auto &[bloc, arata] : std::as_const(m_controale))
        bloc->setVisible(arata(tip));
    for (kit::VerificareCamp *v : kit::verificari(m_filtre))
        v->verifica();
    const bool fise = _eFise(tip);
    m_pdf->setText(fise ? u"Tipărește fișele (PDF)"_s : u"Export PDF"_s);
    m_excel->setVisible(!fise);
    for (QPushButton *b : {m_previzualizeaza, m_pdf, m_excel})
        b->setEnabled(!m_stare.ocupat);
    kit::inelInButon(m_previzualizeaza, m_stare.ocupat, 16, Qt::white);
    _preview();
}

void BiblioRapoarteScreen::_preview()
{
    kit::goleste(m_preview);
    if (!m_stare.incarcat)
        return;
    const Raport &r = m_stare.raport;
    if (_eFise(m_stare.alegere.tip)) {
        auto *card = cardRapoarte(u"cardFise"_s, nullptr);
        auto *l = new QHBoxLayout(card);
        l->setContentsMargins(14, 12, 14, 12);
        auto *icon = new QLabel(card);
        icon->setPixmap(kit::pixmapPictograma(u"style"_s, QColor(0xFF1565C0), 28));
        icon->setStyleSheet(u"border:none;"_s);
        l->addWidget(icon);
        auto *text = kit::textSimplu(textFise(int(r.randuri.size())), card, u"border:none;"_s);
        text->setObjectName(u"textFise"_s);
        text->setWordWrap(true);
        l->addWidget(text, 1);
        m_preview->addWidget(card);
    } else if (r.randuri.isEmpty()) {
        auto *card = cardRapoarte(u"cardGol"_s, nullptr);
        auto *l = new QVBoxLayout(card);
        l->setContentsMargins(14, 12, 14, 12);
        auto *text = kit::textSimplu(kNicioInregistrare, card, u"border:none;"_s);
        text->setObjectName(u"textGolRaport"_s);
        l->addWidget(text);
        m_preview->addWidget(card);
    } else {
        auto *linie = kit::textSimplu(linieRaport(r), nullptr, u"font-weight:bold;"_s);
        linie->setObjectName(u"liniePreview"_s);
        m_preview->addWidget(linie);
        const int n = int(std::min<qsizetype>(r.randuri.size(), kRanduriPreview));
        auto *tabel = new QTableWidget(n, int(r.coloane.size()));
        tabel->setObjectName(u"tabelPreview"_s);
        tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tabel->setTextElideMode(Qt::ElideRight);
        tabel->setWordWrap(false);
        tabel->verticalHeader()->hide();
        tabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        const QFont font = kit::fontLaMarime(tabel->font(), 12);
        const QFont bold = kit::fontLaMarime(tabel->font(), 12, kit::Greutate::bold);
        tabel->setFont(font);
        tabel->horizontalHeader()->setFont(bold);
        QStringList antet;
        for (const QJsonObject &c : r.coloane)
            antet.append(json::text(c, u"e"));
        tabel->setHorizontalHeaderLabels(antet);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < r.coloane.size(); ++c)
                tabel->setItem(i, c, new QTableWidgetItem(json::text(r.randuri.at(i), json::text(r.coloane.at(c), u"k"))));
        tabel->resizeColumnsToContents();
        for (int c = 0; c < tabel->columnCount(); ++c)
            tabel->setColumnWidth(c, std::min(tabel->columnWidth(c), 240));
        // As tall as its rows: the page scrolls them, and the table's own horizontal bar sits
        // under its last row instead of below the page's fold.
        tabel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tabel->setFixedHeight(tabel->horizontalHeader()->sizeHint().height() + tabel->verticalHeader()->length()
                              + tabel->horizontalScrollBar()->sizeHint().height() + 2 * tabel->frameWidth());
        m_preview->addWidget(tabel);
    }
    biblio_ui::arataRanduri(m_preview);
}

QCoro::Task<bool> BiblioRapoarteScreen::_incarcaIntern()
{
    // No report, preview or export from a mistyped figure in a bound.
    if (kit::opresteLaGreseala(m_filtre))
        co_return false;
    QPointer<BiblioRapoarteScreen> self(this);
    net::Query parametri = _params();
    try {
        const QJsonObject data = co_await m_api.biblioRaport(std::move(parametri));
        if (!self)
            co_return false;
        m_stare.raport = raportDin(data);
        m_stare.incarcat = true;
        _redeseneaza();
        co_return true;
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
    }
    co_return false;
}

QCoro::Task<bool> BiblioRapoarteScreen::_asiguraDate()
{
    if (m_stare.incarcat)
        co_return true;
    co_return co_await _incarcaIntern();
}

QCoro::Task<> BiblioRapoarteScreen::_incarca()
{
    if (m_stare.ocupat)
        co_return;
    QPointer<BiblioRapoarteScreen> self(this);
    m_stare.ocupat = true;
    _redeseneaza();
    co_await _incarcaIntern();
    if (!self)
        co_return;
    m_stare.ocupat = false;
    _redeseneaza();
}

QCoro::Task<> BiblioRapoarteScreen::_exportaPdf()
{
    co_await _exporta(true);
}

QCoro::Task<> BiblioRapoarteScreen::_exportaExcel()
{
    if (_eFise(m_stare.alegere.tip)) {
        biblio_ui::_snack(this, u"Fișele de catalog se exportă doar ca PDF (format A5)."_s, kPortocaliu);
        co_return;
    }
    co_await _exporta(false);
}

// Both exports: the busy flag from start to end, the loaded report or a fresh one, nothing
// for no rows, the document built on the worker.
QCoro::Task<> BiblioRapoarteScreen::_exporta(bool pdf)
{
    if (m_stare.ocupat)
        co_return;
    QPointer<BiblioRapoarteScreen> self(this);
    m_stare.ocupat = true;
    _redeseneaza();
    try {
        const bool gata = co_await _asiguraDate();
        if (!self)
            co_return;
        if (gata && m_stare.raport.randuri.isEmpty()) {
            biblio_ui::_snack(this, kNicioInregistrare, kPortocaliu);
        } else if (gata) {
            const Raport r = m_stare.raport;
            const QString tip = m_stare.alegere.tip;
            auto lucru = platform::inWorker(*m_lucrator, [r, tip, pdf]() -> QByteArray {
                if (!pdf)
                    return BiblioRaportExcelService::genereaza(r.coloane, r.randuri, r.titlu);
                if (_eFise(tip))
                    return BiblioFiseCatalogPdfService::genereaza(r.randuri);
                return BiblioRaportPdfService::genereaza(r.coloane, r.randuri, subtitluRaport(int(r.randuri.size())),
                                                         r.titlu);
            });
            const QByteArray octeti = co_await std::move(lucru);
            if (!self)
                co_return;
            if (pdf)
                _scriePdf(tip, octeti);
            else
                co_await _salveazaExcel(tip, octeti);
        }
    } catch (...) {
        if (!self)
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
    }
    if (!self)
        co_return;
    m_stare.ocupat = false;
    _redeseneaza();
}

void BiblioRapoarteScreen::_scriePdf(const QString &tip, const QByteArray &pdf)
{
    const QString folder = platform::privateTemporaryFolder();
    const QString cale = QDir(folder).filePath(numePdfRaport(tip, QDateTime::currentMSecsSinceEpoch()));
    platform::saveToFile(cale, pdf);
    m_ultimulPdf = cale;
    kit::deschideSiAnunta(this, cale,
                          {.nedeschis = u"PDF generat ("_s + platform::nativeFilePath(cale)
                                        + u"), dar nu s-a deschis automat: "_s + kit::EcranWidget::motivNedeschis(cale),
                           .fondNedeschis = QColor::fromRgba(kPortocaliu),
                           .cand = kit::AnuntFisier::Cand::Niciodata});
}

QCoro::Task<> BiblioRapoarteScreen::_salveazaExcel(QString tip, QByteArray xlsx)
{
    QPointer<BiblioRapoarteScreen> self(this);
    const QStringList filtre{u"Registru Excel (*.xlsx)"_s};
    QString cale = co_await m_dialoguri->saveAsAsync(this, u"Salvează raportul Excel"_s, numeXlsxRaport(tip, ceas::azi()),
                                                     filtre);
    if (!self || cale.isEmpty())
        co_return;
    cale = cuExtensieXlsx(cale);
    platform::saveToFile(cale, xlsx);
    // The opening's outcome is not reported.
    kit::deschideSiAnunta(this, cale, {.fond = QColor::fromRgba(kVerde), .spuneNedeschis = false});
}
