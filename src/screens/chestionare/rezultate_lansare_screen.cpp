/*
 * Shows the results of one launch: a summary band above a table with one row per pupil, plus
 * exports to PDF or Excel. The constructor builds the widgets and starts `_load`, which fetches
 * the reply into `m_info` and `m_rezultate` and hands over to `_deseneaza`, which rebuilds the
 * band, refills the table model and reveals the page. A satisfaction launch gets the Excel and AI
 * report buttons, which share the `m_ocupat` flag so that one does not start while the other
 * works; other launches get the grade summary PDF. The slow actions are coroutines that can
 * outlive the screen, so they hold a `QPointer` to it and test it after a wait before touching any
 * member.
 */
#include "screens/chestionare/rezultate_lansare_screen.h"

#include "foundation/api_errors.h"
#include "core/app_constants.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/chestionare/satisfactie_api_provider.h"
#include "core/chestionare/teste_lansare.h"
#include "core/chestionare/teste_rezultate.h"
#include "foundation/json_util.h"
#include "platform/system/desktop_opener.h"
#include "screens/chestionare/teste_lansare_ui.h"
#include "screens/chestionare/teste_pdf_preview_screen.h"
#include "services/centralizator_note_pdf_service.h"
#include "services/satisfactie_excel_service.h"
#include "services/satisfactie_pdf_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/buton_pictograma.h"
#include "widgets/butoane_tabel.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/delegat_celula.h"
#include "widgets/delegat_insigna.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_asteptare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kTealRezultate(0x00, 0x96, 0x88);
const QColor kMovRezultate(0x67, 0x3A, 0xB7);

// Turns a JSON value into cell text. Strings pass through and numbers take Qt's default format, so
// 9.5 gives "9.5" and 10.0 gives "10". An empty string, null, a boolean or a missing key all give
// the dash, which `data` also compares against to recognise a missing score.
QString textRezultat(const QJsonValue &v)
{
    if (v.isString())
        return v.toString().isEmpty() ? u"—"_s : v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    return u"—"_s;
}

// A value that is not a string, including a missing key, becomes an empty string, so callers need
// just one `isEmpty` test to know there is no link.
QString linkRezultat(const QJsonValue &v)
{
    return v.isString() ? v.toString() : QString();
}

// The "Exception: " of a server failure is dropped, as the snack bars read.
QString eroareRezultate(const std::exception_ptr &e)
{
    return u"Eroare: "_s + faraExceptie(mesajEroare(e));
}

