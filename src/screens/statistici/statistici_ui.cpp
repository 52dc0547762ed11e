/*
 * Provides the widgets and the import and delete sequences that the statistics screens share. A
 * screen derived from EcranImport adds its own controls between the base constructor and _incheie,
 * then shows its state through _arata. importaRegistru takes a workbook from the chooser through
 * reading and confirmation to the server, and importaSiReincarca adds the reload; stergeImport
 * confirms, deletes and reloads. These coroutines know the screen through callbacks and hold it in
 * a QPointer, which they check after their awaits. Chapter tables are drawn by TabelCapitolView,
 * which sets its height to fit its rows.
 */
#include "screens/statistici/statistici_ui.h"

#include "foundation/json_util.h"
#include "foundation/api_errors.h"
#include "core/app_theme.h"
#include "core/sesiune/an_scolar_provider.h"
#include "platform/system/background_task.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/bara_ecran.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace statistici_ui {

namespace {

// An ages cell: its total over its girls, in pink and smaller.
class DelegatVarste final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The model's RolTotalFete holds a point with the total as x and the girls as y. Cells without
    // it are painted the usual way.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant pereche = index.data(statistici::ModelTabelCapitol::RolTotalFete);
        if (!pereche.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The base class does not paint these cells, so the model's background has to be filled
        // here, before the text.
        const QVariant fond = index.data(Qt::BackgroundRole);
        if (fond.isValid())
            painter->fillRect(option.rect, fond.value<QColor>());
        const QPoint tf = pereche.toPoint();
        QFont sus = index.data(Qt::FontRole).value<QFont>();
        sus.setPointSize(12);
        QFont jos = sus;
        jos.setPointSize(9);
        jos.setBold(false);
        const QRect r = option.rect;
        // The painter is shared with the other cells, so its font and pen are put back at the end.
        painter->save();
        painter->setFont(sus);
        painter->setPen(option.palette.color(QPalette::Text));
        // The two halves meet just below the middle: in a row 40 high starting at 0, the total
        // sits at the bottom of 2 to 24 and the girls at the top of 22 to 40.
        painter->drawText(QRect(r.left(), r.top() + 2, r.width(), r.height() / 2 + 2), Qt::AlignHCenter | Qt::AlignBottom,
                          QString::number(tf.x()));
        painter->setFont(jos);
        painter->setPen(statistici::kRozFete);
        painter->drawText(QRect(r.left(), r.top() + r.height() / 2 + 2, r.width(), r.height() / 2 - 2),
                          Qt::AlignHCenter | Qt::AlignTop, QString::number(tf.y()));
        painter->restore();
    }
};

} // namespace

