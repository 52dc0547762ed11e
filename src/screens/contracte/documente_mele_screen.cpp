#include "screens/contracte/documente_mele_screen.h"

#include "core/ceas.h"
#include "core/limite_data.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte/editare_word.h"
#include "screens/contracte/file_picker_helper.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_data.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tooltip_intarziat.h"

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

LimiteData limiteDocumente()
{
    return LimiteData(QDate(2020, 1, 1), QDate(2100, 1, 1));
}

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

QString transparentDoc(const QColor &c)
{
    return u"rgba(%1,%2,%3,38)"_s.arg(c.red()).arg(c.green()).arg(c.blue());
}

QLabel *textDoc(const QString &text, const QString &stil, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(stil);
    return l;
}

QToolButton *chipDoc(const QString &text, bool selectat, const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setText(text);
    b->setCheckable(true);
    b->setChecked(selectat);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setStyleSheet(u"QToolButton{border:1px solid #BDBDBD;border-radius:14px;padding:4px 10px;background:white;color:#212121;}"
                     "QToolButton:checked{background:#C5CAE9;border-color:#3F51B5;color:#1A237E;}"_s);
    return b;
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
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) { m_filtre.cautare = t; });
    // Qt's own clear button: emptying the field that way reloads; typing does not.
    if (auto *sterge = m_cautare->findChild<QAction *>(u"_q_qlineeditclearaction"_s))
        connect(sterge, &QAction::triggered, this, [this] { kit::ruleazaFundal(_incarca()); });

    auto *banda = new QScrollArea(this);
    banda->setObjectName(u"chipuriDocumente"_s);
    banda->setFixedHeight(44);
    banda->setFrameShape(QFrame::NoFrame);
    banda->setWidgetResizable(true);
    banda->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *bandaW = new QWidget(banda);
    m_chipuri = new QHBoxLayout(bandaW);
    m_chipuri->setContentsMargins(0, 4, 0, 4);
    banda->setWidget(bandaW);
    root->addWidget(banda);
    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setStyleSheet(u"color:#E0E0E0;"_s);
    root->addWidget(linie);
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_corp, 1);

    QToolButton *nou = contracte_ui::butonPlus(u"documentNou"_s, this);
    nou->setText(u"Document nou"_s);
    nou->setToolTip(u"Document nou"_s);
    nou->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    nou->setIconSize(QSize(22, 22));
    nou->setFixedSize(170, 52);
    nou->setStyleSheet(u"QToolButton{background:#3F51B5;color:white;border-radius:16px;font-weight:bold;}"_s);
    connect(nou, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_formular(std::nullopt)); });

    _construiesteChipuri();
    _construiesteCorp();
    kit::ruleazaFundal(_incarca());
}

DocumenteMeleScreen::~DocumenteMeleScreen() = default;

QCoro::Task<> DocumenteMeleScreen::_incarca()
{
    QPointer<DocumenteMeleScreen> self(this);
    const int cerere = ++m_cerere;
    m_loading = true;
    _construiesteCorp();
    const contracte::CerereDocumente c = contracte::cerereDocumente(m_filtre);
    std::optional<QList<DocumentMeu>> lista;
    try {
        lista = co_await contracte::DocumenteService::list(c.tip, c.q, c.dataStart, c.dataEnd);
    } catch (const std::exception &) {
        // An unreadable list keeps what was shown.
    }
    if (!self || cerere != m_cerere)
        co_return;
    if (lista)
        m_documente = *lista;
    m_loading = false;
    _construiesteChipuri();
    _construiesteCorp();
}

void DocumenteMeleScreen::_alegeTip(std::optional<QString> tip)
{
    m_filtre.tip = tip;
    _construiesteChipuri();
    kit::ruleazaFundal(_incarca());
}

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
    auto ales = std::make_shared<std::optional<std::pair<QDate, QDate>>>();
    connect(d, &kit::DialogInterval::ales, this, [ales](QDate de, QDate pana) { *ales = std::pair{de, pana}; });
    co_await kit::raspunsDialog(d);
    if (self && *ales)
        self->_setInterval(*ales);
}

