/*
 * Lets the user add a document for one pupil, found in the online catalogue, found in the school's
 * own base or given by a typed CNP. The inputs write into m_stare and _redeseneaza() derives from
 * it what is visible, lit and enabled, so a handler changes the state first and redraws after.
 * Each of the two searches fills its own results box when its state changes. _salveaza() works on
 * a copy of the state and sends the document, with an empty primary one beside it when wanted;
 * success accepts the dialog, and a failure shows the message and unlocks the form.
 */
#include "screens/foi_matricole/adauga_document_dialog.h"

#include "core/app_theme.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/cnp_validator.h"
#include "core/foi_matricole/cautare_elevi_notifier.h"
#include "core/foi_matricole/fm_brute_processor.h"
#include "core/foi_matricole/fm_documente_model.h"
#include "core/sesiune/auth_provider.h"
#include "screens/foi_matricole/fm_butoane.h"
#include "widgets/camp_lupa.h"
#include "widgets/verificare_camp.h"
#include "widgets/linie_separare.h"
#include "widgets/garda_modificari.h"
#include "widgets/selector_data.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruAd(0x15, 0x65, 0xC0);
const QColor kMovAd(0x67, 0x3A, 0xB7);
const QColor kPortocaliuAd(0xE6, 0x51, 0x00);

// One choice of source: `sursa` is what the state stores, `text` and `culoare` draw the chip,
// `nume` is the chip's object name, and `nota` is the explanation shown under the chips while this
// source is chosen.
struct SursaAd
{
    SursaElev sursa;
    QString text;
    QColor culoare;
    QString nume;
    QString nota;
};

const QList<SursaAd> &surseAd()
{
    // The order counts: _formContent() makes one chip per entry and _redeseneaza() pairs chip i
    // with entry i. Being local to the function, the list is built at the first call, when the
    // colour constants above are ready.
    static const QList<SursaAd> surse{
        {SursaElev::veridan, u"Caut din catalog VERIDAN"_s, kAlbastruAd, u"sursa_veridan"_s,
         u"Importul automat al datelor (nume, părinți, clase, medii) se face DOAR pentru elevii înscriși în catalogul "
         u"online VERIDAN."_s},
        {SursaElev::bazaProprie, u"Caut din baza proprie"_s, kMovAd, u"sursa_baza"_s,
         u"Caut printre elevii importați din Excel SIIIR (raport 400). Datele personale + matricol se pre-completează "
         u"automat."_s},
        {SursaElev::manual, u"Introduc manual"_s, kPortocaliuAd, u"sursa_manual"_s,
         u"Introduci doar CNP; toate celelalte date (nume, părinți, clase, discipline) se completează manual în "
         u"editor."_s},
    };
    return surse;
}

QLabel *etichetaAd(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // Fixed to plain text, so a caption with characters that look like markup is shown as written.
    l->setTextFormat(Qt::PlainText);
    kit::ton(l, kit::Ton::normal);
    kit::fontLaMarime(l, 12, kit::Greutate::semiBold);
    return l;
}