TabelCapitolView::TabelCapitolView(statistici::ContinutTabel continut, QWidget *parent) : QTableView(parent)
{
    setObjectName(u"tabelCapitol"_s);
    // The measures are read before continut is moved into the model, after which it can no longer
    // be relied on.
    const int inaltimeAntet = continut.inaltimeAntet;
    const int inaltimeRand = continut.inaltimeRand;
    const int spatiere = continut.spatiere;
    auto *model = new statistici::ModelTabelCapitol(std::move(continut), this);
    setModel(model);
    setItemDelegate(new DelegatVarste(this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // The height is fixed to fit all the rows, so scrolling down is left to the page around the
    // table.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    // The headings' colour and size are the model's (a girls' column pink, the smaller ones in
    // their points): a colour or size here would cover them.
    setStyleSheet(u"QTableView{gridline-color:#E0E0E0;border:1px solid #E0E0E0;background:white;}"
                  u"QHeaderView::section{background:#F5F5F5;border:none;"
                  u"border-right:1px solid #E0E0E0;border-bottom:1px solid #E0E0E0;padding:2px 6px;}"_s);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(inaltimeRand);
    // Measured after the model and the style sheet are set, since both affect the hint. With a
    // wanted height of 32 and a hint of 30, the heading gets 36.
    horizontalHeader()->setFixedHeight(std::max(inaltimeAntet, horizontalHeader()->sizeHint().height() + 6));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    resizeColumnsToContents();
    // Each column takes the wider of its content and its heading, plus the spacing: 50 and 64 with
    // a spacing of 12 give 76.
    for (int c = 0; c < model->columnCount(); ++c)
        setColumnWidth(c, std::max(columnWidth(c), horizontalHeader()->sectionSizeHint(c)) + spatiere);
    // As wide as its columns, narrower with a scroll bar: a few columns do not stretch the last
    // one across the card.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Adds up the heading, the frame and the rows: 36 + 2 + 10 rows of 28 make 318. When the columns
// are wider than the viewport, the height of the horizontal bar is added, or it would cover the
// last row.
int TabelCapitolView::_inaltime() const
{
    int h = horizontalHeader()->height() + 2 * frameWidth();
    for (int r = 0; r < model()->rowCount(); ++r)
        h += rowHeight(r);
    int latime = 0;
    for (int c = 0; c < model()->columnCount(); ++c)
        latime += columnWidth(c);
    if (latime > viewport()->width() && width() > 0)
        h += horizontalScrollBar()->sizeHint().height();
    return h;
}

// Asks for the full width of the columns, which together with the Maximum policy is also the
// widest the table gets.
QSize TabelCapitolView::sizeHint() const
{
    int latime = 2 * frameWidth();
    for (int c = 0; c < model()->columnCount(); ++c)
        latime += columnWidth(c);
    return {latime, _inaltime()};
}

QSize TabelCapitolView::minimumSizeHint() const
{
    // The width may shrink to 100, where the horizontal bar takes over, but the height may not, as
    // there is no vertical bar.
    return {100, _inaltime()};
}

void TabelCapitolView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // A new width can bring or remove the horizontal bar and so change the height needed.
    // setFixedHeight causes another resize, and this comparison ends the chain once the height
    // fits.
    if (height() != _inaltime()) {
        setFixedHeight(_inaltime());
        updateGeometry();
    }
}

// A filled textGol replaces the whole table with that text. Otherwise the result is a box with the
// optional note above the table.
QWidget *tabelCapitol(statistici::ContinutTabel continut, QWidget *parent)
{
    if (!continut.textGol.isEmpty()) {
        auto *gol = new QLabel(continut.textGol, parent);
        gol->setObjectName(u"tabelGol"_s);
        gol->setTextFormat(Qt::PlainText);
        kit::ton(gol, kit::Ton::secundar);
        gol->setStyleSheet(u"font-size:12pt;padding:6px;"_s);
        return gol;
    }
    auto *cutie = new QWidget(parent);
    auto *layout = new QVBoxLayout(cutie);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!continut.nota.isEmpty()) {
        auto *nota = new QLabel(continut.nota, cutie);
        nota->setObjectName(u"notaTabel"_s);
        kit::ton(nota, kit::Ton::normal);
        nota->setStyleSheet(u"font-size:11pt;"_s);
        layout->addWidget(nota);
    }
    // This comes last because the move empties continut; the note has been read from it by then.
    auto *tabel = new TabelCapitolView(std::move(continut), cutie);
    // A first height from the current width; resizeEvent corrects it once the layout has given the
    // table its real one.
    tabel->setFixedHeight(tabel->sizeHint().height());
    layout->addWidget(tabel);
    return cutie;
}

DialogStatistici::DialogStatistici(const QString &titlu, const QString &text, const QString &textDa, bool rosu,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"dialogStatistici"_s);
    setWindowTitle(titlu);
    // The dialog deletes itself when it closes, whichever button is used, so callers take the
    // answer from kit::raspunsDialog and must not use the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 18, 22, 14);
    auto *t = new QLabel(titlu, this);
    t->setObjectName(u"titluDialog"_s);
    t->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    layout->addWidget(t);
    auto *corp = new QLabel(text, this);
    corp->setObjectName(u"textDialog"_s);
    corp->setTextFormat(Qt::PlainText);
    corp->setWordWrap(true);
    corp->setMinimumWidth(420);
    corp->setStyleSheet(u"font-size:11pt;"_s);
    layout->addWidget(corp);
    QDialogButtonBox *butoane = kit::subsolDialog(this, layout);
    QPushButton *nu = kit::butonSubsol(butoane, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    connect(nu, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *da = kit::butonSubsol(butoane, textDa, QDialogButtonBox::AcceptRole, u"confirma"_s);
    // Marks a confirmation that destroys data; stergeImport asks for it, importaRegistru does not.
    if (rosu) {
        kit::butonInCuloare(da, kRosuSterge);
        kit::marcheazaDistructiv(da);
    }
    connect(da, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns the box together with its layout so that the caller can fill it. The attribute makes a
// plain QWidget draw its styled background.
CasetaTenta casetaTenta(const QString &nume, kit::Suprafata fel, const QMargins &margini, QWidget *parent)
{
    auto *caseta = new QWidget(parent);
    caseta->setObjectName(nume);
    caseta->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(caseta, fel);
    auto *layout = new QVBoxLayout(caseta);
    layout->setContentsMargins(margini);
    return {caseta, layout};
}

CasetaAn casetaAn(const QString &nota, QWidget *parent)
{
    const auto [caseta, layout] = casetaTenta(u"casetaAn"_s, kit::Suprafata::info, QMargins(12, 10, 12, 10), parent);
    auto *an = new QLabel(caseta);
    an->setObjectName(u"anScolar"_s);
    // Rich text because puneAn writes the year between bold tags; the note below is plain, so its
    // characters appear as they are.
    an->setTextFormat(Qt::RichText);
    layout->addWidget(an);
    auto *text = new QLabel(nota, caseta);
    text->setObjectName(u"notaImport"_s);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    kit::ton(text, kit::Ton::secundar);
    text->setStyleSheet(u"font-size:10pt;"_s);
    layout->addWidget(text);
    return {caseta, an};
}

void puneAn(QLabel *an, const QString &eticheta)
{
    // The label is escaped before it goes between the tags, so a name such as A<B is shown as
    // written instead of being read as markup.
    an->setText(u"Anul școlar: <b>"_s + eticheta.toHtmlEscaped() + u"</b>"_s);
}

RandProgres::RandProgres(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"randProgres"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(new kit::InelProgres(16, AppTheme::primary, this));
    m_text = new QLabel(this);
    m_text->setObjectName(u"mesajProgres"_s);
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text, 1);
    hide();
}

void RandProgres::puneMesaj(const QString &mesaj)
{
    m_text->setText(mesaj);
    // An empty message hides the row, so callers end the progress by passing an empty string.
    setVisible(!mesaj.isEmpty());
}

QString RandProgres::mesaj() const
{
    // isHidden tells whether the row itself was hidden, so the message is also returned while the
    // window around it is not on screen.
    return isVisible() || !isHidden() ? m_text->text() : QString();
}

QPushButton *butonPlin(const QString &text, const QString &pictograma, QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(pictograma, Qt::white, 20), text, parent);
    b->setMinimumHeight(44);
    kit::varianta(b, kit::Varianta::plin);
    return b;
}

QPushButton *butonContur(const QString &text, const QString &pictograma, const QColor &culoarePictograma,
                         QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(pictograma, culoarePictograma, 18), text, parent);
    b->setMinimumHeight(36);
    kit::ton(b, kit::Ton::secundar);
    return b;
}

// Builds the bar and the year box. The derived constructor then adds its controls to m_coloana and
// calls _incheie, which also puts m_corp into the screen's layout.
EcranImport::EcranImport(const QString &nume, const QString &titlu, const QString &nota, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(nume);
    m_dialogeSistem = std::make_unique<platform::SystemFileDialogs>();
    m_dialogs = m_dialogeSistem.get();

    kit::coloanaCuBara(this, new VeridanAppBar(titlu, this));
    m_corp = new QWidget(this);
    m_corp->setMaximumWidth(760);
    m_coloana = new QVBoxLayout(m_corp);
    m_coloana->setContentsMargins(18, 16, 18, 16);
    m_coloana->setSpacing(12);
    const CasetaAn caseta = casetaAn(nota, m_corp);
    m_an = caseta.an;
    m_coloana->addWidget(caseta.caseta);
}

EcranImport::~EcranImport() = default;

// Must be called at the end of the derived constructor: _arata is virtual and uses that class's
// widgets, which have to exist by then. The base constructor could not make this call, since it
// would not reach the derived version.
void EcranImport::_incheie(const QString &numeSterge, std::function<void()> sterge)
{
    m_progres = new RandProgres(m_corp);
    m_coloana->addWidget(m_progres);
    m_importa = butonPlin(QString(), u"upload"_s, m_corp);
    m_importa->setObjectName(u"importa"_s);
    connect(m_importa, &QPushButton::clicked, this, [this] { _import(); });
    m_coloana->addWidget(m_importa);
    m_sterge = butonContur(QString(), u"delete"_s, kRosuSterge, m_corp);
    m_sterge->setObjectName(numeSterge);
    // It deletes a whole year's import: the outline and text in the danger colour, as its icon.
    kit::varianta(m_sterge, kit::Varianta::pericolContur);
    connect(m_sterge, &QPushButton::clicked, this, std::move(sterge));
    m_coloana->addWidget(m_sterge);
    m_coloana->addStretch();
    // The cast relies on kit::coloanaCuBara having given the screen a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_corp, 1, Qt::AlignHCenter);

    anScolarProvider().watch(this, [this](const AnScolarState &) { _arata(); });
    _arata();
    // The status is asked for from the event loop, after construction has finished.
    QTimer::singleShot(0, this, [this] { _incarcaStatus(); });
}

void EcranImport::_import()
{
    // A click during a running import or deletion is ignored, so two of them do not overlap.
    if (_stareImport().busy)
        return;
    _importa();
}

void EcranImport::_seteazaBusy(bool busy, const QString &progres)
{
    StareImport &stare = _stareImport();
    // Both values are stored in the derived screen's state before _arata draws it, so the controls
    // and the progress text change together.
    stare.busy = busy;
    stare.progres = progres;
    _arata();
}

void EcranImport::_eroare(const QString &text)
{
    if (isVisible())
        kit::snack(this, u"Eroare: "_s + faraExceptie(text), kRosuEroare);
}

// Gives nullopt when the choice is cancelled or brings neither bytes nor a path. A file with a
// path but no content still counts as chosen and gives an empty array.
QCoro::Task<std::optional<QByteArray>> alegeRegistru(platform::FileDialogs &dialogs, QWidget *parent, QString titlu)
{
    const QStringList filtre{u"Registre de calcul (*.xlsx)"_s};
    const std::optional<platform::PickedFile> ales = co_await dialogs.openFileAsync(parent, titlu, filtre);
    if (!ales || (ales->bytes.isEmpty() && ales->path.isEmpty()))
        co_return std::nullopt;
    co_return ales->bytes;
}

QCoro::Task<> importaSiReincarca(QWidget *ecran, platform::FileDialogs &dialogs, PasiImport pasi)
{
    QPointer<QWidget> self(ecran);
    // These two callbacks are copied before pasi is moved away, because they are needed after
    // importaRegistru returns.
    std::function<QCoro::Task<>()> reincarca = pasi.reincarca;
    std::function<void(bool, const QString &)> busy = pasi.busy;
    const bool luat = co_await importaRegistru(ecran, dialogs, std::move(pasi));
    // On false importaRegistru has already ended the busy state. On true it leaves it on, so the
    // controls stay off through the reload and are released below.
    if (!luat || !self)
        co_return;
    co_await reincarca();
    if (self)
        busy(false, {});
}

// pasi is held by value, so the callbacks last through the awaits.
QCoro::Task<> stergeImport(QWidget *ecran, PasiStergere pasi)
{
    QPointer<QWidget> self(ecran);
    auto *dialog = new DialogStatistici(pasi.titlu, pasi.intrebare, u"Șterge"_s, true, ecran);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // The busy state starts only after the confirmation, so a refusal needs nothing undone.
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    pasi.busy(true, {});
    try {
        const int randuri = co_await pasi.sterge();
        if (!self)
            co_return;
        if (ecran->isVisible())
            kit::snack(ecran, u"Șters: "_s + QString::number(randuri) + pasi.unitate + u"."_s, kVerdeImport);
        // Inside the try block, so a failed reload is reported in the same way as a failed
        // deletion.
        co_await pasi.reincarca();
    } catch (const std::exception &e) {
        if (self)
            pasi.eroare(mesajEroare(e));
    }
    if (self)
        pasi.busy(false, {});
}

// The unit text brings its own leading space. With 120 imported, the unit " elevi" and 2 errors
// the result is "Import reușit: 120 elevi (2 erori)."; without errors the bracket is left out.
QString mesajImportReusit(const QJsonObject &date, const QString &unitate)
{
    QString mesaj = u"Import reușit: "_s + QString::number(json::looseInt(date.value(u"imported"_s))) + unitate;
    const qsizetype erori = date.value(u"errors"_s).toArray().size();
    if (erori > 0)
        mesaj += u" ("_s + QString::number(erori) + u" erori)"_s;
    return mesaj + u'.';
}

// Returns true only when the server has accepted the rows, and then leaves the busy state on for
// the caller. On the other paths it ends that state itself, as long as the screen still exists.
QCoro::Task<bool> importaRegistru(QWidget *ecran, platform::FileDialogs &dialogs, PasiImport pasi)
{
    QPointer<QWidget> self(ecran);
    // Busy from the chooser on: the controls stay off until the file is read or the choice is cancelled.
    pasi.busy(true, u"Se citește fișierul…"_s);
    std::optional<QByteArray> continut;
    try {
        continut = co_await alegeRegistru(dialogs, ecran, pasi.titluAlegere);
    } catch (const std::exception &e) {
        if (self)
            pasi.eroare(mesajEroare(e));
    }
    if (!self)
        co_return false;
    // A failed chooser has reported its error above and ends here like a cancelled one, with no
    // content.
    if (!continut) {
        pasi.busy(false, {});
        co_return false;
    }
    bool luat = false;
    try {
        pasi.busy(true, u"Se parsează…"_s);
        // The task gets its own copy of the reader and takes over the bytes, so it depends on
        // neither the screen nor this coroutine. The reader must not touch widgets.
        auto citire = platform::inBackground([citeste = pasi.citeste, bytes = std::move(*continut)] { return citeste(bytes); });
        const import_stat::Citire rezultat = co_await std::move(citire);
        if (!self)
            co_return false;
        // If the user has left the screen during the reading, the import stops here rather than
        // opening a dialog over another screen.
        if (!ecran->isVisible()) {
            pasi.busy(false, {});
            co_return false;
        }
        auto *dialog = new DialogStatistici(pasi.titluConfirmare, pasi.intrebare(rezultat), u"Importă"_s, false, ecran);
        const int raspuns = co_await kit::raspunsDialog(dialog);
        if (!self)
            co_return false;
        if (raspuns != QDialog::Accepted) {
            pasi.busy(false, {});
            co_return false;
        }
        pasi.busy(true, u"Se importă "_s + QString::number(rezultat.valide.size()) + pasi.unitate + u'…');
        // The question is built from the whole reading result, but only its valid rows are sent.
        const QJsonObject date = co_await pasi.trimite(rezultat.valide);
        if (!self)
            co_return false;
        if (ecran->isVisible())
            kit::snack(ecran, mesajImportReusit(date, pasi.unitate), kVerdeImport);
        // Set after the server's answer even when the screen is hidden, since the data has changed
        // and the caller has to reload.
        luat = true;
    } catch (const std::exception &e) {
        if (self)
            pasi.eroare(mesajEroare(e));
    }
    if (self && !luat)
        pasi.busy(false, {});
    co_return luat;
}

} // namespace statistici_ui