void DocumenteMeleScreen::_construiesteChipuri()
{
    kit::goleste(m_chipuri);
    QWidget *banda = m_chipuri->parentWidget();
    const bool cuInterval = m_filtre.interval.has_value();
    QToolButton *data = chipDoc(cuInterval ? contracte::formatInterval(m_filtre.interval->first, m_filtre.interval->second)
                                           : u"Interval dată"_s,
                                cuInterval, u"chipInterval"_s, banda);
    data->setIcon(kit::pictograma(u"calendar_today"_s, cuInterval ? contracte_ui::kIndigo : QColor(0x61, 0x61, 0x61), 16));
    connect(data, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_selecteazaInterval()); });
    m_chipuri->addWidget(data);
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
    sep->setStyleSheet(u"color:#BDBDBD;"_s);
    m_chipuri->addWidget(sep);
    QToolButton *toate = chipDoc(u"Toate"_s, !m_filtre.tip, u"chipToate"_s, banda);
    connect(toate, &QToolButton::clicked, this, [this] { _alegeTip(std::nullopt); });
    m_chipuri->addWidget(toate);
    for (const QString &tip : contracte::tipuriPrezente(m_documente, m_filtre.tip)) {
        QToolButton *c = chipDoc(contracte::labelTipDocument(tip), m_filtre.tip == tip, u"chipTip_"_s + tip, banda);
        connect(c, &QToolButton::clicked, this, [this, tip] {
            _alegeTip(m_filtre.tip == tip ? std::nullopt : std::optional<QString>(tip));
        });
        m_chipuri->addWidget(c);
    }
    m_chipuri->addStretch(1);
}

void DocumenteMeleScreen::_construiesteCorp()
{
    kit::goleste(m_corp);
    if (m_loading) {
        m_corp->addWidget(kit::paginaIncarcare(this));
        return;
    }
    if (m_documente.isEmpty()) {
        auto *gol = new QWidget(this);
        gol->setObjectName(u"golDocumente"_s);
        auto *l = new QVBoxLayout(gol);
        l->addStretch(1);
        auto *ic = new QLabel(gol);
        ic->setAlignment(Qt::AlignCenter);
        ic->setPixmap(kit::pixmapPictograma(u"folder_open"_s, QColor(0xBD, 0xBD, 0xBD), 72));
        l->addWidget(ic);
        auto *t = textDoc(u"Niciun document încă"_s, u"font-size:14pt;font-weight:bold;"_s, gol);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        auto *s = textDoc(u"Folosește un template din Bibliotecă sau încarcă unul nou"_s, u"color:#757575;"_s, gol);
        s->setAlignment(Qt::AlignCenter);
        l->addWidget(s);
        l->addStretch(2);
        m_corp->addWidget(gol);
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(u"listaDocumente"_s);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *lista = new QWidget(scroll);
        auto *l = new QVBoxLayout(lista);
        l->setContentsMargins(0, 8, 14, 80);
        l->setSpacing(6);
        for (const DocumentMeu &d : m_documente)
            l->addWidget(_tileDocument(d, lista));
        l->addStretch(1);
        scroll->setWidget(lista);
        m_corp->addWidget(scroll);
    }
    if (auto *nou = findChild<QToolButton *>(u"documentNou"_s))
        nou->raise();
}