QLineEdit *cautareAd(const QString &nume, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nume);
    // The 2 in this hint is the limit that _cautaBaza() and _redeseneaza() apply to the trimmed
    // text, so the three change together.
    e->setPlaceholderText(u"Nume, prenume sau CNP (minim 2 caractere)"_s);
    e->addAction(kit::pictograma(u"person_search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    e->setClearButtonEnabled(true);
    return e;
}

// A source's search block: its numbered label over the search field named `numeCamp` (into
// `camp`); the caller adds the results below, in the column returned.
QVBoxLayout *blocCautareAd(QWidget *parent, const QString &eticheta, const QString &numeCamp, QLineEdit **camp)
{
    auto *bloc = new QWidget(parent);
    // The layout belongs to `bloc`, so callers reach the whole block through parentWidget() of the
    // column they get back, and show or hide it as one.
    auto *v = new QVBoxLayout(bloc);
    v->setContentsMargins(0, 4, 0, 4);
    v->addWidget(etichetaAd(eticheta, bloc));
    *camp = cautareAd(numeCamp, bloc);
    v->addWidget(*camp);
    return v;
}

// A bordered box of results, at most `inaltime` high, hidden until a search is typed.
kit::ListaCarduri *casetaRezultateAd(const QString &nume, const QString &accesibil, int inaltime, QWidget *parent)
{
    auto *lista = new kit::ListaCarduri(parent);
    lista->setObjectName(nume);
    lista->setAccessibleName(accesibil);
    lista->setMaximumHeight(inaltime);
    kit::suprafata(lista->vedere(), kit::Suprafata::card);
    lista->hide();
    return lista;
}

// A result as a row: the chosen one tinted in `culoare` with its check, the others with an arrow.
kit::RandCard randRezultatAd(QVariant id, const QString &titlu, const QString &subtitlu, bool ales, const QColor &culoare)
{
    kit::RandCard r;
    r.id = std::move(id);
    r.titlu = titlu;
    r.titluBold = true;
    r.subtitlu = subtitlu;
    r.culoareSubtitlu = QColor(0x61, 0x61, 0x61);
    // lighter(185) multiplies the brightness by 1.85. For the blue, whose strongest channel is
    // 192, that gives 355, above 255, and Qt takes the excess off the saturation, which makes the
    // tint pale.
    r.fond = ales ? culoare.lighter(185) : QColor(Qt::white);
    if (ales)
        r.actiuni = {{u"ales"_s, u"check_circle"_s, u"Ales"_s, culoare, true}};
    else
        r.sageata = true;
    return r;
}

// A results box for a search state: the busy bar, the error, the empty text or one row per result.
template<typename T, typename Rand>
void randuriRezultateAd(kit::ListaCarduri *lista, const StareAsync<QList<T>> *stare, const QString &gol, Rand rand)
{
    // Loading is tested first, so a state that still carries an earlier error or answer shows the
    // busy bar during a new search. Both early exits empty the rows, so old results cannot be
    // clicked meanwhile.
    if (stare && stare->loading) {
        lista->setRanduri({});
        return lista->arataIncarcare();
    }
    if (stare && stare->eroare) {
        lista->setRanduri({});
        return lista->arataEroare(u"Eroare: "_s + *stare->eroare);
    }
    QList<kit::RandCard> randuri;
    if (stare && stare->valoare)
        for (const T &e : *stare->valoare)
            randuri.append(rand(e));
    lista->setRanduri(std::move(randuri));
    // The text for no results is passed only when an answer exists. Without a search, or before
    // its answer, it is empty, so the box does not claim that nobody was found.
    lista->arataRanduri(stare && stare->valoare ? gol : QString());
}

} // namespace

// An `api` given by the caller takes the place of ApiService::instance(); the catalogue search and
// the save both go through the one chosen here.
AdaugaDocumentDialog::AdaugaDocumentDialog(NivelFM nivel, QWidget *parent, ApiFoiMatricole *api)
    : QDialog(parent), m_api(api ? *api : ApiService::instance()),
      m_cautare(std::make_unique<CautareEleviNotifier>(m_api))
{
    // The level and the date are set before _formContent(), which starts the date picker from
    // m_stare, and before amprenta() is taken below, so these defaults do not count as the user's
    // changes.
    m_stare.nivel = nivel;
    m_stare.dataRegistru = ceas::azi();
    setObjectName(u"adaugaDocumentDialog"_s);
    setWindowTitle(u"Adaugă document"_s);
    setModal(true);
    setMaximumSize(760, 820);
    resize(720, 760);

    auto *layout = new QVBoxLayout(this);
    auto *titlu = kit::textSimplu(u"Adaugă document nou"_s, this, u"font-weight: bold; font-size: 15pt;"_s);
    layout->addWidget(titlu);
    layout->addWidget(kit::textSimplu(u"Foaie matricolă sau Adeverință de studii"_s, this, u"color: #757575;"_s));
    auto *linie = kit::linieSeparare(this);
    layout->addWidget(linie);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(_formContent());
    layout->addWidget(scroll, 1);

    m_eroare = kit::textSimplu({}, this, u"color: #C62828;"_s);
    m_eroare->setObjectName(u"eroare"_s);
    m_eroare->hide();
    layout->addWidget(m_eroare);

    const fm_ui::ButoaneDialog butoane = fm_ui::butoaneDialog(u"Salvează"_s, this);
    m_renunta = butoane.renunta;
    m_salveaza = butoane.salveaza;
    layout->addWidget(butoane.subsol);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { _salveaza(); });

    // Connected after the form is built, because _rezultateCatalog() writes into the results box
    // made there.
    m_cautare->watch(this, [this](const auto &) { _rezultateCatalog(); });
    // Esc or the window's close with a pupil chosen or a CNP typed asks first; "Renunță" is
    // the user's own choice to drop it. A save under way loses nothing when dismissed.
    const QString laDeschidere = m_stare.amprenta();
    auto *garda = new kit::GardaModificari(
        this, [this, laDeschidere] { return !m_saving && m_stare.amprenta() != laDeschidere; });
    garda->setButonSalvare(m_salveaza);
    // Must come last: it touches the form's widgets and both footer buttons, and gives them their
    // starting state.
    _redeseneaza();
}