QToolButton *butonBaraRezultate(const QString &icon, const QColor &culoare, const QString &tooltip,
                                const QString &nume, QWidget *parent)
{
    QToolButton *b = kit::butonCuPictograma(icon, culoare, 22, tooltip, nume, parent);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// The results as the table shows them: one row per pupil in the reply's order.
class ModelRezultateLansare final : public QAbstractTableModel
{
public:
    // The order matters beyond the numbering: the header texts follow it, and everything from
    // `Punctaj` on is centred by a `>=` test. `NumarColoane` is the column count and has to stay
    // last.
    enum Coloana : int { Elev, Clasa, Punctaj, Status, Pdf, NumarColoane };

    explicit ModelRezultateLansare(QObject *parent) : QAbstractTableModel(parent) {}

    // Replaces all rows in one model reset. The reset makes attached views forget their current
    // row, which is why `_deseneaza` picks one again afterwards.
    void seteaza(const QJsonArray &rezultate)
    {
        beginResetModel();
        m_rezultate = rezultate;
        endResetModel();
    }

    // Gives an empty string both for a row outside the array and for a pupil without a PDF, so the
    // button callbacks can pass any row number without checking it first.
    QString link(int rand) const
    {
        return rand >= 0 && rand < m_rezultate.size()
                   ? linkRezultat(m_rezultate.at(rand).toObject().value(u"pdf_download"_s))
                   : QString();
    }

    // A valid parent means a question about the children of a cell. A flat table has none, so both
    // counts answer 0 there.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rezultate.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : NumarColoane; }

    QVariant headerData(int sectiune, Qt::Orientation o, int rol) const override
    {
        if (o != Qt::Horizontal)
            return {};
        if (rol == Qt::DisplayRole) {
            // Built once, on the first call, and indexed by `Coloana`; a new column needs its text
            // at the same position here.
            static const QString antete[] = {u"Elev"_s, u"Clasă"_s, u"Punctaj"_s, u"Status"_s, u"PDF"_s};
            return sectiune >= 0 && sectiune < NumarColoane ? antete[sectiune] : QString();
        }
        if (rol == Qt::TextAlignmentRole)
            return int((sectiune >= Punctaj ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }

    QVariant data(const QModelIndex &index, int rol) const override
    {
        // Views may ask with an invalid index or one past the end; an empty variant tells them
        // there is nothing to show.
        if (!index.isValid() || index.row() >= m_rezultate.size())
            return {};
        const QJsonObject r = m_rezultate.at(index.row()).toObject();
        const int c = index.column();
        // Text and tooltip share one switch, but just the pupil's name answers for the tooltip,
        // since a long name can be cut short in its cell. The PDF column falls to the default and
        // has no text: its content comes from the `ButoaneTabel` set up in the constructor.
        if (rol == Qt::DisplayRole || rol == Qt::ToolTipRole) {
            switch (c) {
            case Elev:
                return textRezultat(r.value(u"elev_nume_prenume"_s));
            case Clasa:
                return rol == Qt::DisplayRole ? textRezultat(r.value(u"clasa"_s)) : QVariant();
            case Punctaj:
                return rol == Qt::DisplayRole ? textRezultat(r.value(u"punctaj_total"_s)) : QVariant();
            case Status:
                return rol == Qt::DisplayRole ? teste::stareLucrare(r.value(u"status"_s)).eticheta : QVariant();
            default:
                return {};
            }
        }
        if (rol == Qt::TextAlignmentRole)
            return int((c >= Punctaj ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        if (rol == Qt::ForegroundRole) {
            if (c == Clasa)
                return QColor(0x75, 0x75, 0x75);
            // The purple is for real scores; the dash of a missing one keeps the view's normal
            // text colour.
            if (c == Punctaj && textRezultat(r.value(u"punctaj_total"_s)) != u"—")
                return QColor(0x7B, 0x1F, 0xA2);
            if (c == Status)
                return QColor::fromRgba(teste::stareLucrare(r.value(u"status"_s)).culoare);
            return {};
        }
        // The state's own colour at 15% opacity, so the background matches the full-strength text
        // colour returned for the foreground role.
        if (rol == Qt::BackgroundRole && c == Status) {
            QColor fond = QColor::fromRgba(teste::stareLucrare(r.value(u"status"_s)).culoare);
            fond.setAlphaF(0.15f);
            return fond;
        }
        return {};
    }

private:
    // The model's own copy of the array, cheap because Qt shares the data until one side changes.
    // A change to the screen's `m_rezultate` reaches the table only through `seteaza`.
    QJsonArray m_rezultate;
};

namespace {

// The pupil's column three shares of the width left by the narrow ones, the class's two.
constexpr int kLatimePunctaj = 80;
// These widths are used twice, set on the columns in the constructor and subtracted in
// `imparteLatimea`, so both places must go on using the same constants.
constexpr int kLatimeStatus = 130;
constexpr int kLatimePdf = 56;

// Splits what the three fixed columns (80 + 130 + 56 = 266) leave over. A viewport 767 wide leaves
// 501: the pupil gets 501 * 3 / 5 = 300 and the class the remaining 201. Giving the class the
// difference, not its own division, keeps the rounding pixel, so the columns fill the width
// exactly. Below 266 the remainder is held at 0 instead of going negative.
void imparteLatimea(QTableView *tabel)
{
    const int rest = std::max(0, tabel->viewport()->width() - kLatimePunctaj - kLatimeStatus - kLatimePdf);
    const int elev = rest * 3 / 5;
    tabel->setColumnWidth(ModelRezultateLansare::Elev, elev);
    tabel->setColumnWidth(ModelRezultateLansare::Clasa, rest - elev);
}

} // namespace

RezultateLansareScreen::RezultateLansareScreen(Trimitere trimitere, QWidget *parent)
    : QWidget(parent), m_trimitere(std::move(trimitere))
{
    setObjectName(u"rezultateLansareScreen"_s);
    // The mode is read once, from `m_trimitere` because the parameter has already been moved from.
    // It decides both the bar's colours and which export buttons exist. `m_excel` and `m_raport`
    // are created only in satisfaction mode, hence the null test in `_seteazaOcupat`.
    const bool satisfactie = teste::modSatisfactie(m_trimitere);
    kit::BaraEcran bara = satisfactie ? kit::baraEcran(teste::titluAfisat(m_trimitere), this, QColor(0xE0, 0xF2, 0xF1))
                                      : kit::baraEcran(teste::titluAfisat(m_trimitere), this);
    if (satisfactie) {
        // A light bar: dark title and buttons.
        bara.titlu->setStyleSheet(u"color:#004D40;"_s);
        bara.inapoi->setIcon(kit::pictograma(u"arrow_back"_s, QColor(0x00, 0x4D, 0x40), 22));
        m_excel = butonBaraRezultate(u"table_chart"_s, kTealRezultate, u"Export Excel centralizator"_s,
                                     u"exportExcel"_s, bara.bara);
        connect(m_excel, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_exportExcelSatisfactie()); });
        bara.layout->addWidget(m_excel);
        m_raport = butonBaraRezultate(u"psychology"_s, kMovRezultate, u"Raport psihopedagogic AI"_s, u"raportAi"_s,
                                      bara.bara);
        connect(m_raport, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaRaportPsihopedagogic()); });
        bara.layout->addWidget(m_raport);
    } else {
        QToolButton *note = butonBaraRezultate(u"picture_as_pdf"_s, Qt::white, u"Centralizator note PDF"_s,
                                               u"centralizatorNote"_s, bara.bara);
        connect(note, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaCentralizatorPdf()); });
        bara.layout->addWidget(note);
    }
    auto *root = kit::coloanaCuBara(this, bara.bara);
    // The order of `addWidget` fixes the page numbers used elsewhere: 0 is the loading page shown
    // by `_load`, 1 is the body shown by `_deseneaza`.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(kit::paginaIncarcare(m_stack));
    auto *corp = new QWidget(m_stack);
    auto *cl = new QVBoxLayout(corp);
    cl->setContentsMargins(0, 0, 0, 12);
    cl->setSpacing(0);
    // Holds the summary band alone, and is emptied and refilled by each `_deseneaza`. The table
    // sits outside it, in `cl`, so it survives a redraw.
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(0, 0, 0, 0);
    cl->addLayout(m_corp);
    // One row per pupil: name, class, score, the work's state, its PDF; Enter opens the PDF.
    m_model = new ModelRezultateLansare(this);
    m_tabel = new QTableView(corp);
    m_tabel->setObjectName(u"tabelRezultate"_s);
    m_tabel->setAccessibleName(u"Rezultate"_s);
    m_tabel->setModel(m_model);
    m_tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabel->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabel->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabel->setShowGrid(false);
    m_tabel->setWordWrap(true);
    m_tabel->setTextElideMode(Qt::ElideRight);
    // No horizontal bar is needed, as `imparteLatimea` makes the columns add up to the viewport's
    // width.
    m_tabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabel->setAlternatingRowColors(true);
    QPalette paleta = m_tabel->palette();
    paleta.setColor(QPalette::Base, Qt::white);
    paleta.setColor(QPalette::AlternateBase, QColor(0xFA, 0xFA, 0xFA));
    m_tabel->setPalette(paleta);
    auto *celule = new kit::DelegatCelula(m_tabel, 9);
    celule->setLinieJos(QColor(0xEE, 0xEE, 0xEE));
    m_tabel->setItemDelegate(celule);
    m_tabel->setItemDelegateForColumn(ModelRezultateLansare::Status, new kit::DelegatInsigna(m_tabel, 9));
    m_tabel->verticalHeader()->hide();
    // Room for a name on two lines.
    m_tabel->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Two text lines plus 14 pixels of room: with a line spacing of 16 a row is 46 high. The
    // height comes from the table's font, so it follows a larger one.
    m_tabel->verticalHeader()->setDefaultSectionSize(m_tabel->fontMetrics().lineSpacing() * 2 + 14);
    QHeaderView *antet = m_tabel->horizontalHeader();
    // Fixed sections cannot be dragged by the user; widths come from the calls below and from
    // `imparteLatimea`.
    antet->setSectionResizeMode(QHeaderView::Fixed);
    antet->setStyleSheet(kit::foaieAntet(u"color:#424242;padding:8px 9px;border:none;"_s, QColor(0xEE, 0xEE, 0xEE)));
    antet->setHighlightSections(false);
    m_tabel->setColumnWidth(ModelRezultateLansare::Punctaj, kLatimePunctaj);
    m_tabel->setColumnWidth(ModelRezultateLansare::Status, kLatimeStatus);
    m_tabel->setColumnWidth(ModelRezultateLansare::Pdf, kLatimePdf);
    // The filter watches the viewport and not the table, because the viewport also changes width
    // when the vertical scroll bar appears or goes.
    m_tabel->viewport()->installEventFilter(this);
    // The callback is asked what to offer for a given row and reads the link from the model, so it
    // follows the data after a reload. A pupil without a link gets the grey "Fără PDF" entry in
    // place of the red button.
    auto *pdf = new kit::ButoaneTabel(
        m_tabel, ModelRezultateLansare::Pdf,
        [this](int rand) -> QList<kit::ActiuneRand> {
            if (m_model->link(rand).isEmpty())
                return {{u"faraPdf"_s, u"remove"_s, u"Fără PDF"_s, QColor(0xBD, 0xBD, 0xBD), true}};
            return {{u"pdfLucrare"_s, u"picture_as_pdf"_s, u"PDF lucrare"_s, QColor(0xE5, 0x39, 0x35)}};
        },
        false);
    // The link is looked up again at the press instead of being kept from the drawing, and a row
    // without one does nothing.
    connect(pdf, &kit::ButoaneTabel::apasat, this, [this](int rand, const QString &) {
        const QString link = m_model->link(rand);
        if (!link.isEmpty())
            teste_lansare_ui::deschideLinkPdf(this, link);
    });
    cl->addWidget(m_tabel, 1);
    m_stack->addWidget(corp);
    root->addWidget(m_stack, 1);
    // Has to come last: a QCoro task starts running at once, up to its first real wait, and
    // `_load` already uses the stack, while `_deseneaza` needs the table, the model and `m_corp`.
    kit::ruleazaFundal(_load());
}