QWidget *DocumenteMeleScreen::_tileDocument(const DocumentMeu &d, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardDocument"_s);
    card->setProperty("documentId", d.id);
    card->setStyleSheet(u"QFrame#cardDocument{background:white;border:1px solid #E0E0E0;border-radius:8px;}"_s);
    auto *l = new QHBoxLayout(card);
    const QColor c = culoareExtensieDoc(d.extensie());
    auto *badge = textDoc(d.extensie().toUpper(),
                          u"background:%1;color:%2;border-radius:22px;font-size:10pt;font-weight:bold;border:none;"_s.arg(
                              transparentDoc(c), c.name()),
                          card);
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    l->addWidget(badge);

    auto *texte = new QVBoxLayout;
    texte->setSpacing(3);
    auto *r1 = new QHBoxLayout;
    auto *titlu = textDoc(d.titlu, u"font-weight:500;border:none;"_s, card);
    titlu->setObjectName(u"titluDocument"_s);
    r1->addWidget(titlu, 1);
    const bool salvat = d.status == u"finalizat";
    auto *status = new QToolButton(card);
    status->setObjectName(u"statusDocument"_s);
    status->setText(salvat ? u"Salvat"_s : u"Nesalvat"_s);
    status->setIcon(kit::pictograma(salvat ? u"check_circle"_s : u"edit_note"_s,
                                    salvat ? contracte_ui::kVerde : contracte_ui::kPortocaliu, 14));
    status->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    status->setToolTip(salvat ? u"SALVAT — click pentru a-l face Nesalvat (poți reedita)"_s
                              : u"NESALVAT — click pentru a-l SALVA (blochează editări neintenționate)"_s);
    status->setStyleSheet(u"QToolButton{background:%1;color:%2;border:none;border-radius:10px;padding:2px 8px;font-weight:bold;}"_s.arg(
        salvat ? u"#C8E6C9"_s : u"#FFE0B2"_s, salvat ? u"#4CAF50"_s : u"#FF9800"_s));
    connect(status, &QToolButton::clicked, this, [this, d] { kit::ruleazaFundal(_toggleStatus(d)); });
    r1->addWidget(status);
    texte->addLayout(r1);

    auto *r2 = new QHBoxLayout;
    r2->setSpacing(6);
    r2->addWidget(textDoc(d.tipLabel(), u"background:#E8EAF6;color:#3F51B5;border-radius:8px;padding:1px 6px;font-size:8pt;border:none;"_s, card));
    if (d.numarDocument)
        r2->addWidget(textDoc(u"Nr: "_s + *d.numarDocument, u"border:none;"_s, card));
    if (d.numarDocument && d.dataDocument)
        r2->addWidget(textDoc(u" · "_s, u"color:#9E9E9E;border:none;"_s, card));
    if (d.dataDocument) {
        auto *data = textDoc(contracte::formatDataDocument(*d.dataDocument), u"border:none;"_s, card);
        data->setObjectName(u"dataDocument"_s);
        r2->addWidget(data);
    }
    r2->addStretch(1);
    texte->addLayout(r2);
    QString fisier = d.fisierNume + u" · "_s + d.dimensiuneFormatata();
    if (d.templateDenumire)
        fisier += u" · din \""_s + *d.templateDenumire + u'"';
    auto *f = textDoc(fisier, u"color:#757575;font-size:9pt;border:none;"_s, card);
    f->setObjectName(u"fisierDocument"_s);
    f->setToolTip(kit::tooltipSimplu(fisier));
    f->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texte->addWidget(f);
    l->addLayout(texte, 1);

    const auto buton = [card](const QString &icon, const QColor &cul, const QString &tip, const QString &nume) {
        auto *b = new QToolButton(card);
        b->setObjectName(nume);
        b->setToolTip(tip);
        b->setIcon(kit::pictograma(icon, cul, 20));
        b->setAutoRaise(true);
        return b;
    };
    QToolButton *word = buton(u"description"_s, contracte_ui::kIndigo, u"Editează conținut în Word"_s, u"editeazaWordDocument"_s);
    connect(word, &QToolButton::clicked, this, [this, d] { kit::ruleazaFundal(_editeazaInWord(d)); });
    l->addWidget(word);
    QToolButton *desc = buton(u"download"_s, kGriDoc, u"Descarcă"_s, u"descarcaDocument"_s);
    connect(desc, &QToolButton::clicked, this, [this, d] { kit::ruleazaFundal(_descarca(d)); });
    l->addWidget(desc);
    QToolButton *meniu = buton(u"more_vert"_s, kGriDoc, QString(), u"meniuDocument"_s);
    meniu->setPopupMode(QToolButton::InstantPopup);
    auto *m = new QMenu(meniu);
    m->addAction(kit::pictograma(u"edit"_s, contracte_ui::kIndigo, 18), u"Editează metadata"_s, this,
                 [this, d] { kit::ruleazaFundal(_formular(d)); })
        ->setObjectName(u"metadataDocument"_s);
    if (salvat) {
        QAction *a = m->addAction(kit::pictograma(u"delete"_s, QColor(0x9E, 0x9E, 0x9E), 18), u"Șterge (doar Nesalvat)"_s);
        a->setObjectName(u"stergeDocument"_s);
        a->setEnabled(false);
        QAction *hint = m->addAction(u"Click pe „Salvat\" întâi ca să-l faci Nesalvat"_s);
        hint->setEnabled(false);
        QFont mic = hint->font();
        mic.setPointSizeF(mic.pointSizeF() * 0.85);
        hint->setFont(mic);
    } else {
        m->addAction(kit::pictograma(u"delete"_s, contracte_ui::kRosu, 18), u"Șterge"_s, this,
                     [this, d] { kit::ruleazaFundal(_sterge(d)); })
            ->setObjectName(u"stergeDocument"_s);
    }
    meniu->setMenu(m);
    l->addWidget(meniu);
    return card;
}

