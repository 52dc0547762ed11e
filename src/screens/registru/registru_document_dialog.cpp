#include "screens/registru/registru_document_dialog.h"

#include "core/app_theme.h"
#include "core/ceas.h"
#include "core/registru/registru_sesiune.h"
#include "platform/ui/file_dialogs.h"
#include "screens/registru/registru_comun.h"
#include "widgets/card_pliabil.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/verificare_camp.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QProgressBar>
#include <QRadioButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *campTextRegistru(const QString &nume, const QString &text, int limita, QWidget *parent)
{
    auto *camp = new QLineEdit(text.left(limita), parent);
    camp->setObjectName(nume);
    camp->setMaxLength(limita);
    return camp;
}

// The label, the field and its character counter.
QWidget *cuEticheta(const QString &eticheta, QWidget *camp, int limita, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *titlu = new QLabel(eticheta, w);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setWordWrap(true);
    kit::ton(titlu, kit::Ton::secundar);
    titlu->setStyleSheet(u"font-size:9pt;"_s);
    l->addWidget(titlu);
    l->addWidget(camp);
    if (limita > 0) {
        auto *contor = new QLabel(w);
        contor->setObjectName(camp->objectName() + u"Contor"_s);
        contor->setAlignment(Qt::AlignRight);
        kit::ton(contor, kit::Ton::secundar);
        contor->setStyleSheet(u"font-size:8pt;"_s);
        auto arata = [contor, limita](qsizetype n) { contor->setText(u"%1/%2"_s.arg(n).arg(limita)); };
        if (auto *linie = qobject_cast<QLineEdit *>(camp)) {
            QObject::connect(linie, &QLineEdit::textChanged, contor, [arata](const QString &t) { arata(t.size()); });
            arata(linie->text().size());
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(camp)) {
            QObject::connect(text, &QPlainTextEdit::textChanged, contor,
                             [arata, text] { arata(text->toPlainText().size()); });
            arata(text->toPlainText().size());
        }
        l->addWidget(contor);
    }
    return w;
}

QProgressBar *cercDetaliu(QWidget *parent, int latime)
{
    auto *cerc = new QProgressBar(parent);
    cerc->setRange(0, 0);
    cerc->setTextVisible(false);
    cerc->setFixedSize(latime, latime);
    return cerc;
}

// A dialog's filled action: the button boxes show their buttons as text otherwise.
void plinRegistru(QPushButton *buton, const QColor &culoare = AppTheme::primary)
{
    kit::butonInCuloare(buton, culoare);
}

QList<ElementLista> listaDinSesiune(const RegistruSesiune &sesiune, int care)
{
    if (!sesiune.liste())
        return {};
    const Liste &l = *sesiune.liste();
    return care == 0 ? l.compartimente : care == 1 ? l.modRezolvare : l.destinatar;
}

} // namespace

RegistruFormDialog::RegistruFormDialog(RegistruSesiune &sesiune, int idAnul, std::optional<DocumentRegistru> document,
                                       std::optional<DocumentRegistru> sursa, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_idAnul(idAnul), m_document(std::move(document))
{
    setObjectName(u"registruFormDialog"_s);
    setWindowTitle(registru::titluFormular(m_document ? &*m_document : nullptr, sursa ? &*sursa : nullptr));
    setModal(true);
    resize(680, 640);
    const DocumentRegistru *din = m_document ? &*m_document : sursa ? &*sursa : nullptr;
    const registru::CampuriIntrare start = din ? registru::CampuriIntrare::din(*din) : registru::CampuriIntrare{};
    if (!m_document)
        m_data = ceas::azi();
    m_dataEmitent = start.dataEmitent;
    m_dataExpedierii = start.dataExpedierii;

    auto *exterior = new QVBoxLayout(this);
    auto *titlu = new QLabel(windowTitle(), this);
    titlu->setObjectName(u"titluFormular"_s);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    exterior->addWidget(titlu);
    auto *derulare = new QScrollArea(this);
    derulare->setWidgetResizable(true);
    derulare->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(derulare);
    auto *l = new QVBoxLayout(continut);
    derulare->setWidget(continut);
    exterior->addWidget(derulare, 1);

    if (!m_document && sursa) {
        auto *cutie = new QFrame(continut);
        cutie->setObjectName(u"cutieCopie"_s);
        kit::suprafata(cutie, kit::Suprafata::info);
        auto *cl = new QHBoxLayout(cutie);
        cl->setContentsMargins(10, 8, 10, 8);
        auto *semn = new QLabel(cutie);
        semn->setPixmap(kit::pixmapPictograma(u"content_copy"_s, AppTheme::primary, 18));
        cl->addWidget(semn, 0, Qt::AlignTop);
        auto *nota = new QLabel(cutie);
        nota->setObjectName(u"notaCopie"_s);
        nota->setTextFormat(Qt::PlainText);
        nota->setWordWrap(true);
        nota->setText(u"Datele sunt copiate de la nr. "_s + QString::number(sursa->numarul)
                      + u". Modificați doar ce diferă."_s + (sursa->areFisier ? u" Documentul atașat nu se copiază."_s : QString()));
        cl->addWidget(nota, 1);
        l->addWidget(cutie);
    }
    const DrepturiRegistru drepturi = m_sesiune.profil() ? m_sesiune.profil()->drepturi : DrepturiRegistru{};
    if (!m_document) {
        auto *rand = new QHBoxLayout;
        auto *data = new CampDataRegistru(u"Data de intrare"_s, m_data, false, ceas::azi(), continut);
        data->setObjectName(u"dataIntrare"_s);
        connect(data, &CampDataRegistru::laSchimbare, this, [this, data](std::optional<QDate> d) {
            if (d)
                m_data = d;
            data->setValoare(m_data);
        });
        rand->addWidget(data, 1);
        auto *nota = new QLabel(drepturi.modifica ? u"Numărul îl dă registrul la salvare."_s
                                                  : u"Numărul îl dă registrul la salvare. Verificați datele: după "
                                                    u"înregistrare, corecturile le face doar secretarul-șef."_s,
                                continut);
        nota->setObjectName(u"notaNumar"_s);
        nota->setWordWrap(true);
        nota->setStyleSheet(u"font-size:12px;"_s);
        rand->addWidget(nota, 1);
        l->addLayout(rand);
    } else {
        auto *linie = new QLabel(u"Numărul "_s + QString::number(m_document->numarul) + u" din "_s
                                     + registru::dataRo(m_document->data),
                                 continut);
        linie->setObjectName(u"liniaNumar"_s);
        l->addWidget(linie);
    }

    m_emitent = campTextRegistru(u"emitent"_s, start.emitent, 100, continut);
    l->addWidget(cuEticheta(u"Emitent"_s, m_emitent, 100, continut));

    auto *grila = new QGridLayout;
    m_numarEmitent = campTextRegistru(u"numarEmitent"_s, start.numarEmitent, 45, continut);
    grila->addWidget(cuEticheta(u"Nr. document emitent"_s, m_numarEmitent, 45, continut), 0, 0);
    auto *dataEmitent = new CampDataRegistru(u"Data document emitent"_s, m_dataEmitent, true, std::nullopt, continut);
    dataEmitent->setObjectName(u"dataEmitent"_s);
    connect(dataEmitent, &CampDataRegistru::laSchimbare, this, [this, dataEmitent](std::optional<QDate> d) {
        m_dataEmitent = d;
        dataEmitent->setValoare(d);
    });
    grila->addWidget(dataEmitent, 0, 1, Qt::AlignTop);
    l->addLayout(grila);

    m_continut = new QPlainTextEdit(start.continutPeScurt.left(240), continut);
    m_continut->setObjectName(u"continut"_s);
    connect(m_continut, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_continut->toPlainText();
        if (text.size() > 240) {
            m_continut->setPlainText(text.left(240));
            m_continut->moveCursor(QTextCursor::End);
        }
    });
    // Two lines at first, growing to four as the text wraps; beyond that it scrolls.
    const auto inaltime = [this] {
        int linii = 0;
        for (QTextBlock b = m_continut->document()->begin(); b.isValid(); b = b.next())
            linii += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
        const QMargins m = m_continut->contentsMargins();
        const int h = m_continut->fontMetrics().lineSpacing() * std::clamp(linii, 2, 4)
                      + int(2 * m_continut->document()->documentMargin()) + m.top() + m.bottom() + 2;
        if (m_continut->height() != h)
            m_continut->setFixedHeight(h);
    };
    connect(m_continut->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, inaltime);
    connect(m_continut, &QPlainTextEdit::textChanged, this, inaltime);
    inaltime();
    l->addWidget(cuEticheta(u"Conținut pe scurt"_s, m_continut, 240, continut));

    auto *grila2 = new QGridLayout;
    m_compartiment = new CampListaRegistru(u"Compartimentul"_s, listaDinSesiune(m_sesiune, 0), start.compartmentul,
                                           u"business"_s, continut);
    m_compartiment->setObjectName(u"compartiment"_s);
    grila2->addWidget(m_compartiment, 0, 0);
    auto *dataExp = new CampDataRegistru(u"Data expedierii"_s, m_dataExpedierii, true, std::nullopt, continut);
    dataExp->setObjectName(u"dataExpedierii"_s);
    connect(dataExp, &CampDataRegistru::laSchimbare, this, [this, dataExp](std::optional<QDate> d) {
        m_dataExpedierii = d;
        dataExp->setValoare(d);
    });
    grila2->addWidget(dataExp, 0, 1);
    m_modRezolvare = new CampListaRegistru(u"Modul de rezolvare"_s, listaDinSesiune(m_sesiune, 1),
                                           start.modulDeRezolvare, u"task_alt"_s, continut);
    m_modRezolvare->setObjectName(u"modRezolvare"_s);
    grila2->addWidget(m_modRezolvare, 1, 0);
    m_destinatar = new CampListaRegistru(u"Destinatar"_s, listaDinSesiune(m_sesiune, 2), start.destinatar,
                                         u"send"_s, continut);
    m_destinatar->setObjectName(u"destinatar"_s);
    grila2->addWidget(m_destinatar, 1, 1);
    l->addLayout(grila2);

    m_conexare = campTextRegistru(u"conexare"_s, start.nrDeConexare, 45, continut);
    l->addWidget(cuEticheta(u"Nr. de înregistrare la care se conexează și indicativul dosarului"_s, m_conexare, 45,
                            continut));
    m_eroare = new MesajRegistru(continut);
    l->addWidget(m_eroare);
    l->addStretch(1);

    auto *butoane = kit::subsolDialog(this);
    m_renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    m_renunta->setObjectName(u"renunta"_s);
    m_salveaza = butoane->addButton(nou() ? u"Înregistrează"_s : u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    plinRegistru(m_salveaza);
    kit::faraEnter(m_salveaza);
    m_renunta->setAutoDefault(false);
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { salveaza(); });
    auto *subsol = new QHBoxLayout;
    m_cercSalvare = cercDetaliu(this, 16);
    m_cercSalvare->setObjectName(u"cercSalvare"_s);
    subsol->addWidget(m_cercSalvare);
    subsol->addWidget(butoane, 1);
    exterior->addLayout(subsol);
    _arataSalvare(false);
    // The lists follow the session (a value list edited meanwhile).
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _reincarcaListe(); });
    // Esc and the title bar's close ask before what was typed or picked is lost; "Renunță"
    // is the user's own choice and closes at once.
    auto *garda = new kit::GardaModificari(this, [this, start = campuri().corp(), data = m_data] {
        return campuri().corp() != start || m_data != data;
    });
    garda->setButonSalvare(m_salveaza);
    m_emitent->setFocus();
}