QCoro::Task<> RezultateLansareScreen::_load()
{
    // The screen can be closed while the request is under way. The coroutine then still resumes,
    // and this pointer, null by that time, is how it learns that `this` is gone.
    QPointer<RezultateLansareScreen> self(this);
    m_loading = true;
    m_stack->setCurrentIndex(0);
    const int id = m_trimitere.id;
    try {
        const QJsonObject data = co_await chestionareApiProvider()->getRezultateTrimmitere(id);
        if (!self)
            co_return;
        const QJsonValue info = data.value(u"info"_s);
        // An `info` that is missing or not an object is stored as no value, and `_deseneaza` then
        // leaves out the link to the launch's PDF. A missing `rezultate` likewise becomes an empty
        // array.
        m_info = info.isObject() ? std::optional<QJsonObject>(info.toObject()) : std::nullopt;
        m_rezultate = data.value(u"rezultate"_s).toArray();
    } catch (...) {
        // On failure the members keep what they held before, so the drawing below shows the
        // earlier results, or an empty table on a first load, together with the message.
        const QString text = mesajEroare(std::current_exception());
        if (!self)
            co_return;
        kit::snack(this, text, kit::kRosu);
    }
    // Success and failure both arrive here, so the loading page is always replaced as long as the
    // screen exists.
    m_loading = false;
    _deseneaza();
}

