/*
 * Builds the questionnaire library tab and runs its server and file work. Data takes one path:
 * _load fetches the two lists into m_stare, _aplicaFiltre derives the shown list from them, and
 * _deseneaza turns that state into widgets. Filter changes re-enter at _aplicaFiltre and cost no
 * request, while deleting, importing and leaving the editor go back to _load. The coroutines that
 * outlast a dialog or a request hold a QPointer to the screen and test it after waiting, because
 * the screen may be destroyed meanwhile.
 */
#include "screens/chestionare/teste_biblioteca_screen.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/chestionare/teste_logic.h"
#include "core/chestionare/teste_schimb.h"
#include "platform/system/app_error.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/chestionare/chestionar_detaliu_screen.h"
#include "screens/chestionare/teste_lansare_ui.h"
#include "widgets/buton_pictograma.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_asteptare.h"
#include "widgets/lista_carduri.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/prima_afisare.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Carries both lists as one result, so that the screen replaces them together and never pairs new
// questionnaires with old launches.
struct BibliotecaCitita
{
    QList<Chestionar> toate;
    QList<Trimitere> trimiteri;
};

// The library and the launches, both asked at once, then both awaited.
QCoro::Task<BibliotecaCitita> citesteBiblioteca(std::shared_ptr<ChestionareApiService> api)
{
    // A QCoro task starts running when it is called, so both requests are under way before the
    // first co_await. Awaiting each call on its own line here would make the second wait for the
    // first.
    QCoro::Task<QList<Chestionar>> biblioteca = api->getBiblioteca();
    QCoro::Task<QList<Trimitere>> trimiteri = api->getTrimiteri();
    BibliotecaCitita citita;
    // If either request throws, the exception leaves through its co_await and the caller gets
    // neither list.
    citita.toate = co_await std::move(biblioteca);
    citita.trimiteri = co_await std::move(trimiteri);
    co_return citita;
}

struct PaginaBiblioteca
{
    // The values are page indexes in m_stack. Continut is 2, so the content page has to be the
    // third one added; the constructor adds it last.
    enum : int { Incarcare, Eroare, Continut };
};

QToolButton *butonBiblioteca(const QString &icon, const QString &tooltip, const QString &nume, QWidget *parent)
{
    QToolButton *b = kit::butonCuPictograma(icon, QColor(0x42, 0x42, 0x42), 22, tooltip, nume, parent);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The ales argument sets just the starting check mark. A click toggles the button by itself, and
// the handlers in _deseneazaFiltre then rebuild the row, so the marks follow the filter again.
QPushButton *chipBiblioteca(const QString &text, bool ales, QWidget *parent)
{
    auto *c = new QPushButton(text, parent);
    c->setObjectName(u"chip"_s);
    c->setCheckable(true);
    c->setChecked(ales);
    c->setCursor(Qt::PointingHandCursor);
    kit::varianta(c, kit::Varianta::cip);
    return c;
}

// A message with one "OK", shown without waiting.
void mesajBiblioteca(QWidget *parent, const QString &titlu, const QString &text)
{
    auto *d = new QDialog(parent);
    d->setObjectName(u"mesajBiblioteca"_s);
    // No pointer to the dialog is kept, so it has to delete itself when closed.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titlu);
    auto *l = new QVBoxLayout(d);
    auto *t = kit::textSimplu(titlu, d, u"font-weight:bold;font-size:15px;"_s, u"titluMesaj"_s);
    l->addWidget(t);
    l->addWidget(kit::textSimplu(text, d, {}, u"textMesaj"_s));
    auto *ok = new QPushButton(u"OK"_s, d);
    ok->setObjectName(u"ok"_s);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    l->addWidget(ok, 0, Qt::AlignRight);
    d->open();
}

} // namespace