void RegistruFormDialog::_reincarcaListe()
{
    m_compartiment->setElemente(listaDinSesiune(m_sesiune, 0));
    m_modRezolvare->setElemente(listaDinSesiune(m_sesiune, 1));
    m_destinatar->setElemente(listaDinSesiune(m_sesiune, 2));
}

registru::CampuriIntrare RegistruFormDialog::campuri() const
{
    registru::CampuriIntrare c;
    c.emitent = m_emitent->text();
    c.numarEmitent = m_numarEmitent->text();
    c.dataEmitent = m_dataEmitent;
    c.continutPeScurt = m_continut->toPlainText();
    c.compartmentul = m_compartiment->valoare();
    c.dataExpedierii = m_dataExpedierii;
    c.modulDeRezolvare = m_modRezolvare->valoare();
    c.destinatar = m_destinatar->valoare();
    c.nrDeConexare = m_conexare->text();
    return c;
}

void RegistruFormDialog::_arataSalvare(bool ruleaza)
{
    m_ruleaza = ruleaza;
    m_salveaza->setEnabled(!ruleaza);
    m_renunta->setEnabled(!ruleaza);
    // The save icon gives way to a small busy circle while the save runs.
    m_salveaza->setIcon(ruleaza ? QIcon() : kit::pictograma(u"save"_s, Qt::white, 18));
    m_cercSalvare->setVisible(ruleaza);
}

void RegistruFormDialog::reject()
{
    if (!m_ruleaza)
        QDialog::reject();
}

void RegistruFormDialog::salveaza()
{
    if (!m_ruleaza)
        _salveaza();
}

QCoro::Task<void> RegistruFormDialog::_salveaza()
{
    const registru::CampuriIntrare c = campuri();
    if (c.goale()) {
        m_eroare->arata(u"Completați emitentul sau conținutul pe scurt."_s);
        co_return;
    }
    QJsonObject corp = c.corp();
    _arataSalvare(true);
    m_eroare->arata(std::nullopt);
    const QPointer<RegistruFormDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie;
        if (m_document) {
            const int id = m_document->idDocument;
            operatie = [id, corp](RegistruApi &api) { return api.modifica(id, corp); };
        } else {
            corp.insert(u"id_anul"_s, m_idAnul);
            corp.insert(u"data"_s, registru::isoSauGol(m_data));
            operatie = [corp](RegistruApi &api) { return api.adauga(corp); };
        }
        const DocumentRegistru intrare = co_await sesiune.apel<DocumentRegistru>(operatie);
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        m_rezultat = intrare;
        _arataSalvare(false);
        Q_EMIT salvat(intrare);
        accept();
    } catch (const RegistruException &error) {
        if (!self)
            co_return;
        _arataSalvare(false);
        m_eroare->arata(error.message());
    } catch (...) {
        if (self)
            _arataSalvare(false);
    }
}

QCoro::Task<bool> arataNumarulRegistru(QWidget *context, DocumentRegistru intrare)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(u"numarRegistru"_s);
    dialog->setWindowTitle(u"Înregistrat"_s);
    auto *l = new QVBoxLayout(dialog);
    auto *titlu = new QLabel(u"Înregistrat"_s, dialog);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    l->addWidget(new QLabel(u"Numărul de înregistrare"_s, dialog), 0, Qt::AlignHCenter);
    auto *numar = new QLabel(QString::number(intrare.numarul), dialog);
    numar->setObjectName(u"numarul"_s);
    kit::ton(numar, kit::Ton::primar);
    numar->setStyleSheet(u"font-size:32pt;font-weight:bold;"_s);
    l->addWidget(numar, 0, Qt::AlignHCenter);
    auto *data = new QLabel(u"din "_s + registru::dataRo(intrare.data), dialog);
    data->setObjectName(u"dataNumar"_s);
    l->addWidget(data, 0, Qt::AlignHCenter);
    l->addSpacing(12);
    l->addWidget(new QLabel(u"Scrieți numărul și data pe document."_s, dialog), 0, Qt::AlignHCenter);
    auto *butoane = kit::subsolDialog(dialog);
    QPushButton *duplica = butoane->addButton(u"Duplică"_s, QDialogButtonBox::AcceptRole);
    duplica->setObjectName(u"duplica"_s);
    duplica->setFlat(true);
    duplica->setIcon(kit::pictograma(u"content_copy"_s, AppTheme::primary, 18));
    duplica->setToolTip(u"Înregistrare nouă cu aceleași date, la numărul următor"_s);
    QPushButton *gata = butoane->addButton(u"Gata"_s, QDialogButtonBox::RejectRole);
    gata->setObjectName(u"gata"_s);
    plinRegistru(gata);
    gata->setDefault(true);
    QObject::connect(duplica, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(gata, &QPushButton::clicked, dialog, &QDialog::reject);
    l->addWidget(butoane);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    co_return raspuns == QDialog::Accepted;
}

