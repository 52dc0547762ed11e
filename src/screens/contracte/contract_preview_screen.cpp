#include "screens/contracte/contract_preview_screen.h"

#include "core/api/api_errors.h"
#include "core/contracte/contract_pdf.h"
#include "core/contracte/contracte_service.h"
#include "platform/ui/desktop_opener.h"
#include "screens/contracte/contracte_ui.h"
#include "services/docx_generator.h"
#include "widgets/bara_ecran.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/text_crescator.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *campSemnaturaPreview(const QString &nume, const QString &text, bool bold, Qt::Alignment aliniere,
                                QWidget *parent)
{
    auto *c = new QLineEdit(text, parent);
    c->setObjectName(nume);
    c->setAlignment(aliniere);
    c->setMinimumWidth(320);
    c->setCursorPosition(0);
    QFont f = c->font();
    f.setPointSizeF(9.5);
    f.setBold(bold);
    c->setFont(f);
    return c;
}

QFrame *separatorPreview(QWidget *parent)
{
    auto *s = new QFrame(parent);
    s->setFrameShape(QFrame::VLine);
    s->setStyleSheet(u"color:rgba(255,255,255,0.5);"_s);
    return s;
}

} // namespace

ContractPreviewScreen::ContractPreviewScreen(Contract contract, QList<QJsonObject> moduleAtasate,
                                             std::optional<Client> client, QWidget *parent)
    : QWidget(parent), m_contract(std::move(contract)), m_atasate(std::move(moduleAtasate)), m_client(std::move(client))
{
    setObjectName(u"contractPreviewScreen"_s);
    m_aplicaSemnatura = m_contract.aplicaSemnatura;
    m_aplicaStampila = m_contract.aplicaSemnatura;

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    kit::BaraEcran bara = kit::baraEcran(u"Vizionare contract"_s, this, contracte_ui::kIndigo);
    m_chip = new QLabel(bara.bara);
    m_chip->setObjectName(u"statusContinut"_s);
    m_chip->setFixedHeight(22);
    bara.layout->addWidget(m_chip, 0, Qt::AlignVCenter);
    m_editeaza = contracte_ui::butonIcon(u"edit"_s, u"Editează contractul"_s, u"editeazaContinut"_s, bara.bara);
    bara.layout->addWidget(m_editeaza);
    m_salveaza = contracte_ui::butonIcon(u"save"_s, u"Salvează conținutul"_s, u"salveazaContinut"_s, bara.bara);
    bara.layout->addWidget(m_salveaza);
    auto *inel = new QProgressBar(bara.bara);
    inel->setRange(0, 0);
    inel->setTextVisible(false);
    inel->setFixedSize(22, 6);
    m_inSalvare = inel;
    bara.layout->addWidget(m_inSalvare);
    bara.layout->addWidget(separatorPreview(bara.bara));
    auto *pdf = contracte_ui::butonIcon(u"picture_as_pdf"_s, u"PDF"_s, u"printeazaPdf"_s, bara.bara);
    bara.layout->addWidget(pdf);
    auto *word = contracte_ui::butonIcon(u"description"_s, u"Word"_s, u"exportaWord"_s, bara.bara);
    bara.layout->addWidget(word);
    bara.layout->addWidget(separatorPreview(bara.bara));
    m_meniuSemnatura = contracte_ui::butonIcon(u"draw"_s, u"Semnătură & Ștampilă"_s, u"meniuSemnatura"_s, bara.bara);
    m_meniuSemnatura->setPopupMode(QToolButton::InstantPopup);
    auto *meniu = new QMenu(m_meniuSemnatura);
    meniu->setObjectName(u"meniuSemnaturaStampila"_s);
    QAction *aSemn = meniu->addAction(u"Aplică semnătura"_s);
    aSemn->setData(u"semnatura"_s);
    QAction *aStamp = meniu->addAction(u"Aplică ștampila"_s);
    aStamp->setData(u"stampila"_s);
    connect(meniu, &QMenu::aboutToShow, this, [this, aSemn, aStamp] {
        const auto icon = [](bool on) {
            return on ? kit::pictograma(u"check_box"_s, contracte_ui::kVerde, 20)
                      : kit::pictograma(u"check_box_outline_blank"_s, QColor(0x9E, 0x9E, 0x9E), 20);
        };
        aSemn->setIcon(icon(m_aplicaSemnatura));
        aStamp->setIcon(icon(m_aplicaStampila));
    });
    connect(meniu, &QMenu::triggered, this, [this](QAction *a) { _comuta(a->data().toString()); });
    m_meniuSemnatura->setMenu(meniu);
    bara.layout->addWidget(m_meniuSemnatura);
    root->addWidget(bara.bara);
    connect(m_editeaza, &QToolButton::clicked, this, [this] { _editeaza(); });
    connect(m_salveaza, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    connect(pdf, &QToolButton::clicked, this, [this] { _printeaza(); });
    connect(word, &QToolButton::clicked, this, [this] { _exportaWord(); });

    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    auto *scroll = new QScrollArea(m_pagini);
    scroll->setObjectName(u"foaieContract"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(u"QScrollArea#foaieContract > QWidget > QWidget{background:#F5F5F5;}"_s);
    auto *fundal = new QWidget(scroll);
    auto *fl = new QHBoxLayout(fundal);
    fl->setContentsMargins(16, 16, 16, 16);
    auto *foaie = new QFrame(fundal);
    foaie->setObjectName(u"foaie"_s);
    foaie->setMaximumWidth(800);
    foaie->setStyleSheet(u"#foaie{background:white;}"_s);
    auto *umbra = new QGraphicsDropShadowEffect(foaie);
    umbra->setBlurRadius(12);
    umbra->setOffset(0, 2);
    umbra->setColor(QColor(0, 0, 0, 40));
    foaie->setGraphicsEffect(umbra);
    fl->addWidget(foaie, 1);
    auto *l = new QVBoxLayout(foaie);
    l->setContentsMargins(40, 40, 40, 40);
    auto *titlu = new QLabel(u"Contract prestări servicii informatice"_s, foaie);
    titlu->setAlignment(Qt::AlignCenter);
    titlu->setWordWrap(true);
    titlu->setStyleSheet(u"font-size:17pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    auto *nr = new QLabel(u"NR: "_s + m_contract.numarContract + u" din "_s
                              + contracte::dataDocument(m_contract, u"dd-MM-yyyy"_s),
                          foaie);
    nr->setObjectName(u"numarFoaie"_s);
    nr->setTextFormat(Qt::PlainText);
    nr->setAlignment(Qt::AlignCenter);
    nr->setStyleSheet(u"font-size:11pt;font-weight:bold;"_s);
    l->addWidget(nr);
    l->addSpacing(16);
    m_blocuri = new QVBoxLayout;
    m_blocuri->setSpacing(6);
    l->addLayout(m_blocuri);
    l->addSpacing(16);
    auto *linie = new QFrame(foaie);
    linie->setFrameShape(QFrame::HLine);
    linie->setStyleSheet(u"color:#BDBDBD;"_s);
    l->addWidget(linie);
    l->addSpacing(12);

    auto *semnaturi = new QHBoxLayout;
    auto *stanga = new QVBoxLayout;
    m_prestator = campSemnaturaPreview(u"prestator"_s, contracte::Semnatari().prestator, true, Qt::AlignLeft, foaie);
    stanga->addWidget(m_prestator);
    m_imagini = new QLabel(foaie);
    m_imagini->setObjectName(u"imaginiSemnatura"_s);
    stanga->addWidget(m_imagini);
    auto *linieStanga = new QFrame(foaie);
    linieStanga->setFixedSize(200, 1);
    linieStanga->setStyleSheet(u"background:black;"_s);
    stanga->addWidget(linieStanga);
    stanga->addStretch(1);
    semnaturi->addLayout(stanga);
    semnaturi->addStretch(1);
    auto *dreapta = new QVBoxLayout;
    auto *benef = new QLabel(u"BENEFICIAR,"_s, foaie);
    benef->setStyleSheet(u"font-weight:bold;"_s);
    dreapta->addWidget(benef, 0, Qt::AlignRight);
    m_beneficiar = campSemnaturaPreview(u"beneficiar"_s, m_client ? m_client->denumire : QString(), false,
                                        Qt::AlignRight, foaie);
    dreapta->addWidget(m_beneficiar, 0, Qt::AlignRight);
    m_functie = campSemnaturaPreview(u"beneficiarFunctie"_s, contracte::Semnatari().beneficiarFunctie, false,
                                     Qt::AlignRight, foaie);
    dreapta->addWidget(m_functie, 0, Qt::AlignRight);
    dreapta->addSpacing(16);
    auto *linieDreapta = new QFrame(foaie);
    linieDreapta->setFixedSize(200, 1);
    linieDreapta->setStyleSheet(u"background:black;"_s);
    dreapta->addWidget(linieDreapta, 0, Qt::AlignRight);
    dreapta->addStretch(1);
    semnaturi->addLayout(dreapta);
    l->addLayout(semnaturi);
    l->addStretch(1);
    scroll->setWidget(fundal);
    m_pagini->addWidget(scroll);
    root->addWidget(m_pagini, 1);
    for (QLineEdit *c : {m_prestator, m_beneficiar, m_functie})
        connect(c, &QLineEdit::textChanged, this, [this] { _schimbat(); });

    _aratBara();
    _aratSemnaturi();
    _incarcaFont();
    kit::ruleazaFundal(_incarcaImaginiDinDB());
    kit::ruleazaFundal(_incarcaContinut());
}

contracte::Semnatari ContractPreviewScreen::semnatari() const
{
    contracte::Semnatari s;
    s.prestator = m_prestator->text();
    s.beneficiar = m_beneficiar->text();
    s.beneficiarFunctie = m_functie->text();
    s.aplicaSemnatura = m_aplicaSemnatura;
    s.aplicaStampila = m_aplicaStampila;
    return s;
}

QString ContractPreviewScreen::textStatus() const
{
    return !m_stare.editing || m_stare.saved ? u"Salvat"_s : u"Ciornă"_s;
}

void ContractPreviewScreen::_schimbat()
{
    if (m_umplere || m_stare.modified)
        return;
    m_stare.modified = true;
    m_stare.saved = false;
    _aratBara();
}

void ContractPreviewScreen::_aratBara()
{
    const bool salvat = textStatus() == u"Salvat";
    m_chip->setText(textStatus());
    m_chip->setStyleSheet(u"background:%1;color:white;font-size:8pt;border-radius:10px;padding:2px 10px;"_s.arg(
        salvat ? contracte_ui::kVerde.name() : contracte_ui::kPortocaliu.name()));
    m_chip->setVisible(!m_stare.loading);
    m_editeaza->setVisible(!m_stare.loading && !m_stare.editing);
    m_salveaza->setVisible(!m_stare.loading && m_stare.editing && !m_stare.saving);
    m_inSalvare->setVisible(m_stare.editing && m_stare.saving);
    const bool activ = m_aplicaSemnatura || m_aplicaStampila;
    m_meniuSemnatura->setIcon(kit::pictograma(u"draw"_s, activ ? QColor(0x69, 0xF0, 0xAE) : QColor(Qt::white), 22));
    const bool editabil = m_stare.editing;
    for (kit::TextCrescator *c : m_controllers) {
        c->setReadOnly(!editabil);
        c->setStyleSheet(editabil ? u"QTextEdit{border:1px solid #BDBDBD;border-radius:4px;background:#FAFAFA;}"_s
                                  : u"QTextEdit{border:none;background:white;}"_s);
    }
    for (QLineEdit *c : {m_prestator, m_beneficiar, m_functie}) {
        c->setReadOnly(!editabil);
        c->setFrame(editabil);
    }
    m_pagini->setCurrentIndex(m_stare.loading ? 0 : 1);
}

void ContractPreviewScreen::_aratSemnaturi()
{
    const bool semn = m_aplicaSemnatura && m_semnatura;
    const bool stamp = m_aplicaStampila && m_stampila;
    if (!semn && !stamp) {
        m_imagini->setPixmap({});
        m_imagini->setFixedSize(200, 40);
        return;
    }
    QPixmap p(200, 100);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto deseneaza = [&painter](const QByteArray &bytes, const QRect &loc) {
        const QImage img = QImage::fromData(bytes);
        if (img.isNull())
            return;
        const QSize s = img.size().scaled(loc.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(loc.topLeft(), s), img);
    };
    if (stamp)
        deseneaza(*m_stampila, QRect(0, 0, 85, 85));
    if (semn)
        deseneaza(*m_semnatura, QRect(30, 18, 100, 50));
    painter.end();
    m_imagini->setFixedSize(200, 100);
    m_imagini->setPixmap(p);
}

QCoro::Task<> ContractPreviewScreen::_incarcaContinut()
{
    QPointer<ContractPreviewScreen> self(this);
    std::optional<QList<QJsonObject>> continut;
    if (m_contract.id) {
        try {
            continut = co_await contracte::ContracteService::getContractContent(*m_contract.id);
        } catch (const std::exception &) {
            continut.reset();
        }
    }
    if (!self)
        co_return;
    if (continut && !continut->isEmpty()) {
        const contracte::ContinutCitit citit = contracte::citesteContinut(*continut, semnatari());
        if (citit.semnatari) {
            m_prestator->setText(citit.semnatari->prestator);
            m_beneficiar->setText(citit.semnatari->beneficiar);
            m_functie->setText(citit.semnatari->beneficiarFunctie);
            for (QLineEdit *c : {m_prestator, m_beneficiar, m_functie})
                c->setCursorPosition(0);
            m_aplicaSemnatura = citit.semnatari->aplicaSemnatura;
            m_aplicaStampila = citit.semnatari->aplicaStampila;
        }
        m_moduleEditate = citit.module;
        // Setting the signer lines counted as a change; what was read is the saved text.
        m_stare.modified = false;
        m_stare.saved = true;
        _initControllers();
    } else {
        m_stare.editing = true;
        _initDinModule();
    }
    m_stare.loading = false;
    _aratBara();
    _aratSemnaturi();
}

void ContractPreviewScreen::_initDinModule()
{
    const Contract contract = m_contract;
    const std::optional<Client> client = m_client;
    m_moduleEditate = contracte::moduleDinAtasate(m_atasate, [contract, client](const QString &text) -> QString {
        return contracte::inlocuiestePlaceholdere(text, contract, client);
    });
    _initControllers();
}

void ContractPreviewScreen::_initControllers()
{
    while (QLayoutItem *it = m_blocuri->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    m_controllers.clear();
    QWidget *foaie = m_blocuri->parentWidget();
    for (qsizetype i = 0; i < m_moduleEditate.size(); ++i) {
        auto *eticheta = new QLabel(m_moduleEditate.at(i).value(u"titlu"_s).toString(), foaie);
        eticheta->setObjectName(u"titluBloc"_s);
        eticheta->setTextFormat(Qt::PlainText);
        eticheta->setWordWrap(true);
        eticheta->setStyleSheet(u"background:#E8EAF6;color:#283593;font-weight:bold;padding:6px 10px;border-radius:4px;"_s);
        m_blocuri->addWidget(eticheta);
        auto *camp = new kit::TextCrescator(foaie);
        camp->setObjectName(u"continutBloc"_s);
        m_umplere = true;
        camp->setText(m_moduleEditate.at(i).value(u"continut"_s).toString());
        m_umplere = false;
        connect(camp, &QTextEdit::textChanged, this, [this, camp] {
            if (m_umplere)
                return;
            const qsizetype index = m_controllers.indexOf(camp);
            if (index < 0 || index >= m_moduleEditate.size())
                return;
            m_moduleEditate[index].insert(u"continut"_s, camp->toPlainText());
            _schimbat();
        });
        m_controllers.append(camp);
        m_blocuri->addWidget(camp);
    }
}

QCoro::Task<> ContractPreviewScreen::_incarcaImaginiDinDB()
{
    QPointer<ContractPreviewScreen> self(this);
    try {
        QCoro::Task<std::optional<QByteArray>> semnatura = contracte::ContracteService::getSemnatura();
        QCoro::Task<std::optional<QByteArray>> stampila = contracte::ContracteService::getStampila();
        std::optional<QByteArray> s = co_await semnatura;
        std::optional<QByteArray> t = co_await stampila;
        if (!self)
            co_return;
        m_semnatura = std::move(s);
        m_stampila = std::move(t);
    } catch (const std::exception &) {
        co_return;
    }
    if (!self)
        co_return;
    _aratSemnaturi();
}

void ContractPreviewScreen::_incarcaFont()
{
    m_fonturi = contracte::fonturiDocument();
}

void ContractPreviewScreen::_editeaza()
{
    m_stare.editing = true;
    m_stare.saved = false;
    _aratBara();
}

void ContractPreviewScreen::_comuta(const QString &valoare)
{
    const bool semnatura = valoare == u"semnatura";
    if (semnatura ? !m_semnatura : !m_stampila) {
        kit::snack(this,
                   semnatura ? u"Încărcați semnătura din meniul principal (✏️)"_s
                             : u"Încărcați ștampila din meniul principal (✏️)"_s,
                   contracte_ui::kPortocaliu);
        return;
    }
    if (semnatura)
        m_aplicaSemnatura = !m_aplicaSemnatura;
    else
        m_aplicaStampila = !m_aplicaStampila;
    _aratBara();
    _aratSemnaturi();
}

QCoro::Task<> ContractPreviewScreen::_salveaza()
{
    if (!m_contract.id || m_stare.saving)
        co_return;
    QPointer<ContractPreviewScreen> self(this);
    m_stare.saving = true;
    _aratBara();
    const qint64 id = *m_contract.id;
    const contracte::Semnatari s = semnatari();
    const QList<QJsonObject> lista = contracte::continutDeSalvat(m_moduleEditate, s);
    const Contract actualizat = contracte::contractDupaSalvare(m_contract, s.aplicaSemnatura);
    const std::function<QCoro::Task<QJsonObject>()> salveaza = [id, lista]() {
        return contracte::ContracteService::saveContractContent(id, lista);
    };
    const std::function<QCoro::Task<QJsonObject>()> actualizeaza = [actualizat]() {
        return contracte::ContracteService::updateContract(actualizat);
    };
    contracte::RezultatSalvare r;
    QString eroare;
    try {
        r = co_await contracte::salveazaApoiActualizeaza(salveaza, actualizeaza);
    } catch (const std::exception &e) {
        eroare = u"Eroare: "_s + mesajEroare(e);
    }
    if (!self)
        co_return;
    m_stare.saving = false;
    if (!eroare.isEmpty()) {
        kit::snack(this, eroare, contracte_ui::kRosu);
    } else if (!r.salvat) {
        kit::snack(this, r.mesaj, contracte_ui::kRosu);
    } else {
        m_stare.editing = false;
        m_stare.saved = true;
        m_stare.modified = false;
        if (r.actualizat) {
            m_contract = actualizat;
            kit::snack(this, u"Conținut salvat"_s, contracte_ui::kVerde);
        } else {
            kit::snack(this, contracte::kPrefixActualizareEsuata + r.eroareActualizare.value_or(QString()),
                       contracte_ui::kRosu);
        }
    }
    _aratBara();
}

contracte::DocumentPdf ContractPreviewScreen::documentPdf() const
{
    contracte::DocumentPdf d;
    d.numar = m_contract.numarContract;
    d.data = contracte::dataDocument(m_contract, u"dd.MM.yyyy"_s);
    d.module = m_moduleEditate;
    d.semnatari = semnatari();
    d.semnatura = m_semnatura;
    d.stampila = m_stampila;
    d.fonturi = m_fonturi;
    return d;
}

QString ContractPreviewScreen::_printeaza()
{
    QString cale;
    try {
        const QByteArray bytes = contracte::genereazaPdf(documentPdf());
        cale = contracte::scrieInDesktop(contracte::numeFisierDocument(u"Contract_"_s, m_contract.numarContract, u".pdf"_s),
                                         bytes);
    } catch (const std::exception &e) {
        kit::snack(this, u"Eroare print: "_s + mesajEroare(e), contracte_ui::kRosu);
        return {};
    }
    platform::openFileWithDefaultHandler(cale);
    kit::snack(this, u"PDF deschis — folosiți Ctrl+P pentru print"_s, contracte_ui::kVerde);
    return cale;
}

QString ContractPreviewScreen::_exportaWord()
{
    const QString nume = contracte::numeFisierDocument(u"Contract_"_s, m_contract.numarContract, u".docx"_s);
    QString cale;
    try {
        QList<QVariantMap> module;
        for (const QJsonObject &m : m_moduleEditate)
            module.append(m.toVariantMap());
        const QByteArray bytes = DocxGenerator::genereaza(m_client ? m_client->denumire : QString(),
                                                          contracte::dataDocument(m_contract, u"dd-MM-yyyy"_s),
                                                          module, m_contract.numarContract);
        cale = contracte::scrieInDesktop(nume, bytes);
    } catch (const std::exception &e) {
        kit::snack(this, u"Eroare Word: "_s + mesajEroare(e), contracte_ui::kRosu);
        return {};
    }
    kit::snack(this, u"Word salvat pe Desktop: "_s + nume, contracte_ui::kVerde);
    return cale;
}