AdaugaDocumentDialog::~AdaugaDocumentDialog() = default;

// accept() and reject() both end here, and so do Esc and the window's close, which reject. A save
// still waiting for the server reads m_inchis when it resumes and then leaves the dialog alone.
void AdaugaDocumentDialog::done(int r)
{
    m_inchis = true;
    QDialog::done(r);
}

// Builds the form from top to bottom and connects each input to m_stare. Texts and visibility that
// depend on the state are left to _redeseneaza(), so the three source blocks are all created here
// and only one is shown later.
QWidget *AdaugaDocumentDialog::_formContent()
{
    auto *form = new QWidget(this);
    auto *v = new QVBoxLayout(form);
    v->setContentsMargins(0, 0, 8, 0);

    v->addWidget(etichetaAd(u"Sursa datelor elevului"_s, form));
    auto *surse = new QHBoxLayout;
    for (const SursaAd &s : surseAd()) {
        auto *chip = new QPushButton(s.text, form);
        chip->setObjectName(s.nume);
        connect(chip, &QPushButton::clicked, this, [this, sursa = s.sursa] { _setSursa(sursa); });
        surse->addWidget(chip);
        m_chipuriSursa.append(chip);
    }
    surse->addStretch(1);
    v->addLayout(surse);
    m_notaSursa = kit::textSimplu({}, form);
    m_notaSursa->setObjectName(u"notaSursa"_s);
    v->addWidget(m_notaSursa);

    m_blocCatalog = _blocCatalog(form);
    m_blocBaza = _blocBaza(form);
    m_blocManual = _blocManual(form);
    v->addWidget(m_blocCatalog);
    v->addWidget(m_blocBaza);
    v->addWidget(m_blocManual);

    auto *tip = new QFrame(form);
    kit::suprafata(tip, kit::Suprafata::info);
    tip->setObjectName(u"casetaTip"_s);
    auto *t = new QVBoxLayout(tip);
    t->addWidget(etichetaAd(u"2. Tipul documentului"_s, tip));
    auto *tipuri = new QHBoxLayout;
    // The chip's caption is also the value stored in m_stare.tip, and _redeseneaza() lights the
    // chip whose text equals it. A caption changed alone would leave the chip unlit.
    for (const QString &text : {AdaugaDocumentStare::tipFoaie(), AdaugaDocumentStare::tipAdeverinta()}) {
        auto *chip = new QPushButton(text, tip);
        chip->setObjectName(text == AdaugaDocumentStare::tipFoaie() ? u"tip_foaie"_s : u"tip_adeverinta"_s);
        connect(chip, &QPushButton::clicked, this, [this, text] {
            m_stare.tip = text;
            _redeseneaza();
        });
        tipuri->addWidget(chip);
        m_chipuriTip.append(chip);
    }
    tipuri->addStretch(1);
    t->addLayout(tipuri);
    v->addWidget(tip);

    v->addWidget(etichetaAd(u"3. Nivel"_s, form));
    auto *niveluri = new QHBoxLayout;
    // The order must follow the numeric values of NivelFM::Valoare, because _redeseneaza() lights
    // chip i when the chosen level's value is i. The third chip, lic, has index 2 and so lights
    // for the value 2.
    for (NivelFM::Valoare n : {NivelFM::primar, NivelFM::gim, NivelFM::lic, NivelFM::combinat}) {
        auto *chip = new QPushButton(fm_lista::eticheta(n), form);
        chip->setObjectName(u"nivel_"_s + NivelFM(n).nume());
        connect(chip, &QPushButton::clicked, this, [this, n] {
            m_stare.nivel = NivelFM(n);
            _redeseneaza();
        });
        niveluri->addWidget(chip);
        m_chipuriNivel.append(chip);
    }
    niveluri->addStretch(1);
    v->addLayout(niveluri);
    m_notaNivel = kit::textSimplu({}, form, u"color: #E65100;"_s);
    m_notaNivel->setObjectName(u"notaNivel"_s);
    v->addWidget(m_notaNivel);

    m_avertizare = new QFrame(form);
    m_avertizare->setObjectName(u"avertizareIstoric"_s);
    kit::suprafata(m_avertizare, kit::Suprafata::avertisment);
    auto *a = new QVBoxLayout(m_avertizare);
    auto *partial = new QHBoxLayout;
    auto *semn = new QLabel(m_avertizare);
    semn->setPixmap(kit::pixmapPictograma(u"warning"_s, QColor(0xFF, 0x8F, 0x00), 20));
    semn->setObjectName(u"semnPartial"_s);
    m_textPartial = kit::textSimplu({}, m_avertizare);
    m_textPartial->setObjectName(u"textPartial"_s);
    partial->addWidget(semn, 0, Qt::AlignTop);
    partial->addWidget(m_textPartial, 1);
    auto *randPartial = new QWidget(m_avertizare);
    randPartial->setObjectName(u"randPartial"_s);
    // setLayout() moves the icon and the text under randPartial. That makes
    // m_textPartial->parentWidget() this row and not the whole frame, and _redeseneaza() hides the
    // two together through it.
    randPartial->setLayout(partial);
    a->addWidget(randPartial);
    m_blocFaraPrimar = new QWidget(m_avertizare);
    m_blocFaraPrimar->setObjectName(u"faraPrimar"_s);
    auto *fp = new QVBoxLayout(m_blocFaraPrimar);
    fp->setContentsMargins(0, 0, 0, 0);
    auto *info = new QHBoxLayout;
    auto *semnInfo = new QLabel(m_blocFaraPrimar);
    semnInfo->setPixmap(kit::pixmapPictograma(u"info"_s, kAlbastruAd, 20));
    info->addWidget(semnInfo, 0, Qt::AlignTop);
    info->addWidget(kit::textSimplu(u"Elevul nu are istoric primar (CP, I-IV) la această școală — probabil a făcut primarul "
                           u"altundeva."_s,
                           m_blocFaraPrimar),
                    1);
    fp->addLayout(info);
    auto *bifa = new QHBoxLayout;
    m_primar = new QCheckBox(m_blocFaraPrimar);
    m_primar->setObjectName(u"creeazaPrimar"_s);
    m_primar->setAccessibleName(u"Generează automat și foaia matricolă PRIMARĂ goală"_s);
    // Checked before the signal is connected, so this first check does not run the handler; only
    // later changes are written to creeazaPrimar.
    m_primar->setChecked(true);
    connect(m_primar, &QCheckBox::toggled, this, [this](bool on) { m_stare.creeazaPrimar = on; });
    bifa->addWidget(m_primar, 0, Qt::AlignTop);
    // The caption is a label of its own because a QCheckBox neither wraps its text nor shows rich
    // text. The box carries the same words as its accessible name.
    auto *textBifa = new QLabel(m_blocFaraPrimar);
    textBifa->setWordWrap(true);
    textBifa->setText(u"<b>Generează automat și foaia matricolă PRIMARĂ goală </b>"
                      u"<span style='color:#757575'>(cu CNP + nume; restul se editează manual).</span>"_s);
    bifa->addWidget(textBifa, 1);
    fp->addLayout(bifa);
    a->addWidget(m_blocFaraPrimar);
    v->addWidget(m_avertizare);

    // One grid, so the two fields stay level when the longer caption wraps.
    auto *registru = new QGridLayout;
    registru->setVerticalSpacing(4);
    registru->addWidget(etichetaAd(u"4. Nr. Registru Intrări-Ieșiri (opțional)"_s, form), 0, 0, Qt::AlignBottom);
    m_nrRegistru = new QLineEdit(form);
    m_nrRegistru->setObjectName(u"nrRegistru"_s);
    m_nrRegistru->setPlaceholderText(u"ex. 2841"_s);
    // Nine digits reach at most 999999999, below the int limit of 2147483647, so the number fits
    // the toInt() used when saving.
    m_nrRegistru->setMaxLength(9);
    // The pattern also accepts an empty field, as the number is optional.
    m_nrRegistru->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), m_nrRegistru));
    m_nrRegistru->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_nrRegistru, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.nrRegistru = t; });
    registru->addWidget(m_nrRegistru, 1, 0, Qt::AlignTop);
    auto *etData = etichetaAd(u"5. Data Registru (opțional — apasă × pentru a o lăsa goală)"_s, form);
    etData->setWordWrap(true);
    registru->addWidget(etData, 0, 1, Qt::AlignBottom);
    const QDate azi = ceas::azi();
    // The picker starts from the date already in m_stare and accepts days from the start of 2000
    // up to 365 days from today. A date left blank is an empty optional, and the state keeps it as
    // such.
    m_data = new kit::SelectorData(LimiteData(QDate(2000, 1, 1), azi.addDays(365)), m_stare.dataRegistru,
                                   {true, u"necompletat (se scrie cu pixul)"_s,
                                    u"Șterge data — rămâne goală (se va scrie cu pixul pe PDF)"_s},
                                   form);
    m_data->setObjectName(u"dataRegistru"_s);
    connect(m_data, &kit::SelectorData::schimbata, this, [this](std::optional<QDate> d) { m_stare.dataRegistru = d; });
    registru->addWidget(m_data, 1, 1, Qt::AlignTop);
    registru->setColumnStretch(0, 1);
    registru->setColumnStretch(1, 1);
    v->addLayout(registru);
    v->addStretch(1);
    return form;
}