RegistruRezervaDialog::RegistruRezervaDialog(RegistruSesiune &sesiune, AnRegistru an, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_an(an)
{
    setObjectName(u"registruRezervaDialog"_s);
    setWindowTitle(u"Rezervă numere"_s);
    setMinimumWidth(460);
    auto *exterior = new QVBoxLayout(this);
    m_vederi = new QStackedWidget(this);
    exterior->addWidget(m_vederi);

    auto *cerere = new QWidget(m_vederi);
    auto *l = new QVBoxLayout(cerere);
    auto *titlu = new QLabel(u"Rezervă numere"_s, cerere);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    auto *explicatie = new QLabel(u"Numerele rezervate primesc data de azi și rămân în registru ca „de completat”. "
                                  u"Le completați mai târziu; pe cele pe care nu le mai folosiți, le anulați."_s,
                                  cerere);
    explicatie->setWordWrap(true);
    l->addWidget(explicatie);
    auto *pas = new QHBoxLayout;
    m_minus = new QPushButton(u"−"_s, cerere);
    m_minus->setObjectName(u"minus"_s);
    m_minus->setAccessibleName(u"Mai puține"_s);
    m_numar = new QLabel(cerere);
    m_numar->setObjectName(u"cate"_s);
    m_numar->setAlignment(Qt::AlignCenter);
    m_numar->setMinimumWidth(60);
    m_numar->setStyleSheet(u"font-size:24pt;font-weight:bold;"_s);
    m_plus = new QPushButton(u"+"_s, cerere);
    m_plus->setObjectName(u"plus"_s);
    m_plus->setAccessibleName(u"Mai multe"_s);
    pas->addStretch(1);
    pas->addWidget(m_minus);
    pas->addWidget(m_numar);
    pas->addWidget(m_plus);
    pas->addStretch(1);
    l->addLayout(pas);
    m_unitate = new QLabel(cerere);
    m_unitate->setObjectName(u"unitate"_s);
    m_unitate->setAlignment(Qt::AlignCenter);
    l->addWidget(m_unitate);
    m_eroare = new MesajRegistru(cerere);
    l->addWidget(m_eroare);
    auto *butoane = kit::subsolDialog(cerere);
    m_renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    m_renunta->setObjectName(u"renunta"_s);
    m_trimite = butoane->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_trimite->setObjectName(u"rezerva"_s);
    kit::faraEnter(m_trimite);
    plinRegistru(m_trimite);
    l->addWidget(butoane);
    m_vederi->addWidget(cerere);

    auto *rezultat = new QWidget(m_vederi);
    auto *r = new QVBoxLayout(rezultat);
    auto *titluRezultat = new QLabel(rezultat);
    titluRezultat->setObjectName(u"titluRezultat"_s);
    titluRezultat->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    r->addWidget(titluRezultat);
    m_chips = new QWidget(rezultat);
    m_chips->setObjectName(u"numereRezervate"_s);
    new kit::FlowLayout(m_chips, 8);
    r->addWidget(m_chips);
    auto *gata = new QPushButton(u"Gata"_s, rezultat);
    gata->setObjectName(u"gata"_s);
    plinRegistru(gata);
    r->addWidget(gata, 0, Qt::AlignRight);
    m_vederi->addWidget(rezultat);

    connect(m_minus, &QPushButton::clicked, this, [this] {
        m_cate = std::max(1, m_cate - 1);
        _redraw();
    });
    connect(m_plus, &QPushButton::clicked, this, [this] {
        m_cate = std::min(kMaxim, m_cate + 1);
        _redraw();
    });
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_trimite, &QPushButton::clicked, this, [this] { rezerva(); });
    connect(gata, &QPushButton::clicked, this, &QDialog::accept);
    _redraw();
}

void RegistruRezervaDialog::_redraw()
{
    m_numar->setText(QString::number(m_cate));
    m_unitate->setText(m_cate == 1 ? u"număr"_s : u"numere (cel mult 20 odată)"_s);
    m_trimite->setText(m_cate == 1 ? u"Rezervă 1 număr"_s : u"Rezervă "_s + QString::number(m_cate) + u" numere"_s);
    m_minus->setEnabled(!m_ocupat && m_cate > 1);
    m_plus->setEnabled(!m_ocupat && m_cate < kMaxim);
    m_trimite->setEnabled(!m_ocupat);
    m_renunta->setEnabled(!m_ocupat);
    if (!m_numere)
        return;
    setWindowTitle(m_numere->size() == 1 ? u"Numărul rezervat"_s : u"Numerele rezervate"_s);
    findChild<QLabel *>(u"titluRezultat"_s)->setText(windowTitle());
    for (int n : *m_numere) {
        auto *chip = new QLabel(QString::number(n), m_chips);
        chip->setObjectName(u"chipNumar"_s);
        chip->setStyleSheet(u"font-size:18pt;font-weight:bold;border:1px solid #90CAF9;border-radius:14px;"
                            u"padding:4px 14px;background:#E3F2FD;"_s);
        m_chips->layout()->addWidget(chip);
    }
    m_vederi->setCurrentIndex(1);
}

void RegistruRezervaDialog::rezerva()
{
    if (!m_ocupat)
        _rezerva();
}

QCoro::Task<void> RegistruRezervaDialog::_rezerva()
{
    m_ocupat = true;
    m_eroare->arata(std::nullopt);
    _redraw();
    const QPointer<RegistruRezervaDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    const int idAnul = m_an.idAnul;
    const int cate = m_cate;
    try {
        const std::function<QCoro::Task<QList<int>>(RegistruApi &)> operatie
            = [idAnul, cate](RegistruApi &api) { return api.rezerva(idAnul, cate); };
        const QList<int> numere = co_await sesiune.apel<QList<int>>(operatie);
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        m_ocupat = false;
        m_numere = numere;
        _redraw();
        Q_EMIT rezervate(numere);
    } catch (const RegistruException &error) {
        if (!self)
            co_return;
        m_ocupat = false;
        m_eroare->arata(error.message());
        _redraw();
    } catch (...) {
        if (self) {
            m_ocupat = false;
            _redraw();
        }
    }
}

namespace {

const QColor kDetaliuRosu(0xC6, 0x28, 0x28);
const QColor kDetaliuAmbra(0xB2, 0x6A, 0x00);

QLabel *textDetaliu(const QString &text, QWidget *parent, const QString &nume = {})
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!nume.isEmpty())
        l->setObjectName(nume);
    return l;
}

bool poatePrintaDetaliu(const RegistruSesiune &sesiune)
{
    return sesiune.profil() && sesiune.profil()->drepturi.printeaza;
}

} // namespace

// ---- the reason of a cancellation