TesteBibliotecaScreen::TesteBibliotecaScreen(QWidget *parent)
    : QWidget(parent), m_dialoguriSistem(std::make_unique<platform::SystemFileDialogs>())
{
    // The tab loads when first shown, not with the questionnaires screen.
    kit::laPrimaAfisare(this, [this] { kit::ruleazaFundal(_load()); });
    setObjectName(u"testeBibliotecaScreen"_s);
    // Points at the built-in dialogs until setFileDialogs replaces it. The owned object stays
    // alive either way.
    m_dialoguri = m_dialoguriSistem.get();
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack);
    // The error page's retry button runs the same _load as the first showing and the refresh
    // button. Its text label is kept so that _deseneaza can fill it in.
    const kit::PaginaEroare eroare = kit::paginiIncarcareEroare(m_stack, 48, [this] { kit::ruleazaFundal(_load()); });
    eroare.reincearca->setText(u"Reincearca"_s);
    m_eroare = eroare.text;

    auto *continut = new QWidget(m_stack);
    auto *cl = new QVBoxLayout(continut);
    cl->setContentsMargins(12, 12, 12, 0);
    auto *rand = new QHBoxLayout;
    m_cautare = kit::campCuLupa(continut, u"cautare"_s, u"Cauta dupa titlu, disciplina, capitol..."_s);
    m_cautare->setClearButtonEnabled(true);
    // Runs on each change of the text, including the clear button, and filters the lists already
    // in memory.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.filtre.cautare = t;
        _aplicaFiltre();
    });
    rand->addWidget(m_cautare, 1);
    m_filtreBtn = butonBiblioteca(u"filter_list"_s, u"Filtre"_s, u"filtre"_s, continut);
    // Hiding the panel leaves the filter values in place, so they go on limiting the list. That is
    // why only the panel is redrawn here.
    connect(m_filtreBtn, &QToolButton::clicked, this, [this] {
        m_stare.filtreVizibile = !m_stare.filtreVizibile;
        _deseneazaFiltre();
    });
    rand->addWidget(m_filtreBtn);
    QToolButton *importa = butonBiblioteca(u"file_download"_s, u"Importă chestionar primit (cadou)"_s, u"importa"_s,
                                           continut);
    connect(importa, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_importChestionar()); });
    rand->addWidget(importa);
    QToolButton *reincarca = butonBiblioteca(u"refresh"_s, u"Reincarca"_s, u"reincarca"_s, continut);
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    rand->addWidget(reincarca);
    cl->addLayout(rand);

    m_filtre = new QWidget(continut);
    m_filtreLayout = new QVBoxLayout(m_filtre);
    m_filtreLayout->setContentsMargins(0, 4, 0, 4);
    cl->addWidget(m_filtre);
    m_numar = new QLabel(continut);
    m_numar->setObjectName(u"numar"_s);
    kit::ton(m_numar, kit::Ton::secundar);
    cl->addWidget(m_numar);

    // Page 0 is the "nothing found" message and page 1 the list; _deseneaza selects them by these
    // numbers.
    m_listaStack = new QStackedWidget(continut);
    auto *gol = kit::mesajCentrat(u"Niciun chestionar gasit."_s, u"gol"_s, m_listaStack);
    m_listaStack->addWidget(gol);
    m_lista = new kit::ListaCarduri(m_listaStack);
    m_lista->setObjectName(u"listaChestionare"_s);
    m_lista->setAccessibleName(u"Chestionare"_s);
    m_lista->setContentsMargins(0, 4, 0, 16);
    // The row number is an index into m_stare.afisate. This holds because _deseneaza appends one
    // card per entry, in the same order.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) { _deschide(m_stare.afisate.at(rand).id); });
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        // The row is turned into a questionnaire at the moment of the click, and the coroutines
        // take it by value. A reload that replaces afisate during a confirmation therefore cannot
        // change which one is acted on.
        const Chestionar c = m_stare.afisate.at(rand);
        // Any key other than "export" leads to deletion, so a further entry in the card menu built
        // by _rand needs its own branch here.
        if (cheie == u"export")
            kit::ruleazaFundal(_exportChestionar(c));
        else
            kit::ruleazaFundal(_deleteChestionar(c));
    });
    m_listaStack->addWidget(m_lista);
    cl->addWidget(m_listaStack, 1);
    m_stack->addWidget(continut);

    // Comes last because _deseneaza uses the pages and widgets created above. At this point
    // loading is still true and no data has been asked for.
    _deseneaza();
}

// Defined here because the unique_ptr member needs the full FileDialogs type to delete its object,
// and the header only forward declares it.
TesteBibliotecaScreen::~TesteBibliotecaScreen() = default;