QWidget *AdaugaDocumentDialog::_blocCatalog(QWidget *parent)
{
    QVBoxLayout *v = blocCautareAd(parent, u"1. Caută elev din catalog"_s, u"cautareCatalog"_s, &m_qCatalog);
    QWidget *bloc = v->parentWidget();
    connect(m_qCatalog, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The search gets the text first, then the redraw shows or hides the box by the text's
        // length. The rows come separately, through the watch set in the constructor.
        m_cautare->cauta(text);
        _redeseneaza();
    });
    // Only the clear button forgets the chosen pupil: typing the field empty keeps it.
    kit::laGolire(m_qCatalog, this, [this] {
        m_stare.elevCatalog.reset();
        m_cautare->clear();
        _redeseneaza();
    });
    m_casetaCatalog = casetaRezultateAd(u"rezultateCatalog"_s, u"Elevi din catalog"_s, 160, bloc);
    // A click or Enter chooses the pupil (not while saving).
    connect(m_casetaCatalog, &kit::ListaCarduri::deschide, this, [this](int rand) {
        const std::optional<QList<ElevSearchResult>> &gasiti = m_cautare->state().valoare;
        // The row number comes from the list on screen, so it is checked against the current
        // answer, which may be missing or shorter.
        if (m_saving || !gasiti || rand >= gasiti->size())
            return;
        const ElevSearchResult e = gasiti->at(rand);
        m_stare.elevCatalog = e;
        // A level known for the pupil replaces the one selected; without one the selection stays.
        // A pupil with lic moves the choice to lic even if another chip was lit.
        if (e.nivel)
            m_stare.nivel = *e.nivel;
        // Rebuilds the rows so that the check moves to the pupil just chosen; _redeseneaza() does
        // not touch the rows.
        _rezultateCatalog();
        _redeseneaza();
    });
    v->addWidget(m_casetaCatalog);
    return bloc;
}