_MotivAnulare::_MotivAnulare(QStringList motive, bool areFisier, QWidget *parent)
    : QDialog(parent), m_motive(std::move(motive))
{
    setObjectName(u"motivAnulare"_s);
    setWindowTitle(u"Motivul anulării"_s);
    setFixedWidth(460);
    auto *l = new QVBoxLayout(this);
    auto *titlu = textDetaliu(u"Motivul anulării"_s, this);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    m_grup = new QButtonGroup(this);
    for (qsizetype i = 0; i <= m_motive.size(); ++i) {
        auto *rand = new QRadioButton(i < m_motive.size() ? m_motive.at(i) : u"Alt motiv"_s, this);
        rand->setObjectName(u"motiv"_s);
        m_grup->addButton(rand, int(i));
        l->addWidget(rand);
    }
    m_alt = new QWidget(this);
    auto *alt = new QVBoxLayout(m_alt);
    alt->setContentsMargins(24, 0, 0, 0);
    m_scris = new QLineEdit(m_alt);
    m_scris->setObjectName(u"scrieMotivul"_s);
    m_scris->setPlaceholderText(u"Scrieți motivul"_s);
    m_scris->setMaxLength(145);
    alt->addWidget(textDetaliu(u"Scrieți motivul"_s, m_alt));
    alt->addWidget(m_scris);
    auto *contor = new QLabel(u"0/145"_s, m_alt);
    contor->setObjectName(u"contorMotiv"_s);
    contor->setAlignment(Qt::AlignRight);
    kit::ton(contor, kit::Ton::secundar);
    contor->setStyleSheet(u"font-size:8pt;"_s);
    connect(m_scris, &QLineEdit::textChanged, contor,
            [contor](const QString &t) { contor->setText(QString::number(t.size()) + u"/145"_s); });
    alt->addWidget(contor);
    m_alt->hide();
    l->addWidget(m_alt);
    QString nota = u"Numărul anulat rămâne în registru, cu mențiunea ANULAT; ce era scris se păstrează în istoric."_s;
    if (areFisier)
        nota += u" Documentul atașat se șterge definitiv de pe server."_s;
    auto *notaText = textDetaliu(nota, this, u"notaAnulare"_s);
    notaText->setStyleSheet(u"font-size:9pt;"_s);
    l->addWidget(notaText);
    m_eroare = new MesajRegistru(this);
    l->addWidget(m_eroare);
    auto *butoane = kit::subsolDialog(this);
    auto *renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    auto *anuleaza = butoane->addButton(u"Anulează numărul"_s, QDialogButtonBox::AcceptRole);
    anuleaza->setObjectName(u"anuleazaNumarul"_s);
    plinRegistru(anuleaza, kDetaliuRosu);
    // Cancels the number: a deliberate click, never the button Enter in the reason presses.
    kit::marcheazaDistructiv(anuleaza);
    l->addWidget(butoane);
    connect(m_grup, &QButtonGroup::idClicked, this, [this](int id) { alege(id); });
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(anuleaza, &QPushButton::clicked, this, [this] { confirma(); });
}

void _MotivAnulare::alege(int rand)
{
    if (rand < 0 || rand > m_motive.size())
        return;
    m_ales = rand < m_motive.size() ? m_motive.at(rand) : QString();
    if (QAbstractButton *b = m_grup->button(rand); b && !b->isChecked())
        b->setChecked(true);
    const bool alt = m_ales->isEmpty();
    m_alt->setVisible(alt);
    adjustSize(); // the field takes its room below the rows
    if (alt)
        m_scris->setFocus();
}

void _MotivAnulare::confirma()
{
    const std::optional<QString> motiv = registru::motivAles(m_ales, m_scris->text());
    if (!motiv) {
        m_eroare->arata(u"Alegeți sau scrieți motivul anulării."_s);
        return;
    }
    m_motiv = motiv;
    accept();
}

// ---- one entry's detail

RegistruDocumentDialog::RegistruDocumentDialog(RegistruSesiune &sesiune, int idDocument, QWidget *parent)
    : RegistruDocumentDialog(sesiune, idDocument, std::nullopt, parent)
{
}

RegistruDocumentDialog::RegistruDocumentDialog(RegistruSesiune &sesiune, const DocumentRegistru &rand, QWidget *parent)
    : RegistruDocumentDialog(sesiune, rand.idDocument, rand.numarul, parent)
{
}

