/*
 * Shows the user's documents as a filtered list of cards and runs the actions on them: edit the
 * details, switch the status, download, delete, edit in Word. The filters live in m_filtre;
 * changing the kind or the interval reloads at once, while typed text waits for the next load. A
 * load replaces m_documente, from which both the chips and the cards are rebuilt, and a card's row
 * number is its index in that list. Actions copy their document, wait for the server and reload
 * after a success, so the list shows the server's state and not a local guess.
 */
#include "screens/documente_word/documente_mele_screen.h"

#include "core/ceas.h"
#include "core/contracte/raspuns_acceptat.h"
#include "core/limite_data.h"
#include "foundation/api_errors.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte/etichete_contracte.h"
#include "screens/documente_word/documente_ui.h"
#include "screens/documente_word/editare_word.h"
#include "screens/documente_word/file_picker_helper.h"
#include "widgets/camp_lupa.h"
#include "widgets/buton_data.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_data.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Qt::StringLiterals;
using contracte::DocumentMeu;

namespace {

const QColor kGriDoc{0x75, 0x75, 0x75};

// One range for the interval filter and for the form's date button, so both offer the same days.
LimiteData limiteDocumente()
{
    return LimiteData(QDate(2020, 1, 1), QDate(2100, 1, 1));
}

// The comparison is exact and in lower case. Extensions the form also accepts, such as "rtf",
// "odt" and "txt", end at the grey of the last line.
QColor culoareExtensieDoc(const QString &ext)
{
    if (ext == u"pdf")
        return contracte_ui::kRosu;
    if (ext == u"doc")
        return QColor(0x21, 0x96, 0xF3);
    if (ext == u"docx")
        return QColor(0x19, 0x76, 0xD2);
    if (ext == u"xls")
        return contracte_ui::kVerde;
    if (ext == u"xlsx")
        return QColor(0x38, 0x8E, 0x3C);
    return QColor(0x9E, 0x9E, 0x9E);
}

// The checked state is given by the caller from m_filtre, so a rebuilt strip shows the filter in
// force and not the last click.
QToolButton *chipDoc(const QString &text, bool selectat, const QString &nume, QWidget *parent)
{
    QToolButton *b = contracte_ui::chip(text, nume, parent);
    b->setChecked(selectat);
    return b;
}

// What the document form sends, read when "Salvează" is pressed.
struct CerereFormularDocument
{
    std::optional<qint64> id;   // none: a new document
    QString tip;
    QString titlu;
    // An empty number or remark is treated in two ways: for a new document it is left out, for an
    // existing one it is sent as an empty text.
    QString numar;
    QString observatii;
    QString status;
    std::optional<QString> zi;
    // Must be set when there is no id, because the upload dereferences it; the form's save handler
    // refuses a new document without a file. For an existing document it is an optional
    // replacement.
    std::optional<platform::PickedFile> fisier;
};

// Saves with the form still open: Esc and the close button wait for the answer, a success
// closes the form with the server's reply kept for the screen, a refusal stays in the form.
QCoro::Task<> salveazaFormularDocument(QPointer<QDialog> dlg, QPointer<QPushButton> salveaza, QPointer<QLabel> eroare,
                                       CerereFormularDocument c, std::shared_ptr<QJsonObject> raspuns)
{
    if (!dlg || !salveaza || !eroare)
        co_return;
    salveaza->setEnabled(false);
    eroare->hide();
    // Turns an empty text into no value at all: "" is left out of the upload, "12" is sent as it
    // is.
    const auto orNone = [](const QString &t) { return t.isEmpty() ? std::nullopt : std::optional<QString>(t); };
    QJsonObject reply;
    QString text;
    {
        // The inner block limits the guard's life to the request. It has to be gone before
        // accept() below, since while it lives the form is kept from closing.
        const kit::GardaSalvare garda(dlg);
        try {
            if (!c.id) {
                const platform::PickedFile ales = *c.fisier;
                const std::optional<QString> nr = orNone(c.numar);
                const std::optional<QString> ob = orNone(c.observatii);
                reply = co_await contracte::DocumenteService::upload(c.tip, c.titlu, ales.name, ales.bytes, nr, c.zi,
                                                                      ob, c.status);
            } else {
                contracte::ModificareDocument m;
                m.tip = c.tip;
                m.titlu = c.titlu;
                m.numarDocument = c.numar;   // always sent, so that they can be cleared
                m.observatii = c.observatii;
                m.dataDocument = c.zi;
                // The file fields are filled only when a replacement was picked, so a change of
                // details does not send a file.
                if (c.fisier) {
                    m.fisierNume = c.fisier->name;
                    m.fisierBytes = c.fisier->bytes;
                }
                reply = co_await contracte::DocumenteService::update(*c.id, c.status, std::move(m));
            }
            // Only the JSON value true is a success. From here on an empty text means "saved",
            // which is why a refusal without a message, or an exception with an empty one, is
            // given the word "Eroare".
            if (reply.value(u"success"_s) != QJsonValue(true)) {
                text = reply.value(u"message"_s).toString();
                if (text.isEmpty())
                    text = u"Eroare"_s;
            }
        } catch (const std::exception &e) {
            text = mesajEroare(e);
            if (text.isEmpty())
                text = u"Eroare"_s;
        }
    }
    // Checked again after the wait: the dialog and its widgets may have been destroyed while the
    // server was answering.
    if (!dlg || !salveaza || !eroare)
        co_return;
    salveaza->setEnabled(true);
    // The reply is stored before accept(), because accepting lets _formular continue, and it reads
    // the reply straight away.
    if (text.isEmpty()) {
        *raspuns = reply;
        dlg->accept();
        co_return;
    }
    eroare->setText(text);
    eroare->show();
}

} // namespace