QWidget *AdaugaDocumentDialog::_blocBaza(QWidget *parent)
{
    QVBoxLayout *v = blocCautareAd(parent, u"1. Caută elev din baza proprie"_s, u"cautareBaza"_s, &m_qBaza);
    QWidget *bloc = v->parentWidget();
    connect(m_qBaza, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Besides starting a search, this drops the old one when the text gets too short, so the
        // clear handler below only has to forget the pupil.
        _cautaBaza(text);
        _redeseneaza();
    });
    kit::laGolire(m_qBaza, this, [this] {
        m_stare.elevBaza.reset();
        _redeseneaza();
    });
    m_casetaBaza = casetaRezultateAd(u"rezultateBaza"_s, u"Elevi din baza proprie"_s, 220, bloc);
    connect(m_casetaBaza, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // Below two characters there is no search object, and during loading or after an error
        // there may be no value. The row number is tested last, once a list is known to exist.
        if (m_saving || !m_cautareBaza || !m_cautareBaza->state().valoare || rand >= m_cautareBaza->state().valoare->size())
            return;
        m_stare.elevBaza = m_cautareBaza->state().valoare->at(rand);
        _buildRezultateBazaProprie();
        _redeseneaza();
    });
    v->addWidget(m_casetaBaza);
    return bloc;
}

QWidget *AdaugaDocumentDialog::_blocManual(QWidget *parent)
{
    auto *bloc = new QWidget(parent);
    auto *v = new QVBoxLayout(bloc);
    v->setContentsMargins(0, 4, 0, 4);
    v->addWidget(etichetaAd(u"1. Cod numeric personal (13 cifre)"_s, bloc));
    m_cnp = new QLineEdit(bloc);
    m_cnp->setObjectName(u"cnpManual"_s);
    m_cnp->setMaxLength(13);
    // Together with the limit of 13 this keeps letters out but lets a partly typed number stand;
    // whether the CNP is valid is decided in _redeseneaza().
    m_cnp->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), m_cnp));
    m_cnp->setInputMethodHints(Qt::ImhDigitsOnly);
    m_cnp->setPlaceholderText(u"ex. 5090101401001"_s);
    m_cnp->addAction(kit::pictograma(u"pin"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    connect(m_cnp, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Stored before the redraw, which decides from m_stare whether saving is possible.
        m_stare.cnpManual = t;
        _redeseneaza();
    });
    v->addWidget(m_cnp);
    m_verdictCnp = kit::textSimplu({}, bloc);
    m_verdictCnp->setObjectName(u"verdictCnp"_s);
    QWidget *randVerdict = kit::cuPictograma(u"check"_s, AppTheme::success, 18, m_verdictCnp);
    // The icon is looked up by object name in the row made by cuPictograma(), so that it can be
    // hidden by itself when the verdict is an error.
    m_bifaCnp = randVerdict->findChild<QLabel *>(u"pictograma"_s);
    v->addWidget(randVerdict);
    return bloc;
}