// Redraws from the members alone, without asking the server, so it can run again after any change
// to them.
void RezultateLansareScreen::_deseneaza()
{
    // Without this the new band would be added under the old one.
    kit::goleste(m_corp);
    QWidget *gazda = m_corp->parentWidget();
    const bool activa = m_trimitere.este_activa;
    auto *banda = new QFrame(gazda);
    banda->setObjectName(u"bandaSumar"_s);
    kit::suprafata(banda, activa ? kit::Suprafata::succes : kit::Suprafata::pagina);
    auto *bl = new QVBoxLayout(banda);
    bl->setContentsMargins(16, 12, 16, 12);
    auto *r1 = new QHBoxLayout;
    auto *icon = new QLabel(banda);
    icon->setPixmap(kit::pictograma(activa ? u"play_circle"_s : u"stop_circle"_s,
                                    activa ? kit::kVerde : QColor(0x9E, 0x9E, 0x9E), 20)
                        .pixmap(20, 20));
    r1->addWidget(icon);
    r1->addWidget(kit::textSimplu(activa ? u"ACTIVĂ"_s : u"EXPIRATĂ"_s, banda,
                                       activa ? u"color:#388E3C;font-weight:bold;"_s
                                              : u"color:#757575;font-weight:bold;"_s,
                                       u"stareLansare"_s),
                  1);
    QLabel *numar = kit::textSimplu(QString::number(m_rezultate.size()) + u" elevi"_s, banda, {}, u"numarElevi"_s);
    numar->setWordWrap(false);
    r1->addWidget(numar);
    bl->addLayout(r1);
    bl->addWidget(kit::textSimplu(QString::number(teste::lucrariTrimise(m_rezultate)) + u" lucrări trimise din "_s
                                           + QString::number(m_rezultate.size()),
                                       banda, {}, u"lucrariTrimise"_s));
    // The link is optional twice over: `m_info` may hold nothing, and its field may be absent or
    // empty. In each case no button is made.
    const QString martor = m_info ? linkRezultat(m_info->value(u"pdf_martor_trimitere"_s)) : QString();
    if (!martor.isEmpty()) {
        auto *link = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, QColor(0xD3, 0x2F, 0x2F), 18),
                                     u"PDF martor lansare"_s, banda);
        link->setObjectName(u"pdfMartorLansare"_s);
        link->setCursor(Qt::PointingHandCursor);
        kit::varianta(link, kit::Varianta::pericolText);
        link->setStyleSheet(u"QPushButton{text-decoration:underline;text-align:left;}"_s);
        // The address is captured by copy, so the button does not depend on `m_info` staying as it
        // is.
        connect(link, &QPushButton::clicked, this, [this, martor] { teste_lansare_ui::deschideLinkPdf(this, martor); });
        bl->addWidget(link, 0, Qt::AlignLeft);
    }
    m_corp->addWidget(banda);

    m_model->seteaza(m_rezultate);
    // The first row becomes current so that the keyboard has a starting point. An empty table is
    // skipped, since it has no such index.
    if (m_model->rowCount() > 0 && !m_tabel->currentIndex().isValid())
        m_tabel->setCurrentIndex(m_model->index(0, ModelRezultateLansare::Elev));
    m_stack->setCurrentIndex(1);
}