DocumenteMeleScreen::DocumenteMeleScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"documenteMeleScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(6);
    auto *sus = new QHBoxLayout;
    m_cautare = contracte_ui::campCautare(u"Caută în documente..."_s, u"cautareDocumente"_s, this);
    sus->addWidget(m_cautare, 1);
    auto *reincarca = new QToolButton(this);
    reincarca->setObjectName(u"reincarcaDocumente"_s);
    reincarca->setToolTip(u"Reîncarcă"_s);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, contracte_ui::kIndigo, 22));
    reincarca->setAutoRaise(true);
    sus->addWidget(reincarca);
    root->addLayout(sus);
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    connect(m_cautare, &QLineEdit::returnPressed, this, [this] { kit::ruleazaFundal(_incarca()); });
    // Typing only stores the text. It is sent by Enter, by the refresh button or together with the
    // next reload, for example when a kind is chosen, so there is no request for each letter.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) { m_filtre.cautare = t; });
    // Qt's own clear button: emptying the field that way reloads; typing does not.
    kit::laGolire(m_cautare, this, [this] { kit::ruleazaFundal(_incarca()); });

    auto *banda = new QScrollArea(this);
    banda->setObjectName(u"chipuriDocumente"_s);
    // The strip keeps its height however many kinds there are; when they do not fit, it scrolls
    // sideways.
    banda->setFixedHeight(44);
    banda->setFrameShape(QFrame::NoFrame);
    banda->setWidgetResizable(true);
    banda->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *bandaW = new QWidget(banda);
    m_chipuri = new QHBoxLayout(bandaW);
    m_chipuri->setContentsMargins(0, 4, 0, 4);
    banda->setWidget(bandaW);
    root->addWidget(banda);
    auto *linie = kit::linieSeparare(this);
    root->addWidget(linie);
    m_pagini = new contracte_ui::PaginiLista(_paginaGoala(), [this] { kit::ruleazaFundal(_incarca()); }, this);
    kit::ListaCarduri *lista = m_pagini->lista();
    lista->setObjectName(u"listaDocumente"_s);
    lista->setAccessibleName(u"Documentele mele"_s);
    // Enter (or a click) on a document edits its details, as the menu's first entry does.
    connect(lista, &kit::ListaCarduri::deschide, this,
            [this](int rand) { kit::ruleazaFundal(_formular(m_documente.value(rand))); });
    // Clicks on buttons, menu entries and the status badge arrive here as a row number and a key;
    // _actiune maps the key to a method.
    connect(lista, &kit::ListaCarduri::actiune, this, &DocumenteMeleScreen::_actiune);
    // A saved document cannot be deleted: its menu says how to make it unsaved first.
    connect(lista, &kit::ListaCarduri::meniuCerut, this, [this](int rand, QMenu *m) {
        // An unsaved document already has a working delete entry from _randDocument, so nothing is
        // added for it. For a row number out of range, value() gives a default document instead of
        // failing.
        if (m_documente.value(rand).status != u"finalizat")
            return;
        QAction *a = m->addAction(kit::pictograma(u"delete"_s, QColor(0x9E, 0x9E, 0x9E), 18), u"Șterge (doar Nesalvat)"_s);
        a->setObjectName(u"stergeDocument"_s);
        a->setEnabled(false);
        QAction *hint = m->addAction(u"Click pe „Salvat\" întâi ca să-l faci Nesalvat"_s);
        // Disabled, because it is an explanation and not a command. Its font is 0.85 of the
        // menu's: 10 points become 8.5.
        hint->setEnabled(false);
        QFont mic = hint->font();
        mic.setPointSizeF(mic.pointSizeF() * 0.85);
        hint->setFont(mic);
    });
    root->addWidget(m_pagini, 1);

    // Not added to a layout here, so it floats over the list. _construiesteCorp finds it by this
    // object name to keep it on top; renaming it in one place only would lose that.
    QToolButton *nou = contracte_ui::butonPlus(u"documentNou"_s, this);
    nou->setText(u"Document nou"_s);
    nou->setToolTip(u"Document nou"_s);
    nou->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    nou->setIconSize(QSize(22, 22));
    nou->setFixedSize(170, 52);
    kit::butonInCuloare(nou, QColor(0x3F51B5));
    nou->setStyleSheet(u"QToolButton{border-radius:16px;}"_s);
    connect(nou, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_formular(std::nullopt)); });

    // Both need the strip, the pages and the floating button, so they come after all of them. The
    // first load starts last and fills the screen when its answer arrives.
    _construiesteChipuri();
    _construiesteCorp();
    kit::ruleazaFundal(_incarca());
}