void AdaugaDocumentDialog::_setSursa(SursaElev sursa)
{
    // Pressing the chip already lit changes nothing, so the typed text and the chosen pupil are
    // kept.
    if (sursa == m_stare.sursa)
        return;
    m_stare.sursa = sursa;
    // A source is always entered with its own input empty and nothing chosen.
    m_stare.elevCatalog.reset();
    m_stare.elevBaza.reset();
    for (QLineEdit *e : {m_qCatalog, m_qBaza, m_cnp}) {
        // With signals blocked, clearing the fields runs none of their textChanged handlers. Their
        // work is therefore done by hand below: the stored CNP, both searches, and a single redraw
        // at the end.
        const QSignalBlocker blocat(e);
        e->clear();
    }
    m_stare.cnpManual.clear();
    m_cautare->clear();
    _cautaBaza({});
    _redeseneaza();
}

// Moves the base search to the trimmed text. "Ana " after "Ana" gives the same query and keeps the
// search in place, while "A" is too short, so the old search is dropped and the box emptied.
void AdaugaDocumentDialog::_cautaBaza(const QString &text)
{
    const QString q = text.trimmed();
    if (m_cautareBaza && m_cautareBaza->arg() == q)
        return;
    if (m_cautareBaza)
        disconnect(m_cautareBaza.get(), nullptr, this, nullptr);
    m_cautareBaza.reset();
    if (q.size() >= 2) {
        m_cautareBaza = bazaProprieCautaProvider().watch(q);
        m_cautareBaza->watch(this, [this](const auto &) { _buildRezultateBazaProprie(); });
    }
    // Drawn at once as well, so the new search's present state, or the lack of a search, replaces
    // the old rows without waiting for a change.
    _buildRezultateBazaProprie();
}