// Shares out the widths anew at each resize of the table's viewport, the first layout included.
// The event is passed on to the base class, so the viewport still handles it itself.
bool RezultateLansareScreen::eventFilter(QObject *obiect, QEvent *event)
{
    if (m_tabel && obiect == m_tabel->viewport() && event->type() == QEvent::Resize)
        imparteLatimea(m_tabel);
    return QWidget::eventFilter(obiect, event);
}

// Returned as the Qt base type because `ModelRezultateLansare` is defined in this source alone.
QAbstractItemModel *RezultateLansareScreen::model() const
{
    return m_model;
}

// Sets the flag that both satisfaction actions test at their start, and greys their buttons to
// match. Each path that sets it must clear it again while the screen lives, or both actions stay
// blocked.
void RezultateLansareScreen::_seteazaOcupat(bool ocupat)
{
    m_ocupat = ocupat;
    for (QToolButton *b : {m_excel, m_raport})
        if (b)
            b->setEnabled(!ocupat);
}

// Builds the PDF from the results already loaded, without a new request, and opens it in the
// preview.
QCoro::Task<> RezultateLansareScreen::_genereazaCentralizatorPdf()
{
    try {
        const QString cale =
            CentralizatorNotePdfService::genereaza(teste::titluAfisat(m_trimitere), m_trimitere.id, m_rezultate);
        const QString titlu = u"Centralizator - "_s + teste::titluAfisat(m_trimitere);
        kit::deschide([cale, titlu](QWidget *parent) { return new teste::PdfPreviewScreen(cale, titlu, parent); });
    } catch (...) {
        kit::snack(this, u"Eroare la generare PDF: "_s + faraExceptie(mesajEroare(std::current_exception())),
                   kit::kRosu);
    }
    // Nothing is awaited here; this statement is what makes the body a coroutine, so that it
    // returns a task like the other actions. The work is finished before the caller gets the task
    // back.
    co_return;
}

