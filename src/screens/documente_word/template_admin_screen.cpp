/*
 * Lists the global templates as cards and lets them be added, edited and deleted. _incarca fills
 * m_templateuri, _construieste draws the cards from it, and a click on a row comes back as an
 * index into that same list. Adding and editing share one dialog, which checks the form first and
 * sends it while still open. The replies of the form and of a delete both end in _arataRaspuns,
 * which may load the list again. The form and delete coroutines hold a QPointer to the screen,
 * because it can be destroyed while they wait.
 */
#include "screens/documente_word/template_admin_screen.h"

#include "screens/contracte/contracte_ui.h"
#include "screens/documente_word/documente_ui.h"
#include "screens/contracte/etichete_contracte.h"
#include "screens/documente_word/file_picker_helper.h"
#include "widgets/bara_ecran.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using contracte::TemplateGlobal;

namespace {

const QColor kMovInchisAdm{0x67, 0x3A, 0xB7};

} // namespace

// An empty t means a new template, and a filled one is kept in m_editat and gives the fields their
// starting values. The guard is made last, once the fields exist and hold those values.
FormularTemplateDialog::FormularTemplateDialog(std::optional<TemplateGlobal> t, QWidget *parent)
    : kit::DialogSalvabil(parent), m_editat(std::move(t))
{
    setObjectName(u"formularTemplateGlobal"_s);
    setWindowTitle(m_editat ? u"Editează template"_s : u"Template nou"_s);
    setMinimumWidth(520);
    auto *root = new QVBoxLayout(this);
    root->addWidget(contracte_ui::eticheta(windowTitle(), u"font-size:14pt;font-weight:bold;"_s, this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *corp = new QWidget(scroll);
    auto *l = new QVBoxLayout(corp);
    l->addWidget(contracte_ui::eticheta(u"Categorie *"_s, u"color:#616161;"_s, corp));
    m_categorie = new QComboBox(corp);
    m_categorie->setObjectName(u"categorieTemplate"_s);
    // The label is what the user sees and the key travels as item data, which formular() reads
    // back with currentData().
    for (const auto &[key, label] : contracte::tipuriDocument())
        m_categorie->addItem(label, key);
    const QString categorie = m_editat ? m_editat->categorie : u"cerere"_s;
    // A key outside the table stays offered as itself, so an edit never changes it unasked.
    if (m_categorie->findData(categorie) < 0)
        m_categorie->addItem(categorie, categorie);
    // The search cannot give -1 here, since a missing key was appended just above. A new template
    // starts on "cerere".
    m_categorie->setCurrentIndex(m_categorie->findData(categorie));
    l->addWidget(m_categorie);
    // Adds the label and the field to the layout at once, so the order of the calls below is the
    // order on the screen.
    const auto camp = [&](const QString &eticheta, const QString &nume, const QString &text, const QString &indiciu) {
        l->addWidget(contracte_ui::eticheta(eticheta, u"color:#616161;"_s, corp));
        auto *e = new QLineEdit(text, corp);
        e->setObjectName(nume);
        e->setPlaceholderText(indiciu);
        l->addWidget(e);
        return e;
    };
    m_denumire = camp(u"Denumire *"_s, u"denumireGlobal"_s, m_editat ? m_editat->denumire : QString(), QString());
    l->addWidget(contracte_ui::eticheta(u"Descriere"_s, u"color:#616161;"_s, corp));
    m_descriere = new QPlainTextEdit(m_editat ? m_editat->descriere.value_or(QString()) : QString(), corp);
    m_descriere->setObjectName(u"descriereGlobal"_s);
    // Room for three lines of text plus 14 pixels for the frame and margins: a line spacing of 16
    // gives 3 * 16 + 14 = 62.
    m_descriere->setFixedHeight(m_descriere->fontMetrics().lineSpacing() * 3 + 14);
    l->addWidget(m_descriere);
    m_sursa = camp(u"Sursă oficială"_s, u"sursaGlobal"_s, m_editat ? m_editat->sursaOficiala.value_or(QString()) : QString(),
                   u"ex: edu.ro — OMEC 5447/2020"_s);
    m_tags = camp(u"Etichete (separate prin virgulă)"_s, u"tagsGlobal"_s,
                  m_editat ? m_editat->tags.value_or(QString()) : QString(), u"ex: elev, adeverinta, gdpr"_s);
    m_fisier = new QPushButton(kit::pictograma(u"upload_file"_s, contracte_ui::kIndigo, 18), QString(), corp);
    m_fisier->setObjectName(u"alegeFisierGlobal"_s);
    l->addWidget(m_fisier);
    m_marime = contracte_ui::eticheta(QString(), u"color:#757575;font-size:9pt;"_s, corp);
    m_marime->setObjectName(u"marimeFisierGlobal"_s);
    l->addWidget(m_marime);
    l->addStretch(1);
    scroll->setWidget(corp);
    root->addWidget(scroll, 1);
    const documente_ui::RandSalvare jos = documente_ui::randSalvare(this, root, u"Salvează"_s, u"salveaza"_s);
    setLocSalvare(jos.actiune, jos.eroare);
    connect(jos.actiune, &QPushButton::clicked, this, [this] { _salveaza(); });
    connect(m_fisier, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alegeFisier()); });
    resize(520, 560);
    // Runs before m_garda is set, so _actualizeazaFisier must not use the guard.
    _actualizeazaFisier();
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setButonSalvare(jos.actiune);
}