// Brings the form in line with m_stare, m_saving and the fields' texts. It works everything out
// again and changes none of the state, so it can follow any change in any order; the rows of the
// two results boxes are drawn elsewhere.
void AdaugaDocumentDialog::_redeseneaza()
{
    for (qsizetype i = 0; i < m_chipuriSursa.size(); ++i) {
        const SursaAd &s = surseAd().at(i);
        kit::cipInCuloare(m_chipuriSursa[i], s.culoare, s.sursa == m_stare.sursa);
        if (s.sursa == m_stare.sursa) {
            m_notaSursa->setText(s.nota);
            kit::textInCuloare(m_notaSursa, QColor(s.culoare));
            m_notaSursa->setStyleSheet(u"font-size:9pt;"_s);
        }
    }
    m_blocCatalog->setVisible(m_stare.sursa == SursaElev::veridan);
    m_blocBaza->setVisible(m_stare.sursa == SursaElev::bazaProprie);
    m_blocManual->setVisible(m_stare.sursa == SursaElev::manual);
    // Counted after trimming: "An" opens the box, while "A" with spaces around it counts as one
    // character and keeps it hidden.
    m_casetaCatalog->setVisible(m_qCatalog->text().trimmed().size() >= 2);
    m_casetaBaza->setVisible(m_qBaza->text().trimmed().size() >= 2);

    const QString cnp = m_cnp->text();
    m_verdictCnp->setVisible(!cnp.isEmpty());
    // valideaza() returns the message for a wrong CNP and nothing for a valid one, so the else
    // branch is the valid case.
    if (const std::optional<QString> eroare = CnpValidator::valideaza(cnp)) {
        m_verdictCnp->setText(*eroare);
        kit::ton(m_verdictCnp, kit::Ton::eroare);
        m_bifaCnp->hide();
    } else {
        m_verdictCnp->setText(u"CNP valid"_s);
        kit::ton(m_verdictCnp, kit::Ton::succes);
        m_bifaCnp->show();
    }

    for (QPushButton *chip : std::as_const(m_chipuriTip))
        kit::cipInCuloare(chip, kAlbastruAd, chip->text() == m_stare.tip);
    for (qsizetype i = 0; i < m_chipuriNivel.size(); ++i)
        kit::cipInCuloare(m_chipuriNivel[i], kAlbastruAd,
                          m_stare.nivel && NivelFM::Valoare(*m_stare.nivel) == static_cast<NivelFM::Valoare>(i));

    const std::optional<QString> nota = m_stare.notaNivelDetectat();
    m_notaNivel->setVisible(nota.has_value());
    m_notaNivel->setText(nota.value_or(QString()));
    // The frame and its two parts have separate conditions: one row for a partial history, one
    // block for a missing primary history with its checkbox.
    m_avertizare->setVisible(m_stare._trebuieAvertizare());
    m_textPartial->parentWidget()->setVisible(m_stare.estePartial());
    m_textPartial->setText(m_stare._mesajIstoricPartial());
    m_blocFaraPrimar->setVisible(m_stare.faraPrimar());

    m_renunta->setEnabled(!m_saving);
    // Saving needs both: no save under way and a state that _potSalva() accepts. _salveaza() tests
    // the same two again.
    m_salveaza->setEnabled(!m_saving && m_stare._potSalva());
    fm_ui::arataSalvarea(m_salveaza, m_saving);
    // The fields and the chips are locked during a save. The results boxes are not among them,
    // because their handlers refuse a choice themselves while m_saving is set.
    for (QWidget *w : {static_cast<QWidget *>(m_qCatalog), static_cast<QWidget *>(m_qBaza),
                       static_cast<QWidget *>(m_cnp), static_cast<QWidget *>(m_nrRegistru),
                       static_cast<QWidget *>(m_data), static_cast<QWidget *>(m_primar)})
        w->setEnabled(!m_saving);
    for (const QList<QPushButton *> *chipuri : {&m_chipuriSursa, &m_chipuriTip, &m_chipuriNivel})
        for (QPushButton *chip : *chipuri)
            chip->setEnabled(!m_saving);
}

void AdaugaDocumentDialog::_rezultateCatalog()
{
    randuriRezultateAd<ElevSearchResult>(m_casetaCatalog, &m_cautare->state(), u"Niciun elev găsit."_s,
                                         [this](const ElevSearchResult &e) {
        QString sub = u"CNP "_s + QString::number(e.cnp) + u"  ·  "_s + e.numeClasa + u"  ·  "_s + e.anScolar;
        if (e.nivel)
            sub += u"  ·  nivel: "_s + fm_lista::eticheta(*e.nivel);
        // Compared by CNP and not by row, so the chosen pupil keeps the check when another search
        // lists them at a different place.
        const bool ales = m_stare.elevCatalog && m_stare.elevCatalog->cnp == e.cnp;
        return randRezultatAd(e.cnp, e.numeComplet(), sub, ales, kAlbastruAd);
    });
}

void AdaugaDocumentDialog::_buildRezultateBazaProprie()
{
    // A missing search is passed as a null state, which empties the box and shows no message.
    randuriRezultateAd<BazaProprieElev>(
        m_casetaBaza, m_cautareBaza ? &m_cautareBaza->state() : nullptr,
        u"Niciun elev găsit în baza proprie. Importă din Excel sau adaugă manual."_s,
        [this](const BazaProprieElev &e) {
            QString sub = u"CNP "_s + QString::number(e.cnp);
            // Birth data and the matricol number are added with their separator only when present;
            // with neither, the line is just the CNP.
            if (const QString loc = e.dataSiLoculNasterii(); !loc.isEmpty())
                sub += u"  ·  "_s + loc;
            if (const QString m = e.matricolFormatat(); !m.isEmpty())
                sub += u"  ·  matricol "_s + m;
            // Here the row's own id in the base decides, not the CNP as in the catalogue list.
            const bool ales = m_stare.elevBaza && m_stare.elevBaza->idBaza == e.idBaza;
            return randRezultatAd(e.idBaza, e.numeComplet(), sub, ales, kMovAd);
        });
}