// Runs while m_pagini is still being constructed, as an argument to it, so it must not use that
// member.
QWidget *DocumenteMeleScreen::_paginaGoala()
{
    auto *gol = new QWidget(this);
    gol->setObjectName(u"golDocumente"_s);
    auto *l = new QVBoxLayout(gol);
    l->addStretch(1);
    auto *ic = new QLabel(gol);
    ic->setAlignment(Qt::AlignCenter);
    ic->setPixmap(kit::pixmapPictograma(u"folder_open"_s, QColor(0xBD, 0xBD, 0xBD), 72));
    l->addWidget(ic);
    auto *t = contracte_ui::eticheta(u"Niciun document încă"_s, u"font-size:14pt;font-weight:bold;"_s, gol);
    t->setAlignment(Qt::AlignCenter);
    l->addWidget(t);
    auto *s =
        contracte_ui::eticheta(u"Folosește un template din Bibliotecă sau încarcă unul nou"_s, u"color:#757575;"_s, gol);
    s->setAlignment(Qt::AlignCenter);
    l->addWidget(s);
    // One part of stretch above and two below put the text over the middle: 300 free pixels are
    // divided into 100 and 200.
    l->addStretch(2);
    return gol;
}

DocumenteMeleScreen::~DocumenteMeleScreen() = default;

// The loading page is shown before the request leaves, and the filters are turned into a request
// at that moment; a filter changed later needs a load of its own.
QCoro::Task<> DocumenteMeleScreen::_incarca()
{
    m_loading = true;
    _construiesteCorp();
    const contracte::CerereDocumente c = contracte::cerereDocumente(m_filtre);
    auto sarcina = documente_ui::citesteNoua(
        this, m_cereri, contracte::DocumenteService::list(c.tip, c.q, c.dataStart, c.dataEnd), m_documente);
    // On false the method leaves at once, without touching the screen's members again; m_loading
    // is then left as it is.
    if (!co_await std::move(sarcina))
        co_return;
    m_loading = false;
    // The chips come from the documents just received, so they are worked out again together with
    // the cards.
    _construiesteChipuri();
    _construiesteCorp();
}

// The strip is rebuilt before the request, so the chosen chip is marked at once. Until the answer
// comes, its kinds are still those of the previous documents.
void DocumenteMeleScreen::_alegeTip(std::optional<QString> tip)
{
    m_filtre.tip = tip;
    _construiesteChipuri();
    kit::ruleazaFundal(_incarca());
}

// An empty interval removes the filter, which is what the small close button beside the interval
// chip sends.
void DocumenteMeleScreen::_setInterval(std::optional<std::pair<QDate, QDate>> interval)
{
    m_filtre.interval = interval;
    _construiesteChipuri();
    kit::ruleazaFundal(_incarca());
}