// Copies the widgets' present state, with the texts untrimmed. The file name and bytes stay empty
// until a new file is picked, also when a template is edited. Both the check in _salveaza and the
// sending step in TemplateAdminScreen::_formular call this, so a new field has to be added here to
// reach either.
contracte::FormularTemplateGlobal FormularTemplateDialog::formular() const
{
    contracte::FormularTemplateGlobal f;
    f.editat = m_editat;
    f.categorie = m_categorie->currentData().toString();
    f.denumire = m_denumire->text();
    f.descriere = m_descriere->toPlainText();
    f.sursaOficiala = m_sursa->text();
    f.tags = m_tags->text();
    f.fisierNume = m_fisierNume;
    f.fisierBytes = m_fisierBytes;
    return f;
}

QCoro::Task<> FormularTemplateDialog::_alegeFisier()
{
    QPointer<FormularTemplateDialog> self(this);
    const QStringList tipuri{u"doc"_s, u"docx"_s, u"pdf"_s, u"xls"_s, u"xlsx"_s, u"rtf"_s, u"odt"_s, u"txt"_s};
    const std::optional<platform::PickedFile> ales =
        co_await contracte::FilePickerHelper::pickDocument(this, tipuri, u"Selectează fișierul template"_s);
    // The dialog may be gone once the picker returns, so self is tested before any member is
    // touched.
    if (!self || !ales)
        co_return;   // cancelling keeps an earlier choice
    m_fisierNume = ales->name;
    m_fisierBytes = ales->bytes;
    _actualizeazaFisier();
    // The chosen file lives in members and not in an input field, so the guard is told of the
    // change directly.
    m_garda->marcheazaModificat();
}

// A newly picked file wins over the stored one. Editing a template with a.docx shows "Înlocuiește
// (a.docx)", and after picking b.docx it shows "Fișier nou: b.docx".
void FormularTemplateDialog::_actualizeazaFisier()
{
    if (m_fisierNume)
        m_fisier->setText(u"Fișier nou: "_s + *m_fisierNume);
    else if (m_editat)
        m_fisier->setText(u"Înlocuiește ("_s + m_editat->fisierNume + u')');
    else
        m_fisier->setText(u"Alege fișier *"_s);
    // The size belongs to a newly picked file only; the stored file of an edited template shows
    // none.
    m_marime->setVisible(m_fisierBytes.has_value());
    if (m_fisierBytes)
        m_marime->setText(contracte::dimensiuneKb(m_fisierBytes->size()));
}