// Shows the loading state, asks for both lists and finishes in one of two callbacks. The lists
// from the previous load stay in m_stare until a successful reply replaces them, and the filters
// are left untouched, so a refresh keeps the user's search.
QCoro::Task<> TesteBibliotecaScreen::_load()
{
    m_stare.loading = true;
    // An old error has to go before the redraw, or the state would hold both a load in progress
    // and a failure.
    m_stare.eroare.reset();
    _deseneaza();
    auto sarcina = m_cereri.asteapta(this, citesteBiblioteca(chestionareApiProvider()), [this](BibliotecaCitita citita) {
        m_stare.toate = std::move(citita.toate);
        m_stare.trimiteri = std::move(citita.trimiteri);
        // Must be cleared before _aplicaFiltre, which ends in a redraw that reads this flag.
        m_stare.loading = false;
        _aplicaFiltre();
    }, [this](const QString &text) {
        // The shown list is not derived again here, since the two source lists have not changed.
        m_stare.eroare = text;
        m_stare.loading = false;
        _deseneaza();
    });
    // Awaited so that a caller such as _importChestionar can continue after the reload rather than
    // alongside it.
    co_await std::move(sarcina);
}

void TesteBibliotecaScreen::_aplicaFiltre()
{
    // The afisate list is wholly derived and rebuilt each time. Code that changes toate, trimiteri
    // or a filter has to pass through here, or the cards will lag behind the state.
    m_stare.afisate = teste::_aplicaFiltre(m_stare.toate, m_stare.trimiteri, m_stare.filtre);
    _deseneaza();
}

void TesteBibliotecaScreen::_deseneaza()
{
    // While loading or after an error the content widgets are not updated; they are brought up to
    // date by the next draw that gets past this return.
    if (kit::incarcareSauEroare(m_stack, m_stare.loading, teste_lansare_ui::eroareAfisata(m_stare.eroare), m_eroare))
        return;
    m_stack->setCurrentIndex(PaginaBiblioteca::Continut);
    _deseneazaFiltre();
    // Counts what passed the filters, not the whole library: with 40 questionnaires loaded and 3
    // matching, it reads "3 chestionar(e)".
    m_numar->setText(QString::number(m_stare.afisate.size()) + u" chestionar(e)"_s);
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.afisate.size());
    for (const Chestionar &c : m_stare.afisate)
        randuri.append(_rand(c));
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    m_listaStack->setCurrentIndex(m_stare.afisate.isEmpty() ? 0 : 1);
}

void TesteBibliotecaScreen::_deseneazaFiltre()
{
    m_filtreBtn->setIcon(kit::pictograma(m_stare.filtreVizibile ? u"filter_list_off"_s : u"filter_list"_s,
                                         QColor(0x42, 0x42, 0x42), 22));
    // The chips are rebuilt from scratch on each draw, so their check marks and the discipline
    // list come straight from m_stare. A hidden panel is emptied and left without chips.
    kit::goleste(m_filtreLayout);
    m_filtre->setVisible(m_stare.filtreVizibile);
    if (!m_stare.filtreVizibile)
        return;
    // A row of chips over one filter: the first ("Toate…") clears it, a value's chip sets it or,
    // when it is set already, clears it. Each chip is its text and the value it sets.
    const auto randChips = [this](const QString &nume, const QString &textToate, std::optional<QString> *filtru,
                                  const QList<std::pair<QString, QString>> &variante) {
        // Each row scrolls sideways on its own when its chips are wider than the panel. The fixed
        // height and the disabled vertical bar keep it to one line.
        auto *scroll = new QScrollArea(m_filtre);
        scroll->setObjectName(nume);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setFixedHeight(44);
        auto *w = new QWidget(scroll);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 2, 0, 2);
        scroll->setWidget(w);
        m_filtreLayout->addWidget(scroll);
        QPushButton *toate = chipBiblioteca(textToate, !*filtru, w);
        // The captured pointer leads into m_stare.filtre, a member of this screen, so it outlives
        // the chips. It must not be pointed at a local variable.
        connect(toate, &QPushButton::clicked, this, [this, filtru] {
            filtru->reset();
            _aplicaFiltre();
        });
        l->addWidget(toate);
        for (const std::pair<QString, QString> &varianta : variante) {
            // An empty filter compares unequal to any value, so in that case only the first chip
            // of the row is checked.
            QPushButton *chip = chipBiblioteca(varianta.first, *filtru == varianta.second, w);
            connect(chip, &QPushButton::clicked, this, [this, filtru, cheie = varianta.second] {
                // With the filter at "A", clicking "A" clears it and clicking "B" changes it to
                // "B"; a row never has two values at once.
                if (*filtru == cheie)
                    filtru->reset();
                else
                    *filtru = cheie;
                _aplicaFiltre();
            });
            l->addWidget(chip);
        }
        l->addStretch(1);
    };
    // Taken from the full library rather than from the filtered list, so choosing one discipline
    // does not remove the chips of the others.
    const QStringList discipline = teste::_disciplineUnice(m_stare.toate);
    if (!discipline.isEmpty()) {
        QList<std::pair<QString, QString>> variante;
        for (const QString &d : discipline)
            variante.append({d, d});
        randChips(u"chipsDiscipline"_s, u"Toate"_s, &m_stare.filtre.disciplina, variante);
    }
    // Here the label and the stored value differ: the chip shows eticheta while the filter keeps
    // cheie. For disciplines above, the name serves as both.
    QList<std::pair<QString, QString>> stari;
    for (const teste::StareChestionar &s : teste::stariChestionar())
        stari.append({s.eticheta, s.cheie});
    randChips(u"chipsStari"_s, u"Toate starile"_s, &m_stare.filtre.stare, stari);
}