QCoro::Task<> DocumenteMeleScreen::_selecteazaInterval()
{
    QPointer<DocumenteMeleScreen> self(this);
    auto *d = new kit::DialogInterval(u"Interval dată"_s, limiteDocumente(), m_filtre.interval, this);
    d->setObjectName(u"dialogIntervalDocumente"_s);
    // Filled by the dialog's signal and read after it closes. On cancel it stays empty and the
    // filter in force is kept. It is shared because the connected closure needs its own hold on
    // it.
    auto ales = std::make_shared<std::optional<std::pair<QDate, QDate>>>();
    connect(d, &kit::DialogInterval::ales, this, [ales](QDate de, QDate pana) { *ales = std::pair{de, pana}; });
    co_await kit::raspunsDialog(d);
    if (self && *ales)
        self->_setInterval(*ales);
}

// Compares a list of keys with the one from the last build: the interval's text, the chosen kind,
// then the kinds present. With no interval, "cerere" chosen and two kinds present, that is "",
// "cerere", "cerere", "contract". Anything new that a chip displays has to enter this list, or the
// strip will not follow it.
void DocumenteMeleScreen::_construiesteChipuri()
{
    const bool cuInterval = m_filtre.interval.has_value();
    const QStringList tipuri = contracte::tipuriPrezente(m_documente, m_filtre.tip);
    // Built again only when what they show changes: a reply with the same kinds keeps the
    // strip, and the screen its layout.
    QStringList chei{cuInterval ? contracte::formatInterval(m_filtre.interval->first, m_filtre.interval->second)
                                : QString(),
                     m_filtre.tip.value_or(QString())};
    chei += tipuri;
    // The count forces a build while the strip is still empty, whatever the keys say.
    if (chei == m_cheiChipuri && m_chipuri->count() > 0)
        return;
    m_cheiChipuri = chei;
    kit::goleste(m_chipuri);
    QWidget *banda = m_chipuri->parentWidget();
    QToolButton *data = chipDoc(cuInterval ? contracte::formatInterval(m_filtre.interval->first, m_filtre.interval->second)
                                           : u"Interval dată"_s,
                                cuInterval, u"chipInterval"_s, banda);
    data->setIcon(kit::pictograma(u"calendar_today"_s, cuInterval ? contracte_ui::kIndigo : QColor(0x61, 0x61, 0x61), 16));
    connect(data, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_selecteazaInterval()); });
    m_chipuri->addWidget(data);
    // The close button exists only while an interval is set; removing the interval changes the
    // first key, so the rebuild drops it.
    if (cuInterval) {
        auto *x = new QToolButton(banda);
        x->setObjectName(u"stergeInterval"_s);
        x->setToolTip(u"Fără interval"_s);
        x->setIcon(kit::pictograma(u"close"_s, contracte_ui::kIndigo, 14));
        x->setAutoRaise(true);
        connect(x, &QToolButton::clicked, this, [this] { _setInterval(std::nullopt); });
        m_chipuri->addWidget(x);
    }
    auto *sep = new QFrame(banda);
    sep->setFrameShape(QFrame::VLine);
    kit::ton(sep, kit::Ton::linie);
    m_chipuri->addWidget(sep);
    QToolButton *toate = chipDoc(u"Toate"_s, !m_filtre.tip, u"chipToate"_s, banda);
    connect(toate, &QToolButton::clicked, this, [this] { _alegeTip(std::nullopt); });
    m_chipuri->addWidget(toate);
    for (const QString &tip : tipuri) {
        QToolButton *c = chipDoc(contracte::labelTipDocument(tip), m_filtre.tip == tip, u"chipTip_"_s + tip, banda);
        // The kind is captured by value, since the loop variable ends with its turn, while the
        // filter is read at the click. With "cerere" active, clicking it again clears the filter,
        // and clicking "contract" switches to that kind.
        connect(c, &QToolButton::clicked, this, [this, tip] {
            _alegeTip(m_filtre.tip == tip ? std::nullopt : std::optional<QString>(tip));
        });
        m_chipuri->addWidget(c);
    }
    m_chipuri->addStretch(1);
}