RegistruDocumentDialog::RegistruDocumentDialog(RegistruSesiune &sesiune, int idDocument, std::optional<int> numarRand,
                                               QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_idDocument(idDocument), m_numarRand(numarRand)
{
    setObjectName(u"registruDocumentDialog"_s);
    auto *l = new QVBoxLayout(this);
    m_titlu = textDetaliu(u"Înregistrare"_s, this, u"titluDocument"_s);
    m_titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(m_titlu);
    m_stari = new QStackedWidget(this);
    auto *asteptare = new QWidget(m_stari);
    asteptare->setFixedHeight(160);
    auto *a = new QHBoxLayout(asteptare);
    a->addWidget(cercDetaliu(asteptare, 36), 0, Qt::AlignCenter);
    m_stari->addWidget(asteptare);
    auto *derulare = new QScrollArea(m_stari);
    derulare->setWidgetResizable(true);
    derulare->setFrameShape(QFrame::NoFrame);
    derulare->setMinimumWidth(740);
    derulare->setMinimumHeight(420);
    m_corp = new QWidget(derulare);
    m_corp->setObjectName(u"corpDocument"_s);
    m_corp->setFixedWidth(720);
    new QVBoxLayout(m_corp);
    derulare->setWidget(m_corp);
    m_stari->addWidget(derulare);
    l->addWidget(m_stari, 1);

    auto *subsol = new QHBoxLayout;
    m_anuleaza = new QPushButton(kit::pictograma(u"block"_s, kDetaliuRosu, 18), u"Anulează numărul"_s, this);
    m_anuleaza->setObjectName(u"anuleazaNumarul"_s);
    kit::varianta(m_anuleaza, kit::Varianta::pericolText);
    m_anuleaza->setAutoDefault(false);
    m_ataseaza = new QPushButton(kit::pictograma(u"attach_file"_s, AppTheme::primary, 18), QString(), this);
    m_ataseaza->setObjectName(u"ataseaza"_s);
    m_ataseaza->setStyleSheet(stilConturRegistru());
    m_duplica = new QPushButton(kit::pictograma(u"content_copy"_s, AppTheme::primary, 18), u"Duplică"_s, this);
    m_duplica->setObjectName(u"duplica"_s);
    m_duplica->setStyleSheet(stilConturRegistru());
    m_duplica->setToolTip(u"Înregistrare nouă cu aceleași date, la numărul următor"_s);
    m_modifica = new QPushButton(this);
    m_modifica->setObjectName(u"modifica"_s);
    m_modifica->setProperty("role", u"primary"_s);
    m_inchide = new QPushButton(u"Închide"_s, this);
    m_inchide->setObjectName(u"inchide"_s);
    m_inchide->setProperty("role", u"flat"_s);
    subsol->addWidget(m_anuleaza);
    subsol->addStretch(1);
    for (QPushButton *b : {m_ataseaza, m_duplica, m_modifica, m_inchide})
        subsol->addWidget(b);
    l->addLayout(subsol);

    connect(m_anuleaza, &QPushButton::clicked, this, [this] { anuleaza(); });
    connect(m_ataseaza, &QPushButton::clicked, this, [this] { ataseaza(); });
    connect(m_modifica, &QPushButton::clicked, this, [this] { modifica(); });
    connect(m_duplica, &QPushButton::clicked, this, [this] {
        m_duplicat = m_document;
        accept();
    });
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
    _redraw();
    _incarca();
}

QWidget *RegistruDocumentDialog::_banda(const QString &icoana, const QString &text, const QColor &culoare,
                                        const QString &nume)
{
    auto *banda = new QFrame(m_corp);
    banda->setObjectName(nume);
    kit::suprafataInCuloare(banda, QColor(culoare));
    auto *l = new QHBoxLayout(banda);
    auto *semn = new QLabel(banda);
    semn->setPixmap(kit::pixmapPictograma(icoana, culoare, 20));
    l->addWidget(semn, 0, Qt::AlignTop);
    auto *t = textDetaliu(text, banda, u"textBanda"_s);
    kit::textInCuloare(t, QColor(culoare));
    t->setStyleSheet(u"font-weight:600;"_s);
    l->addWidget(t, 1);
    return banda;
}

void RegistruDocumentDialog::_istoric(QVBoxLayout *l, const IstoricDocument &item)
{
    const registru::LiniiIstoric linii = registru::liniiIstoric(item);
    auto *titlu = textDetaliu(linii.titlu, l->parentWidget(), u"istoricTitlu"_s);
    titlu->setStyleSheet(u"font-weight:600;"_s);
    l->addWidget(titlu);
    if (linii.inainte) {
        auto *inainte = textDetaliu(*linii.inainte, l->parentWidget(), u"istoricInainte"_s);
        kit::ton(inainte, kit::Ton::secundar);
        inainte->setStyleSheet(u"font-size:9pt;"_s);
        l->addWidget(inainte);
    }
}

void RegistruDocumentDialog::_redraw()
{
    const std::optional<DocumentRegistru> &d = m_document;
    m_titlu->setText(d ? u"Nr. "_s + QString::number(d->numarul) + u" din "_s + registru::dataRo(d->data)
                       : u"Înregistrare"_s);
    setWindowTitle(m_titlu->text());
    const std::optional<LocFocus> focusCorp = m_corp->isAncestorOf(focusWidget()) ? locFocus(this) : std::nullopt;
    auto *l = static_cast<QVBoxLayout *>(m_corp->layout());
    // Out of the tree at once (a button may be the one being clicked), freed later.
    while (QLayoutItem *item = l->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    if (!d) {
        if (m_eroare) {
            auto *eroare = new MesajRegistru(m_corp);
            eroare->setObjectName(u"eroareDocument"_s);
            eroare->arata(m_eroare);
            l->addWidget(eroare);
            l->addStretch(1);
        }
        m_stari->setCurrentIndex(m_eroare ? 1 : 0);
    } else {
        m_stari->setCurrentIndex(1);
        if (d->anulat) {
            QString text = u"Număr anulat"_s;
            if (d->motivAnulare && !d->motivAnulare->isEmpty())
                text += u": "_s + *d->motivAnulare;
            l->addWidget(_banda(u"block"_s, text, kDetaliuRosu, u"bandaAnulat"_s));
        } else if (d->rezervat) {
            l->addWidget(_banda(u"bookmark"_s,
                                d->poateModifica
                                    ? u"Număr rezervat, încă necompletat. Completați-l sau anulați-l dacă nu îl mai folosiți."_s
                                    : u"Număr rezervat, încă necompletat. Îl completează secretarul-șef."_s,
                                kDetaliuAmbra, u"bandaRezervat"_s));
        }
        auto *tabel = new QWidget(m_corp);
        tabel->setObjectName(u"randuriDocument"_s);
        auto *g = new QGridLayout(tabel);
        g->setColumnMinimumWidth(0, 230);
        g->setColumnStretch(1, 1);
        const std::pair<const char16_t *, QString> randuri[] = {
            {u"Nr. de înregistrare", QString::number(d->numarul)},
            {u"Data de intrare", registru::dataRo(d->data)},
            {u"Emitent", registru::textSauGol(d->emitent)},
            {u"Nr. document emitent", registru::textSauGol(d->numarEmitent)},
            {u"Data document emitent", registru::dataRo(d->dataEmitent)},
            {u"Conținut pe scurt", registru::textSauGol(d->continutPeScurt)},
            {u"Compartimentul", registru::textSauGol(d->compartiment)},
            {u"Data expedierii", registru::dataRo(d->dataExpedierii)},
            {u"Modul de rezolvare", registru::textSauGol(d->modRezolvare)},
            {u"Destinatar", registru::textSauGol(d->destinatarNume)},
            {u"Nr. conexare / indicativ dosar", registru::textSauGol(d->nrDeConexare)},
            {u"Introdus de", registru::textSauGol(d->utilizatorNume)},
        };
        int r = 0;
        for (const auto &[eticheta, valoare] : randuri) {
            auto *e = textDetaliu(QString::fromUtf16(eticheta), tabel, u"etichetaRand"_s);
            e->setFixedWidth(230);
            kit::ton(e, kit::Ton::secundar);
            auto *v = textDetaliu(valoare, tabel, u"valoareRand"_s);
            v->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            g->addWidget(e, r, 0, Qt::AlignTop);
            g->addWidget(v, r, 1);
            ++r;
        }
        l->addWidget(tabel);
        if (!d->anulat && !d->poateModifica) {
            auto *nota = textDetaliu(u"Pentru o corectură sau o anulare, adresați-vă secretarului-șef."_s, m_corp,
                                     u"notaSecretar"_s);
            kit::ton(nota, kit::Ton::secundar);
            nota->setStyleSheet(u"font-size:9pt;"_s);
            l->addWidget(nota);
        }
        if (d->areFisier) {
            auto *randFisier = new QWidget(m_corp);
            auto *fisiere = new QHBoxLayout(randFisier);
            fisiere->setContentsMargins(0, 0, 0, 0);
            auto *deschide = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, kDetaliuRosu, 18),
                                             u"Deschide documentul atașat"_s, randFisier);
            deschide->setObjectName(u"deschideAtasat"_s);
            deschide->setStyleSheet(stilConturRegistru());
            deschide->setEnabled(!m_ocupat);
            connect(deschide, &QPushButton::clicked, this, [this] { deschideAtasat(); });
            fisiere->addWidget(deschide);
            if (d->poateStergeFisier) {
                auto *sterge = new QPushButton(kit::pictograma(u"delete"_s, kDetaliuRosu, 18), u"Șterge documentul"_s,
                                               randFisier);
                sterge->setObjectName(u"stergeDocumentul"_s);
                kit::varianta(sterge, kit::Varianta::pericolText);
                sterge->setAutoDefault(false);
                sterge->setEnabled(!m_ocupat);
                connect(sterge, &QPushButton::clicked, this, [this] { stergeFisier(); });
                fisiere->addWidget(sterge);
            }
            fisiere->addStretch(1);
            l->addWidget(randFisier);
        }
        auto *eroare = new MesajRegistru(m_corp);
        eroare->setObjectName(u"eroareDocument"_s);
        eroare->arata(m_eroare);
        l->addWidget(eroare);
        auto *succes = new MesajRegistru(m_corp);
        succes->setObjectName(u"succesDocument"_s);
        succes->arata(m_succes, true);
        l->addWidget(succes);
        if (!d->istoric.isEmpty()) {
            const QList<IstoricDocument> istoric = d->istoric;
            auto *card = new kit::CardPliabil(
                u"Istoric ("_s + QString::number(istoric.size()) + u')', QString(),
                [this, istoric](QWidget *parent) {
                    auto *corp = new QWidget(parent);
                    corp->setObjectName(u"istoricCorp"_s);
                    auto *li = new QVBoxLayout(corp);
                    li->setSpacing(2);
                    for (const IstoricDocument &item : istoric)
                        _istoric(li, item);
                    return corp;
                },
                m_deschisIstoric, m_corp);
            card->setObjectName(u"istoric"_s);
            connect(card, &kit::CardPliabil::comutat, this, [this](bool deschis) { m_deschisIstoric = deschis; });
            l->addWidget(card);
        }
        l->addStretch(1);
    }
    m_anuleaza->setVisible(d && d->poateAnula);
    m_ataseaza->setVisible(d && d->poateAtasa);
    m_duplica->setVisible(d && !d->anulat && !d->rezervat);
    m_modifica->setVisible(d && d->poateModifica);
    for (QPushButton *b : {m_anuleaza, m_ataseaza, m_duplica, m_modifica})
        b->setEnabled(!m_ocupat);
    if (d) {
        QString ataseaza = d->areFisier ? u"Înlocuiește PDF-ul"_s : u"Atașează PDF"_s;
        if (const std::optional<Profil> &p = m_sesiune.profil())
            ataseaza += u" (max. "_s + QString::number(p->unitate.mbFisier) + u" MB)"_s;
        m_ataseaza->setText(ataseaza);
        const bool completeaza = d->rezervat && !d->anulat;
        m_modifica->setText(completeaza ? u"Completează"_s : u"Modifică"_s);
        m_modifica->setIcon(kit::pictograma(completeaza ? u"edit_note"_s : u"edit"_s, Qt::white, 18));
    }
    // A control rebuilt or turned off hands its focus down the chain, where "Anulează
    // numărul" or "Șterge documentul" may wait: the focus goes where the user was instead.
    if (m_ocupat)
        m_inchide->setFocus(Qt::OtherFocusReason);
    else if (m_focusDeRevenit)
        _focusPe(std::exchange(m_focusDeRevenit, std::nullopt));
    else if (focusCorp)
        _focusPe(focusCorp);
}