kit::RandCard TesteBibliotecaScreen::_rand(const Chestionar &c) const
{
    // The status is not read from a field alone: it is worked out from the questionnaire together
    // with the launches, then looked up for its texts and colours. This is why both lists have to
    // be loaded before cards are drawn.
    const teste::StareChestionar &stare = teste::stare(teste::_stareChestionar(c, m_stare.trimiteri));
    kit::RandCard r;
    r.id = c.id;
    r.fond = stare.fundalCard;
    r.titlu = c.titlu;
    r.titluBold = true;
    r.subtitlu = c.disciplina + u" - "_s + c.capitol;
    r.culoareSubtitlu = QColor(0xFF616161);
    // A missing or empty description adds no line to the card. simplified() turns line breaks and
    // runs of spaces into single spaces, so a long text becomes one paragraph.
    if (c.descriere && !c.descriere->isEmpty())
        r.linii.append({c.descriere->simplified(), QColor(0xFF757575)});
    // The status and the question count on one row under the texts, each in its own colour.
    r.insigne = {{stare.textCard, Qt::transparent, stare.culoareText},
                 {QString::number(c.nr_intrebari) + u" intrebari"_s, Qt::transparent, QColor(0xFF616161)}};
    // Both behind the card's "⋮" button.
    kit::ActiuneRand sterge{u"delete"_s, u"delete"_s, u"Sterge"_s, QColor(0xFFF44336)};
    sterge.textInCuloare = true;
    r.actiuniMeniu = {{u"export"_s, u"card_giftcard"_s, u"Export (cadou)"_s, QColor(0xFF424242)}, sterge};
    return r;
}

void TesteBibliotecaScreen::_deschide(int id)
{
    // The library reloads however the editor was left.
    kit::deschide([id](QWidget *parent) { return new ChestionarDetaliuScreen(id, parent); }, this,
                       [this] { kit::ruleazaFundal(_load()); });
}

// Asks for confirmation, deletes on the server and then reloads, instead of removing the card
// locally. The questionnaire is taken by value because the coroutine outlives the click handler
// that passed it.
QCoro::Task<> TesteBibliotecaScreen::_deleteChestionar(Chestionar c)
{
    QPointer<TesteBibliotecaScreen> self(this);
    auto *d = new QDialog(this);
    d->setObjectName(u"confirmaStergere"_s);
    d->setWindowTitle(u"Sterge chestionarul?"_s);
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(u"Sterge chestionarul?"_s, d, u"font-weight:bold;font-size:15px;"_s));
    l->addWidget(kit::textSimplu(u"Sigur doriti sa stergeti \""_s + c.titlu + u"\"?"_s, d, {}, u"text"_s));
    QDialogButtonBox *b = kit::subsolDialog(d, l);
    QPushButton *nu = kit::butonSubsol(b, u"Anuleaza"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    QPushButton *da = kit::butonSubsol(b, u"Sterge"_s, QDialogButtonBox::AcceptRole, u"confirma"_s);
    kit::marcheazaDistructiv(da);
    connect(nu, &QPushButton::clicked, d, &QDialog::reject);
    connect(da, &QPushButton::clicked, d, &QDialog::accept);
    const int raspuns = co_await kit::raspunsDialogEliberat(d);
    // The screen is tested first, as it may have been destroyed while the question was open. Any
    // answer but Accepted ends here with nothing sent.
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    try {
        co_await chestionareApiProvider()->deleteChestionar(c.id);
        // The reload is started and not awaited, so the handler below reports failures of the
        // deletion while _load reports its own on the error page.
        if (self)
            kit::ruleazaFundal(_load());
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            kit::snack(this, u"Eroare: "_s + text);
    }
}