// Draws from m_loading and m_documente without asking the server. There is one card for each
// document, in the same order, and the click handlers depend on that to use the row number as an
// index.
void DocumenteMeleScreen::_construiesteCorp()
{
    if (m_loading) {
        m_pagini->arataIncarcare();
    } else {
        QList<kit::RandCard> randuri;
        randuri.reserve(m_documente.size());
        for (const DocumentMeu &d : std::as_const(m_documente))
            randuri.append(_randDocument(d));
        m_pagini->arataRanduri(std::move(randuri));
    }
    // Changing the page can bring other widgets above the floating button, so it is raised after
    // each rebuild.
    if (auto *nou = findChild<QToolButton *>(u"documentNou"_s))
        nou->raise();
}

kit::RandCard DocumenteMeleScreen::_randDocument(const DocumentMeu &d)
{
    kit::RandCard r;
    r.id = d.id;
    const QString extensie = d.extensie();
    contracte_ui::insignaExtensie(r, extensie, culoareExtensieDoc(extensie));
    r.titlu = d.titlu;
    // Only "finalizat" counts as saved; every other status is shown as "Nesalvat" and gets the
    // menu with the delete entry.
    const bool salvat = d.status == u"finalizat";
    // The status badge beside the title switches the status: a click, or Space on the row.
    r.chip = salvat ? u"Salvat"_s : u"Nesalvat"_s;
    r.chipDupaTitlu = true;
    r.iconChip = salvat ? u"check_circle"_s : u"edit_note"_s;
    r.cheieChip = u"statusDocument"_s;
    r.tooltipChip = salvat ? u"SALVAT — click pentru a-l face Nesalvat (poți reedita)"_s
                           : u"NESALVAT — click pentru a-l SALVA (blochează editări neintenționate)"_s;
    r.fondChip = salvat ? QColor(0xC8, 0xE6, 0xC9) : QColor(0xFF, 0xE0, 0xB2);
    r.textChip = salvat ? contracte_ui::kVerde : contracte_ui::kPortocaliu;
    r.insigne = {{d.tipLabel(), QColor(0xE8, 0xEA, 0xF6), contracte_ui::kIndigo}};
    // Only the parts that exist are joined, so a document with a number and no date shows "Nr: 15"
    // without a stray separator, and one with neither has an empty subtitle.
    QStringList numarData;
    if (d.numarDocument)
        numarData.append(u"Nr: "_s + *d.numarDocument);
    if (d.dataDocument)
        numarData.append(contracte::formatDataDocument(*d.dataDocument));
    r.subtitlu = numarData.join(u" · "_s);
    r.culoareSubtitlu = QColor(0x21, 0x21, 0x21);
    QString fisier = d.fisierNume + u" · "_s + d.dimensiuneFormatata();
    if (d.templateDenumire)
        fisier += u" · din \""_s + *d.templateDenumire + u'"';
    r.linii = {{fisier}};
    // The buttons and menus for every row: shared, not built again for each of thousands.
    static const QList<kit::ActiuneRand> actiuni{
        {u"editeazaWordDocument"_s, u"description"_s, u"Editează conținut în Word"_s, contracte_ui::kIndigo},
        {u"descarcaDocument"_s, u"download"_s, u"Descarcă"_s, kGriDoc}};
    // No delete entry here: for a saved document the constructor's menu handler adds a disabled
    // one with its explanation. The keys in these lists must match those tested in _actiune, which
    // does nothing for an unknown key.
    static const QList<kit::ActiuneRand> meniuSalvat{
        {u"metadataDocument"_s, u"edit"_s, u"Editează metadata"_s, contracte_ui::kIndigo}};
    static const QList<kit::ActiuneRand> meniuNesalvat{
        {u"metadataDocument"_s, u"edit"_s, u"Editează metadata"_s, contracte_ui::kIndigo},
        {u"stergeDocument"_s, u"delete"_s, u"Șterge"_s, contracte_ui::kRosu}};
    r.actiuni = actiuni;
    r.actiuniMeniu = salvat ? meniuSalvat : meniuNesalvat;
    return r;
}

void DocumenteMeleScreen::_actiune(int rand, const QString &cheie)
{
    // A copy, because the actions wait for the server and a reload may replace m_documente
    // meanwhile, after which the row number could mean another document.
    const DocumentMeu d = m_documente.value(rand);
    if (cheie == u"statusDocument")
        kit::ruleazaFundal(_toggleStatus(d));
    else if (cheie == u"editeazaWordDocument")
        kit::ruleazaFundal(_editeazaInWord(d));
    else if (cheie == u"descarcaDocument")
        kit::ruleazaFundal(_descarca(d));
    else if (cheie == u"metadataDocument")
        kit::ruleazaFundal(_formular(d));
    else if (cheie == u"stergeDocument")
        kit::ruleazaFundal(_sterge(d));
}