void RegistruDocumentDialog::_focusPe(const std::optional<LocFocus> &loc)
{
    m_inchide->setFocus(Qt::OtherFocusReason);
    if (loc && loc->control != m_anuleaza->objectName() && loc->control != u"stergeDocumentul")
        focusInapoi(this, *loc, m_inchide);
}

QCoro::Task<void> RegistruDocumentDialog::_incarca()
{
    const QPointer<RegistruDocumentDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    const int id = m_idDocument;
    const std::optional<int> numarul = m_numarRand;
    try {
        const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie
            = [id, numarul](RegistruApi &api) { return api.document(id, numarul); };
        DocumentRegistru d = co_await sesiune.apel<DocumentRegistru>(operatie);
        if (!self)
            co_return;
        m_document = std::move(d);
    } catch (const RegistruException &error) {
        if (!self)
            co_return;
        m_eroare = error.message();
    }
    ++m_incarcari;
    _redraw();
}

QCoro::Task<void> RegistruDocumentDialog::_ocupatPana(std::function<QCoro::Task<void>()> lucru)
{
    const QPointer<RegistruDocumentDialog> self(this);
    m_focusDeRevenit = locFocus(this);
    m_ocupat = true;
    m_eroare.reset();
    _redraw();
    try {
        co_await lucru();
    } catch (const RegistruException &error) {
        if (self)
            m_eroare = error.message();
    }
    if (!self)
        co_return;
    m_ocupat = false;
    _redraw();
}

QCoro::Task<void> RegistruDocumentDialog::_actiune(std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> apel,
                                                   QString succes)
{
    m_succes.reset();
    const QPointer<RegistruDocumentDialog> self(this);
    const std::function<QCoro::Task<void>()> lucru = [this, self, &sesiune = m_sesiune, apel,
                                                      succes]() -> QCoro::Task<void> {
        co_await sesiune.apel<DocumentRegistru>(apel);
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        m_succes = succes;
        co_await _incarca();
    };
    co_await _ocupatPana(lucru);
}

QCoro::Task<void> RegistruDocumentDialog::_anuleaza()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    const QStringList motive = m_sesiune.liste() ? m_sesiune.liste()->motiveAnulare : QStringList();
    auto *dialog = new _MotivAnulare(motive, m_document->areFisier, this);
    const std::optional<QString> motiv = co_await rezultatDialogRegistru(dialog, &_MotivAnulare::motiv);
    if (!self || !motiv || m_ocupat)
        co_return;
    const int id = m_idDocument;
    const QString text = *motiv;
    const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie
        = [id, text](RegistruApi &api) { return api.anuleaza(id, text); };
    const QString succes = u"Numărul a fost anulat."_s;
    co_await _actiune(operatie, succes);
}

QCoro::Task<void> RegistruDocumentDialog::_stergeFisier()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    const QString text = u"Documentul atașat la nr. "_s + QString::number(m_document->numarul)
                         + u" se șterge definitiv de pe server și nu mai poate fi recuperat. Continuați?"_s;
    const QString eticheta = u"Șterge definitiv"_s;
    const QString titlu = u"Șterge documentul atașat"_s;
    const bool da = co_await confirmaRegistru(this, eticheta, text, titlu, true);
    if (!self || !da || m_ocupat)
        co_return;
    const int id = m_idDocument;
    const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie
        = [id](RegistruApi &api) { return api.stergeFisier(id); };
    const QString succes = u"Documentul atașat a fost șters definitiv."_s;
    co_await _actiune(operatie, succes);
}

QCoro::Task<void> RegistruDocumentDialog::_deschideAtasat()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    const int id = m_idDocument;
    const int numarul = m_document->numarul;
    const std::function<QCoro::Task<void>()> lucru = [this, self, &sesiune = m_sesiune, id,
                                                      numarul]() -> QCoro::Task<void> {
        const std::function<QCoro::Task<QByteArray>(RegistruApi &)> operatie
            = [id](RegistruApi &api) { return api.fisier(id); };
        const QByteArray pdf = co_await sesiune.apel<QByteArray>(operatie);
        if (!self)
            co_return;
        const QString baza = registru::numeBazaAtasat(numarul);
        if (poatePrintaDetaliu(sesiune)) {
            deschidePdfRegistru(this, pdf, baza);
            co_return;
        }
        // Only viewed: no copy of it is written anywhere. The page lies under the window's
        // dialogs, so this one steps aside until the page is closed.
        const QString titlu = u"Nr. "_s + QString::number(numarul) + u" — documentul atașat"_s;
        hide();
        co_await arataPdfRegistru(pdf, titlu, baza, false);
        if (self)
            show();
    };
    co_await _ocupatPana(lucru);
}

QCoro::Task<void> RegistruDocumentDialog::_ataseaza()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    const bool aveaFisier = m_document->areFisier;
    auto *dialog = new RegistruAtasareDialog(m_sesiune, *m_document, this);
    const std::optional<DocumentRegistru> rezultat = co_await rezultatDialogRegistru(dialog, &RegistruAtasareDialog::rezultat);
    if (!self || !rezultat)
        co_return;
    m_eroare.reset();
    m_succes = aveaFisier ? u"Documentul a fost înlocuit; cel vechi a fost șters."_s : u"Documentul a fost atașat."_s;
    co_await _incarca();
}

QCoro::Task<void> RegistruDocumentDialog::_modifica()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    auto *form = new RegistruFormDialog(m_sesiune, m_document->idAnul, m_document, std::nullopt, this);
    const std::optional<DocumentRegistru> salvat = co_await rezultatDialogRegistru(form, &RegistruFormDialog::rezultat);
    if (!self || !salvat)
        co_return;
    m_succes = u"Modificările au fost salvate."_s;
    co_await _incarca();
}

// ---- attaching the scanned PDF