void FormularTemplateDialog::_salveaza()
{
    // A returned text means the form is not ready, and the method leaves before accept() with
    // everything typed still in place.
    if (const std::optional<QString> eroare = contracte::verificaFormularTemplate(formular())) {
        kit::snack(this, *eroare, contracte_ui::kRosu);
        return;
    }
    accept();
}

TemplateAdminScreen::TemplateAdminScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"templateAdminScreen"_s);
    const kit::BaraEcran bara = kit::baraEcran(u"Gestionare bibliotecă template-uri"_s, this, kMovInchisAdm);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    // The list widget receives the empty page, built once here, and a callback that starts the
    // load again.
    m_pagini = new contracte_ui::PaginiLista(_paginaGoala(), [this] { kit::ruleazaFundal(_incarca()); }, this);
    kit::ListaCarduri *lista = m_pagini->lista();
    lista->setObjectName(u"listaAdminTemplate"_s);
    lista->setAccessibleName(u"Template-uri globale"_s);
    // Enter (or a click) on a template edits it, as its pencil does.
    connect(lista, &kit::ListaCarduri::deschide, this,
            [this](int rand) { kit::ruleazaFundal(_formular(m_templateuri.value(rand))); });
    // Any key but "stergeGlobal" opens the form. The template is copied out of the list because a
    // reload can replace m_templateuri while a dialog is still open.
    connect(lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        const TemplateGlobal t = m_templateuri.value(rand);
        if (cheie == u"stergeGlobal")
            kit::ruleazaFundal(_sterge(t));
        else
            kit::ruleazaFundal(_formular(t));
    });
    root->addWidget(m_pagini, 1);
    QToolButton *plus = contracte_ui::butonPlus(u"adaugaTemplateGlobal"_s, this);
    // Appended to the sheet the helper set, so that only the background rule is added and the rest
    // is kept.
    plus->setStyleSheet(plus->styleSheet() + u"QToolButton{background:#673AB7;}"_s);
    connect(plus, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_formular()); });
    _construieste();
    kit::ruleazaFundal(_incarca());
}

// Draws the waiting state, then asks for the list without a search text. m_templateuri is handed
// to citesteNoua to be filled, as nothing else in the class assigns it. On a false result the
// coroutine ends without touching a member.
QCoro::Task<> TemplateAdminScreen::_incarca()
{
    m_loading = true;
    _construieste();
    const std::optional<QString> faraCautare;
    auto sarcina =
        documente_ui::citesteNoua(this, m_cereri, contracte::TemplatesService::list(faraCautare), m_templateuri);
    if (!co_await std::move(sarcina))
        co_return;
    m_loading = false;
    _construieste();
}

QWidget *TemplateAdminScreen::_paginaGoala()
{
    auto *gol = new QWidget(this);
    gol->setObjectName(u"golAdminTemplate"_s);
    auto *l = new QVBoxLayout(gol);
    // The stretch of 1 above and 2 below sets the message higher than the middle: 300 spare pixels
    // split into 100 and 200.
    l->addStretch(1);
    auto *ic = new QLabel(gol);
    ic->setPixmap(kit::pixmapPictograma(u"folder_off"_s, QColor(0xBD, 0xBD, 0xBD), 72));
    ic->setAlignment(Qt::AlignCenter);
    l->addWidget(ic);
    auto *t = contracte_ui::eticheta(u"Nu există template-uri globale"_s, u"color:#757575;font-size:13pt;"_s, gol);
    t->setAlignment(Qt::AlignCenter);
    l->addWidget(t);
    auto *primul = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Adaugă primul template"_s, gol);
    primul->setObjectName(u"adaugaPrimulTemplate"_s);
    kit::butonInCuloare(primul, QColor(0x673AB7));
    connect(primul, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_formular()); });
    l->addWidget(primul, 0, Qt::AlignCenter);
    l->addStretch(2);
    return gol;
}