// Reloads only when the helper returns true; otherwise the cards stay as they are.
void DocumenteMeleScreen::_arataRaspuns(const QJsonObject &reply, int ms)
{
    if (documente_ui::arataRaspuns(this, reply, ms))
        kit::ruleazaFundal(_incarca());
}

// One form for both uses: without a document it creates, with one it edits. The request itself is
// sent by salveazaFormularDocument while the form is open; this method waits for the form to close
// and then shows the reply it left.
QCoro::Task<> DocumenteMeleScreen::_formular(std::optional<DocumentMeu> d)
{
    QPointer<DocumenteMeleScreen> self(this);
    auto *dlg = new QDialog(this);
    dlg->setObjectName(u"formularDocument"_s);
    dlg->setWindowTitle(d ? u"Editează document"_s : u"Document nou"_s);
    dlg->setMinimumWidth(520);
    auto *l = new QVBoxLayout(dlg);
    l->addWidget(contracte_ui::eticheta(dlg->windowTitle(), u"font-size:14pt;font-weight:bold;"_s, dlg));
    const auto eticheta = [dlg, l](const QString &t) { l->addWidget(contracte_ui::eticheta(t, u"color:#616161;"_s, dlg)); };
    eticheta(u"Tip *"_s);
    auto *tip = new QComboBox(dlg);
    tip->setObjectName(u"tipDocument"_s);
    for (const auto &[key, label] : contracte::tipuriDocument())
        tip->addItem(label, key);
    // findData returns -1 for a kind that is not in the list, and an index of -1 would leave the
    // box blank; max turns it into 0, the first entry.
    tip->setCurrentIndex(std::max(0, tip->findData(d ? d->tip : u"cerere"_s)));
    l->addWidget(tip);
    eticheta(u"Titlu *"_s);
    auto *titlu = new QLineEdit(d ? d->titlu : QString(), dlg);
    titlu->setObjectName(u"titluDocumentForm"_s);
    l->addWidget(titlu);
    auto *grila = new QGridLayout;
    grila->addWidget(contracte_ui::eticheta(u"Număr"_s, u"color:#616161;"_s, dlg), 0, 0);
    grila->addWidget(contracte_ui::eticheta(u"Data"_s, u"color:#616161;"_s, dlg), 0, 1);
    auto *numar = new QLineEdit(d ? d->numarDocument.value_or(QString()) : QString(), dlg);
    numar->setObjectName(u"numarDocumentForm"_s);
    grila->addWidget(numar, 1, 0);
    // Today for a new document and one without a date; none for a date that does not parse.
    auto zi = std::make_shared<std::optional<QDate>>(ceas::azi());
    if (d && d->dataDocument) {
        // Only the first ten characters are read, so a date with a time after it also parses:
        // "2026-03-05 10:30:00" is read as "2026-03-05".
        const QDate citita = QDate::fromString(d->dataDocument->left(10), u"yyyy-MM-dd"_s);
        *zi = citita.isValid() ? std::optional<QDate>(citita) : std::nullopt;
    }
    auto *data = new kit::ButonData(limiteDocumente(), *zi, {.gol = u"-"_s, .titlu = u"Data"_s}, dlg);
    data->setObjectName(u"dataDocumentForm"_s);
    // The handler keeps its own hold on zi, where the save handler reads the date. The form is
    // marked as modified here by hand.
    QObject::connect(data, &kit::ButonData::aleasa, dlg, [dlg, zi](QDate z) {
        *zi = z;
        documente_ui::marcheazaModificat(dlg);
    });
    grila->addWidget(data, 1, 1);
    l->addLayout(grila);
    eticheta(u"Status"_s);
    auto *status = new QComboBox(dlg);
    status->setObjectName(u"statusDocumentForm"_s);
    // The second argument is the value sent to the server; the label is only for the eye and can
    // be reworded without changing the request.
    status->addItem(u"Nesalvat (poate fi modificat)"_s, u"draft"_s);
    status->addItem(u"Salvat (blocat la modificare)"_s, u"finalizat"_s);
    status->setCurrentIndex(std::max(0, status->findData(d ? d->status : u"draft"_s)));
    l->addWidget(status);
    eticheta(u"Observații"_s);
    auto *obs = new QPlainTextEdit(d ? d->observatii.value_or(QString()) : QString(), dlg);
    obs->setObjectName(u"observatiiDocumentForm"_s);
    // Three text lines and 14 pixels for the frame: a line spacing of 16 gives 62.
    obs->setFixedHeight(obs->fontMetrics().lineSpacing() * 3 + 14);
    l->addWidget(obs);
    auto fisier = std::make_shared<std::optional<platform::PickedFile>>();
    auto *alege = new QPushButton(d ? u"Înlocuiește fișier ("_s + d->fisierNume + u")"_s : u"Alege fișier *"_s, dlg);
    alege->setObjectName(u"alegeFisierDocument"_s);
    alege->setIcon(kit::pictograma(u"attach_file"_s, contracte_ui::kIndigo, 18));
    connect(alege, &QPushButton::clicked, dlg, [dlg, alege, fisier] {
        // The coroutine lambda captures nothing and gets everything as arguments, which are copied
        // into its frame. The closure is a temporary that ends with this statement, so captures
        // would be gone when the file picker answers.
        kit::ruleazaFundal([](QPointer<QDialog> dialog, QPointer<QPushButton> buton,
                              std::shared_ptr<std::optional<platform::PickedFile>> ales) -> QCoro::Task<> {
            const QStringList tipuri{u"doc"_s, u"docx"_s, u"pdf"_s, u"xls"_s, u"xlsx"_s, u"rtf"_s, u"odt"_s, u"txt"_s};
            std::optional<platform::PickedFile> f =
                co_await contracte::FilePickerHelper::pickDocument(dialog, tipuri, u"Selectează fișierul documentului"_s);
            if (!dialog || !buton || !f)
                co_return;   // cancelling keeps an earlier choice
            buton->setText(u"Fișier nou: "_s + f->name);
            *ales = std::move(f);
            documente_ui::marcheazaModificat(dialog);
        }(dlg, alege, fisier));
    });
    l->addWidget(alege);
    // A refusal stays in the form, under what was typed.
    auto *eroare = contracte_ui::eticheta(QString(), u"color:#D32F2F;font-weight:bold;"_s, dlg);
    eroare->setObjectName(u"eroareDocumentForm"_s);
    eroare->setWordWrap(true);
    eroare->hide();
    l->addWidget(eroare);
    QDialogButtonBox *butoane = kit::subsolDialog(dlg, l);
    QPushButton *anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    QPushButton *salveaza = kit::butonSubsol(butoane, u"Salvează"_s, QDialogButtonBox::AcceptRole, u"salveaza"_s);
    salveaza->setDefault(true);
    connect(anuleaza, &QPushButton::clicked, dlg, &QDialog::reject);
    kit::GardaModificari::dupaCampuri(dlg)->setButonSalvare(salveaza);
    const bool nou = !d;
    const std::optional<qint64> id = d ? std::optional<qint64>(d->id) : std::nullopt;
    auto raspuns = std::make_shared<QJsonObject>();
    // Runs in the dialog's context, so the connection ends with the dialog and its plain widget
    // pointers are not used afterwards.
    connect(salveaza, &QPushButton::clicked, dlg,
            [dlg, salveaza, eroare, tip, titlu, numar, obs, status, zi, fisier, id, nou, raspuns] {
        // The save disables the button before its first wait and enables it again after the
        // answer, so a second send cannot start in between.
        if (!salveaza->isEnabled())
            return;
        if (titlu->text().trimmed().isEmpty()) {
            kit::snack(dlg, u"Titlul e obligatoriu"_s, contracte_ui::kRosu);
            return;
        }
        // An existing document can be saved without choosing a file; a new one cannot, and
        // salveazaFormularDocument relies on this check.
        if (nou && !*fisier) {
            kit::snack(dlg, u"Selectează un fișier"_s, contracte_ui::kRosu);
            return;
        }
        // The values are copied at the press, so typing during the wait does not alter what is
        // being sent.
        CerereFormularDocument c;
        c.id = id;
        c.tip = tip->currentData().toString();
        c.titlu = titlu->text().trimmed();
        c.numar = numar->text().trimmed();
        c.observatii = obs->toPlainText().trimmed();
        c.status = status->currentData().toString();
        c.zi = *zi ? std::optional<QString>(zi->value().toString(u"yyyy-MM-dd"_s)) : std::nullopt;
        c.fisier = *fisier;
        kit::ruleazaFundal(salveazaFormularDocument(dlg, salveaza, eroare, std::move(c), raspuns));
    });
    const bool salvat = co_await documente_ui::acceptat(dlg);
    // After a cancel there is no reply to show. The screen is checked too, since it may have
    // closed along with the form.
    if (self && salvat)
        self->_arataRaspuns(*raspuns);
}