// Fetches the questionnaire, asks for a folder, writes the file and finally shows its path. The
// fetch comes before the folder question, so a server failure is reported without making the user
// choose a place first.
QCoro::Task<> TesteBibliotecaScreen::_exportChestionar(Chestionar c)
{
    QPointer<TesteBibliotecaScreen> self(this);
    // Held by QPointer because the dialog may already be gone when the request ends; the pointer
    // is then null and deleting it does nothing.
    QPointer<QDialog> asteptare = kit::dialogAsteptare(this);
    asteptare->open();
    QByteArray text;
    // The error is kept aside rather than shown in the handler, so that the waiting dialog is
    // removed first on both paths.
    std::optional<QString> eroare;
    try {
        const JsonOrdonat data = co_await chestionareApiProvider()->exportChestionarOrdonat(c.id);
        text = data.scrieIndentat();
    } catch (...) {
        eroare = mesajEroare(std::current_exception());
    }
    // Gone before the folder chooser opens, not left behind it.
    delete asteptare;
    if (!self)
        co_return;
    if (eroare) {
        mesajBiblioteca(this, u"Export eșuat"_s, *eroare);
        co_return;
    }
    const QString nume = teste::numeFisierSchimb(c.titlu, ceas::acum());
    QString folder;
    try {
        folder = co_await m_dialoguri->pickFolderAsync(this, u"Alege folderul unde salvez chestionarul (cadou)"_s);
    } catch (const AppError &e) {
        if (self)
            mesajBiblioteca(this, u"Eroare la alegerea folderului"_s, e.message());
        co_return;
    }
    // No folder means there is nowhere to write, and the export ends without a message.
    if (folder.isEmpty() || !self)
        co_return;
    const QString cale = folder + u'/' + nume;
    // QSaveFile writes to a temporary file and puts it in place on commit(). If writing fails, a
    // file that already has this name keeps its old content.
    QSaveFile fisier(cale);
    // The three steps run in order and stop at the first failure. A short write counts as one too,
    // and since commit() is then not reached, the partial data is dropped.
    if (!fisier.open(QIODevice::WriteOnly) || fisier.write(text) != text.size() || !fisier.commit()) {
        mesajBiblioteca(this, u"Nu am putut scrie fișierul"_s, fisier.errorString());
        co_return;
    }
    auto *d = new QDialog(this);
    d->setObjectName(u"exportReusit"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(u"Chestionar exportat (cadou)"_s);
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(u"Chestionar exportat (cadou)"_s, d, u"font-weight:bold;font-size:15px;"_s));
    l->addWidget(kit::textSimplu(u"Trimite acest fișier colegului — el îl importă în biblioteca lui."_s, d));
    QLabel *caleText = kit::textSimplu(cale, d, u"font-weight:bold;"_s, u"cale"_s);
    caleText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(caleText);
    QDialogButtonBox *b = kit::subsolDialog(d, l);
    QPushButton *inchide = kit::butonSubsol(b, u"Închide"_s, QDialogButtonBox::RejectRole, u"inchide"_s);
    QPushButton *deschide = kit::butonSubsol(b, u"Deschide folderul"_s, QDialogButtonBox::AcceptRole,
                                             u"deschideFolderul"_s);
    connect(inchide, &QPushButton::clicked, d, &QDialog::accept);
    // The folder is captured by value because this coroutine has finished by the time the button
    // is clicked. Both buttons end in accept(), as nothing reads the result of this dialog.
    connect(deschide, &QPushButton::clicked, d, [d, folder] {
        d->accept();
        platform::openWithDefaultHandler(QUrl::fromLocalFile(folder));
    });
    d->open();
}