// Asks for confirmation, fetches the report, writes it as a PDF and opens the preview, followed by
// the dialog about the saved file.
QCoro::Task<> RezultateLansareScreen::_genereazaRaportPsihopedagogic()
{
    if (m_ocupat)
        co_return;
    QPointer<RezultateLansareScreen> self(this);
    const bool da = co_await kit::confirma(
        this, u"confirmaRaport"_s, u"Raport psihopedagogic AI"_s,
        u"Se va genera un raport profesionist (PDF color cu grafice, analiză psihopedagogică, citate reprezentative și "
        u"recomandări acționale)."_s,
        u"Generează"_s, u"Anulează"_s, kMovRezultate, true, 0, u"psychology"_s, u"auto_awesome"_s);
    // `m_ocupat` is tested a second time because it is set only after the confirmation; the other
    // export may have begun while the question was open.
    if (!self || !da || m_ocupat)
        co_return;
    _seteazaOcupat(true);
    // A guarded pointer, as the waiting dialog may be destroyed before the report arrives.
    QPointer<QDialog> asteptare = kit::dialogAsteptare(this);
    asteptare->setObjectName(u"asteptareRaport"_s);
    asteptare->setWindowTitle(u"Raport psihopedagogic AI"_s);
    asteptare->layout()->addWidget(kit::textSimplu(u"Analizez răspunsurile cu AI..."_s, asteptare));
    asteptare->layout()->addWidget(
        kit::textSimplu(u"Poate dura până la un minut"_s, asteptare, u"color:#757575;font-size:12px;"_s));
    asteptare->open();
    // Everything the work needs from the screen is copied into locals before the first wait, so
    // the report can be finished after the screen is gone.
    const int id = m_trimitere.id;
    const QString clase = teste::textClase(m_rezultate);
    const QString versiune = AppConstants::version + u" ("_s + QString::number(AppConstants::buildNumber) + u")"_s;
    // The shared pointer held here keeps the service alive for the whole request.
    const std::shared_ptr<SatisfactieApiService> api = satisfactieApiProvider();
    // The author's name comes from the session; with no session, or a name of spaces alone, the
    // generic "Profesor" is printed.
    QString profesor = api->session() ? api->session()->numePrenume : QString();
    if (profesor.trimmed().isEmpty())
        profesor = u"Profesor"_s;
    const QString titluPreview = u"Raport psihopedagogic — "_s + m_trimitere.chestionar_titlu;
    QString cale;
    // The failure is kept as text and not shown in the catch block, so that closing the waiting
    // dialog and testing the screen happen first on both paths.
    std::optional<QString> eroare;
    try {
        const QJsonObject raport = co_await api->genereazaRaport(id);
        // Saved even when the screen has gone meanwhile; only the showing stops.
        cale = co_await SatisfactiePdfService::genereaza(versiune, clase, raport, profesor);
    } catch (...) {
        eroare = eroareRezultate(std::current_exception());
    }
    if (asteptare)
        asteptare->deleteLater();
    if (!self)
        co_return;
    if (eroare) {
        kit::snack(this, *eroare, kit::kRosu, 6000);
        _seteazaOcupat(false);
        co_return;
    }
    // The callback outlives this coroutine, so it carries its own guarded pointer and its own copy
    // of the path, and does nothing once the screen is gone.
    QPointer<RezultateLansareScreen> ecran(this);
    kit::deschide([cale, titluPreview](QWidget *parent) { return new teste::PdfPreviewScreen(cale, titluPreview, parent); },
                       this, [ecran, cale] {
                           if (ecran)
                               kit::ruleazaFundal(ecran->_afiseazaInfoFisierSalvat(u"psychology"_s, kMovRezultate, cale,
                                                                                   u"Raport PDF salvat"_s));
                       });
    _seteazaOcupat(false);
}