// Sends the opposite status with an otherwise untouched change object, so no title, number or file
// from this side goes along. The new status is worked out from the copy of the row that was
// clicked.
QCoro::Task<> DocumenteMeleScreen::_toggleStatus(DocumentMeu d)
{
    QPointer<DocumenteMeleScreen> self(this);
    const QString nou = contracte::statusComutat(d.status);
    contracte::ModificareDocument doarStatus;
    const qint64 id = d.id;
    const QJsonObject reply = co_await contracte::DocumenteService::update(id, nou, doarStatus);
    if (!self)
        co_return;
    if (reply.value(u"success"_s) == QJsonValue(true)) {
        kit::snack(this, nou == u"finalizat" ? u"✓ Document SALVAT"_s : u"✎ Document NESALVAT (poți modifica)"_s,
                   contracte_ui::kVerde, 2000);
        kit::ruleazaFundal(_incarca());
    } else {
        // A refusal changes nothing on screen: without a reload the card keeps its former badge.
        kit::snack(this, contracte::textRefuz(reply), contracte_ui::kRosu);
    }
}

QCoro::Task<> DocumenteMeleScreen::_sterge(DocumentMeu d)
{
    QPointer<DocumenteMeleScreen> self(this);
    const QString text = u"Ștergi documentul \""_s + d.titlu + u"\"?"_s;
    const qint64 id = d.id;
    // Passed as a callable and not as a running task: a QCoro task starts when it is called, and
    // the deletion must not begin before the question is answered. It captures the id alone, so it
    // does not depend on this method's variables.
    std::function<QCoro::Task<QJsonObject>()> sterge = [id] { return contracte::DocumenteService::deleteDocument(id); };
    const std::optional<QJsonObject> reply =
        co_await documente_ui::stergeConfirmat(this, u"confirmaStergereDocument"_s, text, std::move(sterge));
    // No reply means that there is nothing to report, so neither a message nor a reload follows.
    if (self && reply)
        self->_arataRaspuns(*reply);
}