// Runs as a coroutine, so the window stays responsive while the server answers. After each
// co_await the dialog may have been closed or destroyed, and its members are touched only after
// checking `self`.
QCoro::Task<> AdaugaDocumentDialog::_salveaza()
{
    // m_saving is tested first, so a second click during a save ends here and cannot send the
    // document twice.
    if (m_saving || !m_stare._potSalva() || kit::opresteLaGreseala(this))
        co_return;
    QPointer<AdaugaDocumentDialog> self(this);
    m_saving = true;
    m_eroare->hide();
    _redeseneaza();
    const AdaugaDocumentStare stare = m_stare;
    // The optional holds a value here: the constructor sets a level, and the later assignments
    // only replace it with another.
    const NivelFM nivel = *stare.nivel;
    // Dismissed while saving, the dialog shows nothing more, but the sends go on: they use
    // only these copies, never the dialog.
    ApiFoiMatricole &api = m_api;
    try {
        switch (stare.sursa) {
        case SursaElev::veridan: {
            const qint64 cnp = stare._cnpFinal();
            const std::pair<qint64, QString> cheie{cnp, nivel.nume()};
            // Covers a retry after the first document was stored but the primary one failed. With
            // the same CNP and level, the stored document is neither fetched nor sent again, and
            // only the primary one is tried; another pupil or level gives a different key and the
            // full path.
            if (m_primulSalvat != cheie) {
                const QJsonObject brut = co_await api.fmBruteData(cnp);
                const QJsonValue nrJson = stare.masterComun().value(u"nr_registru"_s);
                // A null number stays absent; toInt() alone would turn it into 0.
                const std::optional<int> nr = nrJson.isNull() ? std::nullopt : std::optional<int>(nrJson.toInt());
                const std::optional<QString> data = stare.dataRegistru
                                                        ? std::optional<QString>(stare.dataRegistru->toString(u"yyyy-MM-dd"_s))
                                                        : std::nullopt;
                const QJsonObject rezultat = FmBruteProcessor(brut, nivel, nr, data, stare.tip).proceseaza();
                const QJsonObject master = rezultat.value(u"master"_s).toObject();
                // A document is never stored under another pupil's CNP, nor under none.
                const qint64 cnpArhiva = fm::cnpOrZero(master.value(u"cnp"_s));
                // The check stands before both inserts, so a mismatch stores neither this document
                // nor the primary one.
                if (cnpArhiva == 0 || cnpArhiva != cnp)
                    throw ApiMesajError(u"Arhiva din catalog nu aparține elevului ales (CNP "_s + QString::number(cnp)
                                        + u"); documentul nu a fost creat."_s);
                ApiFoiMatricole::DocumentBrut doc{nivel.nume(), master, rezultat.value(u"pag1"_s).toArray(),
                                                  rezultat.value(u"discipline"_s).toArray()};
                co_await api.fmInsertBrut(std::move(doc));
                // Noted only once the insert has succeeded. The key is a member of the dialog,
                // which may be gone by now, while the rest of the save goes on without it.
                if (self)
                    m_primulSalvat = cheie;
            }
            // Stands outside the retry test above, so the primary document is still sent when the
            // first one was skipped.
            if (stare.creeazaPrimar && stare.faraPrimar()) {
                ApiFoiMatricole::DocumentBrut primar{NivelFM(NivelFM::primar).nume(), stare.masterPrimarGol(), {}, {}};
                co_await api.fmInsertBrut(std::move(primar));
            }
            break;
        }
        case SursaElev::bazaProprie: {
            // The session is read before the co_await, for the school's name on the first page;
            // without a session the name is empty.
            const AuthState &auth = authProvider().state();
            const QString unitate = auth.session ? auth.session->unitateNume : QString();
            ApiFoiMatricole::DocumentBrut doc{nivel.nume(), stare.masterBazaProprie(),
                                              stare.pag1BazaProprie(unitate, ceas::azi()), {}};
            co_await api.fmInsertBrut(std::move(doc));
            break;
        }
        case SursaElev::manual: {
            // Only the common fields are sent; the page and the disciplines stay empty, to be
            // completed in the editor as the source's note says.
            ApiFoiMatricole::DocumentBrut doc{nivel.nume(), stare.masterComun(), {}, {}};
            co_await api.fmInsertBrut(std::move(doc));
            break;
        }
        }
        // The documents are stored by this point; a dialog already dismissed has nothing left to
        // close or show.
        if (!self || m_inchis)
            co_return;
        m_primulSalvat.reset();
        // m_saving is still true here, so the guard's test for unsaved changes answers no while
        // the dialog closes.
        accept();
    } catch (const std::exception &e) {
        if (!self || m_inchis)
            co_return;
        // Reset before the redraw, which unlocks the inputs and the buttons from it. m_stare was
        // not changed by the save, so the user can correct the entry or simply try again.
        m_saving = false;
        m_eroare->setText(mesajEroareHttp(e));
        m_eroare->show();
        _redeseneaza();
    }
}