// Fetches the data, writes the workbook and shows where it was saved. There is no test of the
// screen between the two waits, so the file is written even if the screen closes meanwhile.
QCoro::Task<> RezultateLansareScreen::_exportExcelSatisfactie()
{
    if (m_ocupat)
        co_return;
    QPointer<RezultateLansareScreen> self(this);
    _seteazaOcupat(true);
    const int id = m_trimitere.id;
    const QString baza = u"satisfactie_"_s + m_trimitere.chestionar_titlu;
    QString cale;
    std::optional<QString> eroare;
    try {
        const QJsonObject date = co_await satisfactieApiProvider()->getDateCentralizator(id);
        cale = co_await SatisfactieExcelService::genereaza(date, baza);
    } catch (...) {
        eroare = eroareRezultate(std::current_exception());
    }
    // Must precede `_seteazaOcupat`, which writes to the screen's members.
    if (!self)
        co_return;
    // Released before the dialog below is awaited, so an open dialog does not keep the exports
    // blocked.
    _seteazaOcupat(false);
    if (eroare) {
        kit::snack(this, *eroare, kit::kRosu);
        co_return;
    }
    co_await _afiseazaInfoFisierSalvat(u"table_chart"_s, kTealRezultate, cale, u"Excel salvat"_s);
}