// Draws from m_loading and m_templateuri alone, so it can be called after any change to them. One
// card is added per template in list order, and the row handlers rely on that when they use the
// row number as an index.
void TemplateAdminScreen::_construieste()
{
    if (m_loading)
        return m_pagini->arataIncarcare();
    QList<kit::RandCard> randuri;
    randuri.reserve(m_templateuri.size());
    for (const TemplateGlobal &t : std::as_const(m_templateuri)) {
        kit::RandCard r;
        r.id = t.id;
        r.titlu = t.denumire;
        r.insigne = {{t.categorieLabel(), QColor(0xED, 0xE7, 0xF6), QColor(0x45, 0x27, 0xA0)}};
        // A file a.docx with 3 downloads and the source edu.ro gives the name, the size, "3
        // descărcări" and "edu.ro", parted by dots. Without a source the last dot is left out too.
        QString linie = t.fisierNume + u" · "_s + t.dimensiuneFormatata() + u" · "_s + QString::number(t.downloads)
                        + u" descărcări"_s;
        if (t.sursaOficiala)
            linie += u" · "_s + *t.sursaOficiala;
        r.subtitlu = linie;
        r.actiuni = {{u"editeazaGlobal"_s, u"edit"_s, u"Editează"_s, contracte_ui::kIndigo},
                     {u"stergeGlobal"_s, u"delete"_s, u"Șterge"_s, contracte_ui::kRosu}};
        randuri.append(std::move(r));
    }
    // An empty list takes the same path, so showing the empty page is left to PaginiLista.
    m_pagini->arataRanduri(std::move(randuri));
}

void TemplateAdminScreen::_arataRaspuns(const QJsonObject &reply)
{
    if (documente_ui::arataRaspuns(this, reply))
        kit::ruleazaFundal(_incarca());
}

QCoro::Task<> TemplateAdminScreen::_formular(std::optional<TemplateGlobal> t)
{
    QPointer<TemplateAdminScreen> self(this);
    auto *d = new FormularTemplateDialog(std::move(t), this);
    QPointer<FormularTemplateDialog> pd(d);
    // Shared because the save step writes the reply and this coroutine reads it after the dialog
    // has closed.
    auto reply = std::make_shared<QJsonObject>();
    // Sent with the form open: a refusal shows inside it, the fields and the chosen file kept.
    d->setSalvare([pd, reply]() -> QCoro::Task<> {
        if (!pd)
            co_return;
        // The form is copied before the request starts, so the code after the wait needs nothing
        // from the dialog.
        const contracte::FormularTemplateGlobal f = pd->formular();
        *reply = co_await contracte::trimiteFormularTemplate(f);
        documente_ui::refuzCaEroare(*reply);
    });
    // False means the dialog closed without a save; there is then no reply to show and no reload.
    const bool salvat = co_await documente_ui::acceptat(d);
    if (self && salvat)
        self->_arataRaspuns(*reply);
}

// The request captures only the id, so it does not depend on t. An empty reply leaves the list as
// it is, with nothing shown and nothing loaded again.
QCoro::Task<> TemplateAdminScreen::_sterge(TemplateGlobal t)
{
    QPointer<TemplateAdminScreen> self(this);
    const QString text = u"Ștergi template-ul \""_s + t.denumire + u"\"?\nAceastă acțiune nu poate fi anulată."_s;
    const qint64 id = t.id;
    std::function<QCoro::Task<QJsonObject>()> sterge = [id] { return contracte::TemplatesService::deleteTemplate(id); };
    const std::optional<QJsonObject> reply =
        co_await documente_ui::stergeConfirmat(this, u"confirmaStergereGlobal"_s, text, std::move(sterge));
    if (self && reply)
        self->_arataRaspuns(*reply);
}