// Reads and checks the chosen file, lets the user place it through _dialogRemapare, sends it and
// reloads. Nothing goes to the server until the dialog has returned a mapping.
QCoro::Task<> TesteBibliotecaScreen::_importChestionar()
{
    QPointer<TesteBibliotecaScreen> self(this);
    const QStringList filtre{u"Chestionar (*.json)"_s};
    const QString cale = co_await m_dialoguri->pickPathAsync(this, u"Importă chestionar primit (cadou)"_s, filtre);
    if (!self || cale.isEmpty())
        co_return;
    QByteArray bytes;
    try {
        bytes = platform::readPickedFile(cale).bytes;
    } catch (const AppError &e) {
        kit::snack(this, u"Eroare import: "_s + e.message(), kit::kRosu);
        co_return;
    }
    if (bytes.isEmpty())
        co_return;
    // The result holds either a refusal text, shown to the user as it is, or the parsed file.
    auto citit = teste::citesteFisierSchimb(bytes);
    if (const QString *refuz = std::get_if<QString>(&citit)) {
        kit::snack(this, *refuz, kit::kRosu);
        co_return;
    }
    JsonOrdonat fisier = std::get<JsonOrdonat>(std::move(citit));
    // This copy of the shared pointer keeps the service alive across the waits of the import.
    const std::shared_ptr<ChestionareApiService> api = chestionareApiProvider();
    QList<QJsonObject> discipline;
    // A failed discipline request does not stop the import: the dialog then opens offering just
    // the new discipline entry.
    try {
        discipline = co_await api->getDiscipline();
    } catch (...) {
        discipline.clear();
    }
    if (!self)
        co_return;
    const std::optional<teste::MapareImport> mapare = co_await _dialogRemapare(fisier, discipline);
    if (!self || !mapare)
        co_return;
    try {
        const QJsonObject rez = co_await api->importChestionar(fisier, mapare->disciplina_id, mapare->disciplina_noua,
                                                               mapare->capitol_id, mapare->capitol_noua, mapare->titlu);
        if (!self)
            co_return;
        // Waiting for the reload puts the success message after the list has been refreshed. The
        // screen is tested again afterwards because this is one more suspension.
        co_await _load();
        if (!self)
            co_return;
        // The count comes from the server's reply and falls back to 0 when the field is absent or
        // not a number.
        kit::snack(this,
                   u"Importat: "_s + QString::number(rez.value(u"nr_intrebari"_s).toInt(0)) + u" întrebări."_s,
                   kit::kVerde);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            kit::snack(this, u"Eroare import: "_s + text, kit::kRosu);
    }
}