RegistruAtasareDialog::RegistruAtasareDialog(RegistruSesiune &sesiune, DocumentRegistru document, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_document(std::move(document))
{
    setObjectName(u"registruAtasareDialog"_s);
    setFixedWidth(540);
    const bool are = m_document.areFisier;
    setWindowTitle((are ? u"Înlocuiește"_s : u"Atașează"_s) + u" documentul la nr. "_s
                   + QString::number(m_document.numarul));
    auto *l = new QVBoxLayout(this);
    auto *titlu = textDetaliu(windowTitle(), this, u"titluAtasare"_s);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    auto *info = new QHBoxLayout;
    auto *semn = new QLabel(this);
    semn->setPixmap(kit::pixmapPictograma(u"info"_s, AppTheme::primary, 18));
    info->addWidget(semn, 0, Qt::AlignTop);
    m_info = textDetaliu(QString(), this, u"infoAtasare"_s);
    info->addWidget(m_info, 1);
    l->addLayout(info);
    m_nota = textDetaliu(QString(), this, u"notaAtasare"_s);
    m_nota->setStyleSheet(u"font-weight:600;"_s);
    l->addWidget(m_nota);
    m_alege = new QPushButton(kit::pictograma(u"folder_open"_s, AppTheme::primary, 18), QString(), this);
    m_alege->setObjectName(u"alegeFisier"_s);
    m_alege->setStyleSheet(stilConturRegistru());
    l->addWidget(m_alege, 0, Qt::AlignLeft);

    m_stare = new QFrame(this);
    m_stare->setObjectName(u"stareFisier"_s);
    auto *st = new QVBoxLayout(m_stare);
    auto *rand = new QHBoxLayout;
    auto *pdf = new QLabel(m_stare);
    pdf->setPixmap(kit::pixmapPictograma(u"picture_as_pdf"_s, kDetaliuRosu, 22));
    rand->addWidget(pdf);
    m_numeText = new QLabel(m_stare);
    m_numeText->setObjectName(u"numeFisier"_s);
    m_numeText->setTextFormat(Qt::PlainText);
    kit::suprafata(m_numeText, kit::Suprafata::transparent);
    m_numeText->setStyleSheet(u"font-weight:600;"_s);
    m_numeText->setMinimumWidth(40);
    m_numeText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rand->addWidget(m_numeText, 1);
    m_marime = new QLabel(m_stare);
    m_marime->setObjectName(u"marimeFisier"_s);
    kit::suprafata(m_marime, kit::Suprafata::transparent);
    m_marime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_marime->setMinimumWidth(m_marime->fontMetrics().horizontalAdvance(u"9999,99 MB din 9999 MB"_s));
    rand->addWidget(m_marime);
    st->addLayout(rand);
    m_bara = new QProgressBar(m_stare);
    m_bara->setObjectName(u"baraMarime"_s);
    m_bara->setRange(0, 1000);
    m_bara->setTextVisible(false);
    m_bara->setFixedHeight(6);
    st->addWidget(m_bara);
    auto *rs = new QHBoxLayout;
    m_icoanaStare = new QLabel(m_stare);
    kit::suprafata(m_icoanaStare, kit::Suprafata::transparent);
    m_icoanaStare->setFixedSize(20, 20);
    rs->addWidget(m_icoanaStare, 0, Qt::AlignTop);
    m_textStare = textDetaliu(QString(), m_stare, u"textStare"_s);
    rs->addWidget(m_textStare, 1);
    st->addLayout(rs);
    l->addWidget(m_stare);

    m_eroare = new MesajRegistru(this);
    m_eroare->setObjectName(u"eroareAtasare"_s);
    l->addWidget(m_eroare);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    m_renunta = new QPushButton(u"Renunță"_s, this);
    m_renunta->setObjectName(u"renunta"_s);
    m_renunta->setProperty("role", u"flat"_s);
    butoane->addWidget(m_renunta);
    m_cerc = cercDetaliu(this, 16);
    m_cerc->setObjectName(u"cercTrimitere"_s);
    butoane->addWidget(m_cerc);
    m_trimiteButon = new QPushButton(kit::pictograma(u"upload"_s, Qt::white, 18),
                                     are ? u"Înlocuiește"_s : u"Atașează"_s, this);
    m_trimiteButon->setObjectName(u"trimite"_s);
    m_trimiteButon->setProperty("role", u"primary"_s);
    // "Înlocuiește" deletes the attached file: never the button Enter presses.
    m_trimiteButon->setAutoDefault(false);
    butoane->addWidget(m_trimiteButon);
    l->addLayout(butoane);

    connect(m_alege, &QPushButton::clicked, this, [this] { alege(); });
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_trimiteButon, &QPushButton::clicked, this, [this] { trimiteFisier(); });
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    _redraw();
}

int RegistruAtasareDialog::_mb() const
{
    return m_sesiune.profil() ? m_sesiune.profil()->unitate.mbFisier : 0;
}

void RegistruAtasareDialog::_redraw()
{
    const int mb = _mb();
    const bool modifica = m_sesiune.profil() && m_sesiune.profil()->drepturi.modifica;
    m_info->setText(u"un singur fișier PDF, de cel mult "_s + QString::number(mb) + u" MB."_s);
    if (m_document.areFisier)
        m_nota->setText(u"Documentul atașat acum se șterge definitiv de pe server; rămâne doar cel nou."_s);
    else if (!modifica)
        m_nota->setText(u"Documentul se atașează o singură dată: după trimitere, îl poate înlocui sau șterge doar "
                        u"secretarul-șef."_s);
    m_nota->setVisible(m_document.areFisier || !modifica);
    m_alege->setText(m_verificare ? u"Alege alt fișier…"_s : u"Alege fișierul PDF…"_s);
    m_alege->setEnabled(!m_trimite);
    m_renunta->setEnabled(!m_trimite);
    m_stare->setVisible(m_verificare.has_value());
    if (m_verificare) {
        // The limit may change with the session; the size and the signature stay.
        m_verificare->mb = mb;
        const registru::VerificareAtasare &v = *m_verificare;
        const QColor culoare = v.acceptat() ? AppTheme::success : AppTheme::error;
        kit::suprafataInCuloare(m_stare, QColor(culoare));
        const QString nume = m_nume.isEmpty() ? u"document.pdf"_s : m_nume;
        m_numeText->setText(m_numeText->fontMetrics().elidedText(nume, Qt::ElideMiddle, 300));
        m_numeText->setToolTip(kit::tooltipSimplu(nume));
        m_marime->setText(v.textMarime());
        m_bara->setValue(int(v.umplere() * 1000));
        kit::progresInCuloare(m_bara, culoare);
        m_icoanaStare->setPixmap(kit::pixmapPictograma(v.acceptat() ? u"check_circle"_s : u"error"_s, culoare, 18));
        m_textStare->setText(v.textStare());
        kit::textInCuloare(m_textStare, QColor(culoare));
        m_textStare->setStyleSheet(u"font-weight:600;"_s);
    }
    m_trimiteButon->setEnabled(m_verificare && m_verificare->acceptat() && !m_trimite);
    m_trimiteButon->setVisible(!m_trimite);
    m_cerc->setVisible(m_trimite);
}

void RegistruAtasareDialog::alege()
{
    if (m_trimite)
        return;
    const QString cale = dialoguriRegistru().pickPath(this, u"Alegeți documentul PDF"_s, {u"Documente PDF (*.pdf)"_s});
    if (cale.isEmpty())
        return;
    // The size first: a file over the limit is never read whole, only its signature.
    const QFileInfo info(cale);
    QFile fisier(cale);
    if (!info.isFile() || !fisier.open(QIODevice::ReadOnly))
        return;
    registru::VerificareAtasare v;
    v.mb = _mb();
    v.marime = info.size();
    const QByteArray inceput = fisier.peek(5);
    v.estePdf = registru::incepeCuPdf(inceput);
    QByteArray octeti;
    if (v.acceptat()) {
        octeti = fisier.readAll();
        if (octeti.size() != v.marime)
            return;
    }
    m_verificare = v;
    m_nume = info.fileName();
    m_octeti = std::move(octeti);
    m_eroare->arata(std::nullopt);
    _redraw();
    adjustSize(); // the state box takes its room
}

void RegistruAtasareDialog::trimiteFisier()
{
    if (!m_trimite && m_verificare && m_verificare->acceptat() && m_octeti.size() == m_verificare->marime)
        _trimite();
}

void RegistruAtasareDialog::reject()
{
    if (!m_trimite)
        QDialog::reject();
}

QCoro::Task<void> RegistruAtasareDialog::_trimite()
{
    const QPointer<RegistruAtasareDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    m_trimite = true;
    m_eroare->arata(std::nullopt);
    _redraw();
    const int id = m_document.idDocument;
    const QByteArray octeti = m_octeti;
    try {
        const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie
            = [id, octeti](RegistruApi &api) { return api.incarca(id, octeti); };
        DocumentRegistru d = co_await sesiune.apel<DocumentRegistru>(operatie);
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        m_rezultat = std::move(d);
        m_trimite = false;
        accept();
        co_return;
    } catch (const RegistruException &error) {
        if (self)
            m_eroare->arata(error.message());
    }
    if (!self)
        co_return;
    m_trimite = false;
    _redraw();
}

// ---- the printout and the export