void DocumenteMeleScreen::_arataRaspuns(const QJsonObject &reply, int ms)
{
    const bool ok = reply.value(u"success"_s) == QJsonValue(true);
    kit::snack(this, reply.value(u"message"_s).toString(), ok ? contracte_ui::kVerde : contracte_ui::kRosu, ms);
    if (ok)
        kit::ruleazaFundal(_incarca());
}

QCoro::Task<> DocumenteMeleScreen::_formular(std::optional<DocumentMeu> d)
{
    QPointer<DocumenteMeleScreen> self(this);
    auto *dlg = new QDialog(this);
    dlg->setObjectName(u"formularDocument"_s);
    dlg->setWindowTitle(d ? u"Editează document"_s : u"Document nou"_s);
    dlg->setMinimumWidth(520);
    auto *l = new QVBoxLayout(dlg);
    l->addWidget(textDoc(dlg->windowTitle(), u"font-size:14pt;font-weight:bold;"_s, dlg));
    const auto eticheta = [dlg, l](const QString &t) { l->addWidget(textDoc(t, u"color:#616161;"_s, dlg)); };
    eticheta(u"Tip *"_s);
    auto *tip = new QComboBox(dlg);
    tip->setObjectName(u"tipDocument"_s);
    for (const auto &[key, label] : contracte::tipuriDocument())
        tip->addItem(label, key);
    tip->setCurrentIndex(std::max(0, tip->findData(d ? d->tip : u"cerere"_s)));
    l->addWidget(tip);
    eticheta(u"Titlu *"_s);
    auto *titlu = new QLineEdit(d ? d->titlu : QString(), dlg);
    titlu->setObjectName(u"titluDocumentForm"_s);
    l->addWidget(titlu);
    auto *grila = new QGridLayout;
    grila->addWidget(textDoc(u"Număr"_s, u"color:#616161;"_s, dlg), 0, 0);
    grila->addWidget(textDoc(u"Data"_s, u"color:#616161;"_s, dlg), 0, 1);
    auto *numar = new QLineEdit(d ? d->numarDocument.value_or(QString()) : QString(), dlg);
    numar->setObjectName(u"numarDocumentForm"_s);
    grila->addWidget(numar, 1, 0);
    // Today for a new document and one without a date; none for a date that does not parse.
    auto zi = std::make_shared<std::optional<QDate>>(ceas::azi());
    if (d && d->dataDocument) {
        const QDate citita = QDate::fromString(d->dataDocument->left(10), u"yyyy-MM-dd"_s);
        *zi = citita.isValid() ? std::optional<QDate>(citita) : std::nullopt;
    }
    auto *data = new QPushButton(dlg);
    data->setObjectName(u"dataDocumentForm"_s);
    const auto arataZi = [data, zi] { data->setText(*zi ? zi->value().toString(u"dd.MM.yyyy"_s) : u"-"_s); };
    arataZi();
    connect(data, &QPushButton::clicked, dlg, [dlg, zi, arataZi] {
        auto *picker = new kit::DialogData(u"Data"_s, limiteDocumente(), zi->value_or(ceas::azi()), dlg);
        picker->setObjectName(u"pickerDataDocument"_s);
        QObject::connect(picker, &kit::DialogData::aleasa, dlg, [zi, arataZi](QDate z) {
            *zi = z;
            arataZi();
        });
        picker->open();
    });
    grila->addWidget(data, 1, 1);
    l->addLayout(grila);
    eticheta(u"Status"_s);
    auto *status = new QComboBox(dlg);
    status->setObjectName(u"statusDocumentForm"_s);
    status->addItem(u"Nesalvat (poate fi modificat)"_s, u"draft"_s);
    status->addItem(u"Salvat (blocat la modificare)"_s, u"finalizat"_s);
    status->setCurrentIndex(std::max(0, status->findData(d ? d->status : u"draft"_s)));
    l->addWidget(status);
    eticheta(u"Observații"_s);
    auto *obs = new QPlainTextEdit(d ? d->observatii.value_or(QString()) : QString(), dlg);
    obs->setObjectName(u"observatiiDocumentForm"_s);
    obs->setFixedHeight(obs->fontMetrics().lineSpacing() * 3 + 14);
    l->addWidget(obs);
    auto fisier = std::make_shared<std::optional<platform::PickedFile>>();
    auto *alege = new QPushButton(d ? u"Înlocuiește fișier ("_s + d->fisierNume + u")"_s : u"Alege fișier *"_s, dlg);
    alege->setObjectName(u"alegeFisierDocument"_s);
    alege->setIcon(kit::pictograma(u"attach_file"_s, contracte_ui::kIndigo, 18));
    connect(alege, &QPushButton::clicked, dlg, [dlg, alege, fisier] {
        const std::optional<platform::PickedFile> ales = contracte::FilePickerHelper::pickDocument(
            dlg, {u"doc"_s, u"docx"_s, u"pdf"_s, u"xls"_s, u"xlsx"_s, u"rtf"_s, u"odt"_s, u"txt"_s},
            u"Selectează fișierul documentului"_s);
        if (!ales)
            return;   // cancelling keeps an earlier choice
        *fisier = ales;
        alege->setText(u"Fișier nou: "_s + ales->name);
    });
    l->addWidget(alege);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    auto *anuleaza = new QPushButton(u"Anulează"_s, dlg);
    anuleaza->setObjectName(u"anuleaza"_s);
    auto *salveaza = new QPushButton(u"Salvează"_s, dlg);
    salveaza->setObjectName(u"salveaza"_s);
    butoane->addWidget(anuleaza);
    butoane->addWidget(salveaza);
    l->addLayout(butoane);
    connect(anuleaza, &QPushButton::clicked, dlg, &QDialog::reject);
    const bool nou = !d;
    connect(salveaza, &QPushButton::clicked, dlg, [dlg, titlu, fisier, nou] {
        if (titlu->text().trimmed().isEmpty()) {
            kit::snack(dlg, u"Titlul e obligatoriu"_s, contracte_ui::kRosu);
            return;
        }
        if (nou && !*fisier) {
            kit::snack(dlg, u"Selectează un fișier"_s, contracte_ui::kRosu);
            return;
        }
        dlg->accept();
    });
    QPointer<QDialog> pd(dlg);
    const int rezultat = co_await kit::raspunsDialog(dlg);
    if (!pd)
        co_return;
    pd->deleteLater();
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    const QString tipAles = tip->currentData().toString();
    const QString titluText = titlu->text().trimmed();
    const QString numarText = numar->text().trimmed();
    const QString obsText = obs->toPlainText().trimmed();
    const QString statusAles = status->currentData().toString();
    const std::optional<QString> ziText =
        *zi ? std::optional<QString>(zi->value().toString(u"yyyy-MM-dd"_s)) : std::nullopt;
    const auto orNone = [](const QString &t) { return t.isEmpty() ? std::nullopt : std::optional<QString>(t); };
    QJsonObject reply;
    if (nou) {
        const platform::PickedFile ales = **fisier;
        const std::optional<QString> nr = orNone(numarText);
        const std::optional<QString> ob = orNone(obsText);
        reply = co_await contracte::DocumenteService::upload(tipAles, titluText, ales.name, ales.bytes, nr, ziText, ob,
                                                              statusAles);
    } else {
        contracte::ModificareDocument m;
        m.tip = tipAles;
        m.titlu = titluText;
        m.numarDocument = numarText;   // always sent, so that they can be cleared
        m.observatii = obsText;
        m.dataDocument = ziText;
        if (*fisier) {
            m.fisierNume = (*fisier)->name;
            m.fisierBytes = (*fisier)->bytes;
        }
        const qint64 id = d->id;
        reply = co_await contracte::DocumenteService::update(id, statusAles, std::move(m));
    }
    if (self)
        self->_arataRaspuns(reply);
}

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
        const QString m = reply.value(u"message"_s).toString();
        kit::snack(this, m.isEmpty() ? u"Eroare"_s : m, contracte_ui::kRosu);
    }
}