QCoro::Task<std::optional<teste::MapareImport>> TesteBibliotecaScreen::_dialogRemapare(JsonOrdonat fisier,
                                                                                        QList<QJsonObject> discipline)
{
    using Fel = teste::AlegereRemapare::Fel;
    // The handlers below write into this one object, and Import turns it into the result. It is
    // shared because the handlers' copies live until the dialog is deleted, which can be after
    // this coroutine ends.
    auto alegere = std::make_shared<teste::AlegereRemapare>();
    alegere->titlu = teste::titluImplicit(fisier);
    alegere->disciplinaNoua = teste::textSchimb(fisier, u"disciplina_sursa"_s);
    alegere->capitolNou = teste::textSchimb(fisier, u"capitol_sursa"_s);
    // Filled by the Import handler and read after the dialog closes; it stays empty on cancel.
    auto rezultat = std::make_shared<std::optional<teste::MapareImport>>();

    auto *d = new QDialog(this);
    d->setObjectName(u"dialogRemapare"_s);
    d->setWindowTitle(u"Importă chestionar (cadou)"_s);
    d->setMinimumWidth(460);
    auto *dl = new QVBoxLayout(d);
    auto *scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *corp = new QWidget(scroll);
    auto *l = new QVBoxLayout(corp);
    scroll->setWidget(corp);
    dl->addWidget(scroll);
    l->addWidget(kit::textSimplu(u"Importă chestionar (cadou)"_s, corp, u"font-weight:bold;font-size:15px;"_s));
    l->addWidget(kit::textSimplu(teste::linieSursa(fisier), corp, u"color:#757575;"_s, u"sursa"_s));
    l->addWidget(new QLabel(u"Titlu"_s, corp));
    auto *titlu = new QLineEdit(alegere->titlu, corp);
    titlu->setObjectName(u"titlu"_s);
    connect(titlu, &QLineEdit::textChanged, d, [alegere](const QString &t) { alegere->titlu = t; });
    l->addWidget(titlu);
    l->addWidget(kit::textSimplu(u"Unde îl pui în biblioteca ta:"_s, corp, u"font-weight:bold;"_s));
    l->addWidget(new QLabel(u"Disciplina"_s, corp));
    auto *disciplina = new QComboBox(corp);
    disciplina->setObjectName(u"disciplina"_s);
    // The item data carries the choice: -1 means a new entry and anything else is a record id,
    // with 0 when the id cannot be read. An item with id 7 thus gives Existent and 7, while this
    // one gives Nou and 0.
    disciplina->addItem(u"➕ Disciplină nouă"_s, -1);
    for (const QJsonObject &o : discipline)
        disciplina->addItem(o.value(u"denumire"_s).toString(), teste::idInregistrare(o.value(u"id"_s)).value_or(0));
    disciplina->setPlaceholderText(u"Alege disciplina"_s);
    // The first item added to an empty combo box becomes current, so the selection is cleared to
    // make the user choose and to let the placeholder show.
    disciplina->setCurrentIndex(-1);
    l->addWidget(disciplina);

    // This block and the next one are alternatives; arata shows the one that matches the chosen
    // discipline kind, or neither before a choice.
    auto *nou = new QWidget(corp);
    auto *nl = new QVBoxLayout(nou);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(new QLabel(u"Denumire disciplină nouă"_s, nou));
    auto *numeDisciplina = new QLineEdit(alegere->disciplinaNoua, nou);
    numeDisciplina->setObjectName(u"disciplinaNoua"_s);
    connect(numeDisciplina, &QLineEdit::textChanged, d, [alegere](const QString &t) { alegere->disciplinaNoua = t; });
    nl->addWidget(numeDisciplina);
    nl->addWidget(new QLabel(u"Capitol nou"_s, nou));
    auto *capitolNouA = new QLineEdit(alegere->capitolNou, nou);
    capitolNouA->setObjectName(u"capitolNouDisciplina"_s);
    nl->addWidget(capitolNouA);
    l->addWidget(nou);

    auto *existent = new QWidget(corp);
    auto *el = new QVBoxLayout(existent);
    el->setContentsMargins(0, 0, 0, 0);
    auto *progres = new QProgressBar(existent);
    progres->setObjectName(u"incarcareCapitole"_s);
    // An equal minimum and maximum of 0 turn the bar into a busy indicator with no percentage.
    progres->setRange(0, 0);
    progres->setMaximumHeight(4);
    progres->setTextVisible(false);
    el->addWidget(progres);
    el->addWidget(new QLabel(u"Capitol"_s, existent));
    auto *capitol = new QComboBox(existent);
    capitol->setObjectName(u"capitol"_s);
    capitol->setPlaceholderText(u"Alege capitolul"_s);
    el->addWidget(capitol);
    auto *numeCapitolLabel = new QLabel(u"Denumire capitol nou"_s, existent);
    el->addWidget(numeCapitolLabel);
    auto *capitolNouB = new QLineEdit(alegere->capitolNou, existent);
    capitolNouB->setObjectName(u"capitolNou"_s);
    el->addWidget(capitolNouB);
    l->addWidget(existent);
    // The two chapter-name fields edit one text.
    for (QLineEdit *camp : {capitolNouA, capitolNouB}) {
        // textEdited fires for typing but not for setText, so copying the text to the other field
        // does not come back here. The comparison leaves the field being typed in alone, which
        // keeps its cursor in place.
        connect(camp, &QLineEdit::textEdited, d, [alegere, capitolNouA, capitolNouB](const QString &t) {
            alegere->capitolNou = t;
            for (QLineEdit *altul : {capitolNouA, capitolNouB})
                if (altul->text() != t)
                    altul->setText(t);
        });
    }
    l->addStretch(1);

    auto arataCapitol = [alegere, capitol, numeCapitolLabel, capitolNouB] {
        const bool nouCap = alegere->capitol == Fel::Nou;
        numeCapitolLabel->setVisible(nouCap);
        capitolNouB->setVisible(nouCap);
        (void)capitol;
    };
    // The dialog grows with the fields a choice brings, up to the screen; only beyond it the
    // body scrolls, so a new field never opens below the dialog's edge.
    auto creste = [d, scroll, corp] {
        const QScreen *ecran = d->screen();
        // With 1080 pixels available the body may take 920: one that needs 500 gets 500, one that
        // needs 1200 gets 920 and scrolls. The limit does not drop below 200, and it is 560 when
        // no screen is known.
        const int loc = ecran ? ecran->availableGeometry().height() - 160 : 560;
        scroll->setMinimumHeight(std::min(corp->sizeHint().height(), std::max(loc, 200)));
        if (d->isVisible())
            d->adjustSize();
    };
    // Visibility is settled before creste runs, because hidden widgets do not count in the size it
    // measures.
    auto arata = [alegere, nou, existent, progres, arataCapitol, creste](bool incarca) {
        nou->setVisible(alegere->disciplina == Fel::Nou);
        existent->setVisible(alegere->disciplina == Fel::Existent);
        progres->setVisible(incarca);
        arataCapitol();
        creste();
    };
    arata(false);
    // Numbers the chapter requests; shared so that a reply can compare its own number with the
    // newest.
    auto cerere = std::make_shared<int>(0);
    QPointer<QDialog> dialog(d);
    // activated reports choices made by the user, so the clear() and setCurrentIndex() calls in
    // the discipline handler do not land here.
    connect(capitol, &QComboBox::activated, d, [alegere, capitol, arataCapitol, creste](int index) {
        const int id = capitol->itemData(index).toInt();
        alegere->capitol = id < 0 ? Fel::Nou : Fel::Existent;
        alegere->capitolId = std::max(id, 0);
        arataCapitol();
        creste();
    });
    const std::shared_ptr<ChestionareApiService> api = chestionareApiProvider();
    connect(disciplina, &QComboBox::activated, d,
            [alegere, disciplina, capitol, arata, cerere, dialog, api](int index) {
                const int id = disciplina->itemData(index).toInt();
                alegere->disciplina = id < 0 ? Fel::Nou : Fel::Existent;
                alegere->disciplinaId = std::max(id, 0);
                // A chapter belongs to its discipline, so a new discipline drops the previous
                // chapter choice along with its list. Otherwise Import could pair the new
                // discipline with an old chapter id.
                alegere->capitol = Fel::Nimic;
                alegere->capitolId = 0;
                capitol->clear();
                capitol->addItem(u"➕ Capitol nou"_s, -1);
                capitol->setCurrentIndex(-1);
                const bool existenta = id >= 0;
                arata(existenta);
                if (!existenta)
                    return;
                // Only the newest choice's chapters are shown: an older reply is dropped.
                const int aceasta = ++*cerere;
                // The lambda captures nothing and gets its data as parameters, since those are
                // copied into the coroutine frame. Captures would be lost with the temporary
                // lambda at the first suspension.
                kit::ruleazaFundal([](std::shared_ptr<ChestionareApiService> api, int idDisciplina, int aceasta,
                                      std::shared_ptr<int> cerere, QPointer<QDialog> dialog, QComboBox *capitol,
                                      std::function<void(bool)> arata) -> QCoro::Task<> {
                    QList<QJsonObject> capitole;
                    try {
                        capitole = co_await api->getCapitole(idDisciplina);
                    } catch (...) {
                        // Without a chapter list the user still has the new chapter entry added
                        // before the request.
                        capitole.clear();
                    }
                    // The dialog is tested before capitol is touched, as the combo box is its
                    // child and dies with it. If choices 1 and 2 are both pending, reply 1 finds
                    // the counter at 2 and stops here.
                    if (!dialog || aceasta != *cerere)
                        co_return;
                    for (const QJsonObject &c : capitole)
                        capitol->addItem(c.value(u"denumire"_s).toString(),
                                         teste::idInregistrare(c.value(u"id"_s)).value_or(0));
                    capitol->setCurrentIndex(-1);
                    arata(false);
                }(api, alegere->disciplinaId, aceasta, cerere, dialog, capitol, arata));
            });

    // Attached to the outer layout, not the scrolled body, so the buttons stay in view when the
    // fields scroll.
    QDialogButtonBox *butoane = kit::subsolDialog(d, dl);
    QPushButton *anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    QPushButton *importa = kit::butonSubsol(butoane, u"Importă"_s, QDialogButtonBox::AcceptRole, u"importa"_s);
    importa->setDefault(true);
    connect(anuleaza, &QPushButton::clicked, d, &QDialog::reject);
    // When mapareImport returns nothing the dialog stays open with what was entered; it is
    // accepted once a mapping exists.
    connect(importa, &QPushButton::clicked, d, [d, alegere, rezultat] {
        *rezultat = teste::mapareImport(*alegere);
        if (*rezultat)
            d->accept();
    });

    const int raspuns = co_await kit::raspunsDialog(d);
    // The dialog may have been destroyed along with the screen during the wait, so it is reached
    // through the QPointer and not through d.
    if (dialog)
        dialog->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return std::nullopt;
    co_return *rezultat;
}