// Shows a saved file's name, size and path, and lets the user open or delete it. The parameters
// are taken by value on purpose: references to the caller's temporaries would dangle after the
// first wait.
QCoro::Task<> RezultateLansareScreen::_afiseazaInfoFisierSalvat(QString icon, QColor culoare, QString cale,
                                                                QString titlu)
{
    QPointer<RezultateLansareScreen> self(this);
    const QFileInfo info(cale);
    // A file that cannot be found is shown with size 0 instead of stopping the dialog.
    const QString marime = teste::textMarime(info.exists() ? info.size() : 0);
    const QString nume = teste::numeDinCale(cale);
    auto *d = new QDialog(this);
    d->setObjectName(u"fisierSalvat"_s);
    d->setWindowTitle(titlu);
    d->setMinimumWidth(440);
    auto *l = new QVBoxLayout(d);
    auto *sus = new QHBoxLayout;
    auto *ic = new QLabel(d);
    ic->setPixmap(kit::pictograma(icon, culoare, 24).pixmap(24, 24));
    sus->addWidget(ic);
    sus->addWidget(kit::textSimplu(titlu, d, u"font-weight:bold;font-size:15px;"_s, u"titlu"_s), 1);
    l->addLayout(sus);
    auto *cutie = new QFrame(d);
    cutie->setObjectName(u"cutieFisier"_s);
    kit::suprafata(cutie, kit::Suprafata::info);
    auto *cl = new QHBoxLayout(cutie);
    auto *bifa = new QLabel(cutie);
    bifa->setPixmap(kit::pictograma(u"check_circle"_s, kTealRezultate, 22).pixmap(22, 22));
    cl->addWidget(bifa);
    auto *ct = new QVBoxLayout;
    ct->addWidget(kit::textSimplu(nume, cutie, u"font-weight:600;"_s, u"numeFisier"_s));
    ct->addWidget(kit::textSimplu(marime, cutie, u"color:#757575;"_s, u"marime"_s));
    cl->addLayout(ct, 1);
    l->addWidget(cutie);
    QLabel *unde = kit::textSimplu(u"Fișierul este salvat în folderul \"Documents / Rapoarte\" al aplicației:\n"_s
                                            + cale,
                                        d, u"color:#616161;"_s, u"cale"_s);
    unde->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(kit::cuPictograma(u"folder"_s, QColor(0x61, 0x61, 0x61), 18, unde));
    QDialogButtonBox *b = kit::subsolDialog(d, l);
    QPushButton *sterge = kit::butonSubsol(b, u"Șterge"_s, QDialogButtonBox::DestructiveRole, u"sterge"_s);
    sterge->setIcon(kit::pictograma(u"delete"_s, kit::kRosu, 18));
    kit::varianta(sterge, kit::Varianta::pericolContur);
    QPushButton *inchide = kit::butonSubsol(b, u"Închide"_s, QDialogButtonBox::RejectRole, u"inchide"_s);
    QPushButton *deschide = kit::butonSubsol(b, u"Deschide"_s, QDialogButtonBox::AcceptRole, u"deschide"_s);
    deschide->setIcon(kit::pictograma(u"open_in_new"_s, Qt::white, 18));
    // The codes run 10, 11, 12 to stay clear of `QDialog::Rejected` (0) and `Accepted` (1).
    // Dismissing the dialog with Escape gives 0, which matches neither `Deschide` nor `Sterge` and
    // so changes nothing.
    enum AlegereFisier { Inchide = 10, Deschide, Sterge };
    connect(inchide, &QPushButton::clicked, d, [d] { d->done(Inchide); });
    connect(deschide, &QPushButton::clicked, d, [d] { d->done(Deschide); });
    connect(sterge, &QPushButton::clicked, d, [d] { d->done(Sterge); });
    const int raspuns = co_await kit::raspunsDialogEliberat(d);
    // The dialog is a child of the screen, so the wait can also end because the screen went away.
    if (!self)
        co_return;
    if (raspuns == Deschide) {
        if (!platform::openWithDefaultHandler(QUrl::fromLocalFile(cale)))
            kit::snack(this, u"Nu s-a putut deschide: "_s + cale, kit::kRosu);
        co_return;
    }
    // Closing by button or by Escape ends here; only an explicit delete goes on to the second
    // question.
    if (raspuns != Sterge)
        co_return;
    const bool da = co_await kit::confirma(this, u"confirmaStergereFisier"_s, u"Ștergere fișier"_s,
                                           u"Sigur ștergi „"_s + nume + u"\"?\n\nAceastă acțiune este ireversibilă."_s,
                                           u"Șterge"_s, u"Anulează"_s, kit::kRosu);
    if (!self || !da)
        co_return;
    QFile fisier(cale);
    // A file that has already disappeared skips `remove` and counts as deleted. The error is
    // reported only when the file exists and cannot be removed.
    if (fisier.exists() && !fisier.remove()) {
        kit::snack(this, u"Eroare ștergere: "_s + fisier.errorString(), kit::kRosu);
        co_return;
    }
    kit::snack(this, u"Fișier șters"_s, kit::kVerde, 4000);
}