QCoro::Task<> DocumenteMeleScreen::_sterge(DocumentMeu d)
{
    QPointer<DocumenteMeleScreen> self(this);
    const QString text = u"Ștergi documentul \""_s + d.titlu + u"\"?"_s;
    const bool da = co_await kit::confirma(this, u"confirmaStergereDocument"_s, u"Confirmă ștergerea"_s, text,
                                           u"Șterge"_s, u"Anulează"_s, contracte_ui::kRosu);
    if (!self || !da)
        co_return;
    const QJsonObject reply = co_await contracte::DocumenteService::deleteDocument(d.id);
    if (self)
        self->_arataRaspuns(reply);
}

QCoro::Task<> DocumenteMeleScreen::_descarca(DocumentMeu d)
{
    QPointer<DocumenteMeleScreen> self(this);
    kit::snack(this, u"Se descarcă..."_s, QColor(), 1000);
    const std::optional<QByteArray> bytes = co_await contracte::DocumenteService::download(d.id);
    if (!self)
        co_return;
    if (!bytes) {
        kit::snack(this, u"Eroare la descărcare"_s, contracte_ui::kRosu);
        co_return;
    }
    contracte::salveazaDescarcat(this, *bytes, d.fisierNume, u"Salvează documentul"_s);
}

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
    const qint64 id = d.id;
    cerere.descarca = [id] { return contracte::DocumenteService::download(id); };
    cerere.incarca = [](const QByteArray &bytes, const QString &nume, qint64 idDoc) {
        return contracte::DocumenteService::uploadBlob(bytes, nume, idDoc);
    };
    cerere.reincarca = [self] {
        if (self)
            kit::ruleazaFundal(self->_incarca());
    };
    const QPointer<QWidget> ecran(this);
    co_await contracte::editeazaInWord(ecran, std::move(cerere));
}