RegistruPrintareDialog::RegistruPrintareDialog(RegistruSesiune &sesiune, AnRegistru an, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_an(an)
{
    setObjectName(u"registruPrintareDialog"_s);
    setFixedWidth(480);
    m_cerere.idAnul = m_an.idAnul;
    setWindowTitle(u"Printare și export — registrul "_s + QString::number(m_an.anul));
    auto *l = new QVBoxLayout(this);
    auto *titlu = textDetaliu(windowTitle(), this, u"titluPrintare"_s);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    auto *nota = textDetaliu(u"PDF A4 orientat pe lățime, în formatul registrului tipărit până acum, sau Excel cu "
                             u"aceleași coloane (pentru sortare și filtre)."_s,
                             this);
    nota->setStyleSheet(u"font-size:9pt;"_s);
    l->addWidget(nota);
    m_moduri = new QButtonGroup(this);
    const std::pair<const char16_t *, const char16_t *> moduri[] = {
        {u"Tot anul", u"modTot"}, {u"Între două date", u"modDate"}, {u"Între două numere", u"modNumere"}};
    for (int i = 0; i < 3; ++i) {
        auto *rand = new QRadioButton(QString::fromUtf16(moduri[i].first), this);
        rand->setObjectName(QString::fromUtf16(moduri[i].second));
        rand->setChecked(i == 0);
        m_moduri->addButton(rand, i);
        l->addWidget(rand);
    }
    m_date = new QWidget(this);
    auto *ld = new QHBoxLayout(m_date);
    ld->setContentsMargins(0, 0, 0, 0);
    m_deLa = new CampDataRegistru(u"De la"_s, std::nullopt, false, std::nullopt, m_date);
    m_deLa->setObjectName(u"deLa"_s);
    m_panaLa = new CampDataRegistru(u"Până la"_s, std::nullopt, false, std::nullopt, m_date);
    m_panaLa->setObjectName(u"panaLa"_s);
    ld->addWidget(m_deLa);
    ld->addWidget(m_panaLa);
    l->addWidget(m_date);
    m_numere = new QWidget(this);
    auto *ln = new QHBoxLayout(m_numere);
    ln->setContentsMargins(0, 0, 0, 0);
    m_nrDeLa = new QLineEdit(m_numere);
    m_nrDeLa->setObjectName(u"nrDeLa"_s);
    m_nrDeLa->setPlaceholderText(u"De la nr."_s);
    m_nrDeLa->setInputMethodHints(Qt::ImhDigitsOnly);
    m_nrPanaLa = new QLineEdit(m_numere);
    m_nrPanaLa->setObjectName(u"nrPanaLa"_s);
    m_nrPanaLa->setPlaceholderText(u"Până la nr."_s);
    m_nrPanaLa->setInputMethodHints(Qt::ImhDigitsOnly);
    ln->addWidget(cuEticheta(u"De la nr."_s, m_nrDeLa, 0, m_numere), 0, Qt::AlignTop);
    ln->addWidget(cuEticheta(u"Până la nr."_s, m_nrPanaLa, 0, m_numere), 0, Qt::AlignTop);
    // A letter or a decimal shows beside its field as it is typed, not first at "Generează".
    new kit::VerificareCamp(m_nrDeLa, u"De la nr."_s, &registru::motivNumarPrintare);
    new kit::VerificareCamp(m_nrPanaLa, u"Până la nr."_s, &registru::motivNumarPrintare);
    l->addWidget(m_numere);
    m_eroare = new MesajRegistru(this);
    m_eroare->setObjectName(u"eroarePrintare"_s);
    l->addWidget(m_eroare);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    m_renunta = new QPushButton(u"Renunță"_s, this);
    m_renunta->setObjectName(u"renunta"_s);
    m_renunta->setProperty("role", u"flat"_s);
    m_excel = new QPushButton(u"Exportă Excel"_s, this);
    m_excel->setObjectName(u"exportaExcel"_s);
    m_excel->setStyleSheet(stilConturRegistru());
    m_pdf = new QPushButton(u"Generează PDF"_s, this);
    m_pdf->setObjectName(u"genereazaPdf"_s);
    m_pdf->setProperty("role", u"primary"_s);
    for (QPushButton *b : {m_renunta, m_excel, m_pdf})
        butoane->addWidget(b);
    l->addLayout(butoane);

    connect(m_moduri, &QButtonGroup::idClicked, this,
            [this](int id) { alegeMod(static_cast<registru::ModPrintare>(id)); });
    connect(m_deLa, &CampDataRegistru::laSchimbare, this, [this](std::optional<QDate> d) {
        m_cerere.deLa = d;
        m_deLa->setValoare(d);
    });
    connect(m_panaLa, &CampDataRegistru::laSchimbare, this, [this](std::optional<QDate> d) {
        m_cerere.panaLa = d;
        m_panaLa->setValoare(d);
    });
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_excel, &QPushButton::clicked, this, [this] { genereaza(u"excel"_s); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { genereaza(u"pdf"_s); });
    _redraw();
}

void RegistruPrintareDialog::alegeMod(registru::ModPrintare mod)
{
    m_cerere.mod = mod;
    if (QAbstractButton *b = m_moduri->button(int(mod)); b && !b->isChecked())
        b->setChecked(true);
    _redraw();
}

void RegistruPrintareDialog::setDate(std::optional<QDate> deLa, std::optional<QDate> panaLa)
{
    m_deLa->setValoare(deLa);
    m_panaLa->setValoare(panaLa);
    m_cerere.deLa = deLa;
    m_cerere.panaLa = panaLa;
}

std::optional<registru::FiltrePrintare> RegistruPrintareDialog::filtre()
{
    m_cerere.nrDeLa = m_nrDeLa->text();
    m_cerere.nrPanaLa = m_nrPanaLa->text();
    const registru::RezultatFiltre r = registru::filtrePrintare(m_cerere);
    if (!r.filtre) {
        m_eroare->arata(r.refuz);
        if (m_cerere.mod == registru::ModPrintare::Numere)
            for (kit::VerificareCamp *v : kit::verificari(m_numere))
                if (!v->motiv().isEmpty()) {
                    v->camp()->setFocus(Qt::OtherFocusReason);
                    break;
                }
    }
    return r.filtre;
}

void RegistruPrintareDialog::_redraw()
{
    m_date->setVisible(m_cerere.mod == registru::ModPrintare::Date);
    m_numere->setVisible(m_cerere.mod == registru::ModPrintare::Numere);
    const bool ocupat = m_genereaza.has_value();
    for (QPushButton *b : {m_renunta, m_excel, m_pdf})
        b->setEnabled(!ocupat);
    const QString ceas = u"hourglass_top"_s;
    m_excel->setIcon(kit::pictograma(m_genereaza == u"excel" ? ceas : u"table_chart"_s, AppTheme::primary, 18));
    m_pdf->setIcon(kit::pictograma(m_genereaza == u"pdf" ? ceas : u"picture_as_pdf"_s, Qt::white, 18));
}

QCoro::Task<void> RegistruPrintareDialog::_genereaza(QString tip)
{
    if (m_genereaza)
        co_return;
    const std::optional<registru::FiltrePrintare> f = filtre();
    if (!f)
        co_return;
    const QPointer<RegistruPrintareDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    const QString baza = registru::numeBazaPrintare(m_an.anul, f->sufix);
    const QJsonObject corp = f->filtre;
    const int anul = m_an.anul;
    QWidget *sub = parentWidget();
    m_genereaza = tip;
    m_eroare->arata(std::nullopt);
    _redraw();
    try {
        const bool excel = tip == u"excel";
        const std::function<QCoro::Task<QByteArray>(RegistruApi &)> operatie = [excel, corp](RegistruApi &api) {
            return excel ? api.excel(corp) : api.pdf(corp);
        };
        QByteArray octeti;
        {
            // Esc and the close button wait for the file, which the dialog then shows.
            const kit::GardaSalvare garda(this);
            octeti = co_await sesiune.apel<QByteArray>(operatie);
        }
        if (!self)
            co_return;
        if (excel) {
            deschideFisierRegistru(sub ? sub : this, octeti, baza, u"xlsx"_s);
            m_genereaza.reset();
            accept();
            co_return;
        }
        m_genereaza.reset();
        accept();
        const QString titlu = u"Registrul "_s + QString::number(anul);
        co_await arataPdfRegistru(octeti, titlu, baza, true);
        co_return;
    } catch (const RegistruException &error) {
        if (self)
            m_eroare->arata(error.message());
    }
    if (!self)
        co_return;
    m_genereaza.reset();
    _redraw();
}