QCoro::Task<> DocumenteMeleScreen::_descarca(DocumentMeu d)
{
    QPointer<DocumenteMeleScreen> self(this);
    kit::snack(this, u"Se descarcă..."_s, QColor(), 1000);
    std::optional<QByteArray> bytes = co_await contracte::DocumenteService::download(d.id);
    // The screen is the parent for what follows, so it must still exist. Bytes that did not arrive
    // are passed on as an empty optional for the helper to deal with.
    if (!self)
        co_return;
    co_await documente_ui::salveazaDescarcarea(this, std::move(bytes), d.fisierNume, u"Salvează documentul"_s);
}

// Only gathers what is particular to this screen, the document, the texts and the way to reload,
// and leaves the editing itself to the shared editeazaInWord.
QCoro::Task<> DocumenteMeleScreen::_editeazaInWord(DocumentMeu d)
{
    QPointer<DocumenteMeleScreen> self(this);
    contracte::CerereEditareWord cerere;
    cerere.id = d.id;
    cerere.fisierNume = d.fisierNume;
    cerere.texte.titluWordLipsa = u"Word nu e instalat"_s;
    cerere.texte.textWordLipsa = u"Instalează Microsoft Word sau folosește LibreOffice / default app."_s;
    cerere.texte.antet = d.titlu;
    cerere.texte.instructiuni = {u"1. Editează documentul în Word (numele elevului, date etc.)"_s,
                                 u"2. Apasă Ctrl+S în Word ca să salvezi"_s,
                                 u"3. Revino aici și apasă \"Salvează în aplicație\""_s};
    cerere.texte.redeschide = u"Redeschide"_s;
    cerere.texte.salvat = u"Modificările au fost salvate"_s;
    contracte::prinServiciu<contracte::DocumenteService>(cerere);
    // Called later by the editing flow, possibly after the screen has closed, so it captures the
    // weak pointer and not this.
    cerere.reincarca = [self] {
        if (self)
            kit::ruleazaFundal(self->_incarca());
    };
    const QPointer<QWidget> ecran(this);
    co_await contracte::editeazaInWord(ecran, std::move(cerere));
}
