/*
 * Fills the attendance book for several teachers at once, in three steps: who, when and with which
 * attribute. The choices are kept in members such as m_alesi, m_mod, m_perioada, m_zile and m_tip;
 * the handlers change them and end in _deseneaza, which sets the pages, marks and buttons to
 * match. The teacher list and the day chips are rebuilt by _deseneazaCadre and _deseneazaZile.
 * _mergi moves between steps, _potContinua tells whether the current step is complete, and
 * _salveaza sends everything in one request, emits salvat and leaves the page.
 */
#include "screens/condica/condica_wizard_screen.h"

#include "core/app_theme.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/condica/condica_logica.h"
#include "core/router.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "screens/condica/condica_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/buton_data.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WizardCompletareScreen::WizardCompletareScreen(int idAnScolar, QList<QJsonObject> cadre, QWidget *parent)
    : QWidget(parent), m_idAn(idAnScolar), m_cadre(std::move(cadre))
{
    setObjectName(u"wizardCompletareScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    auto *root = kit::coloanaCuBara(this, kit::baraComuna(u"Completează condica — 3 pași"_s, this).bara);

    auto *linie = new QHBoxLayout;
    linie->setContentsMargins(16, 10, 16, 10);
    const QStringList etichete{u"Cadre"_s, u"Când"_s, u"Atribut"_s};
    for (int i = 0; i < 3; ++i) {
        // The connecting line goes before the second and third step and takes the spare width,
        // which spreads the steps over the whole row.
        if (i > 0) {
            auto *intre = new QFrame(this);
            intre->setFixedHeight(2);
            intre->setStyleSheet(u"background:#BDBDBD;"_s);
            linie->addWidget(intre, 1);
        }
        // A small disc with the step's number (or a check once done), its label beside it.
        auto *disc = new QLabel(this);
        disc->setObjectName(u"discPas%1"_s.arg(i));
        disc->setFixedSize(22, 22);
        disc->setAlignment(Qt::AlignCenter);
        // m_discuri and m_marcaje grow together, so one index finds both the disc and the label of
        // a step in _deseneaza.
        m_discuri.append(disc);
        linie->addWidget(disc);
        linie->addSpacing(6);
        auto *marcaj = new QLabel(this);
        marcaj->setObjectName(u"pas%1"_s.arg(i));
        m_marcaje.append(marcaj);
        linie->addWidget(marcaj);
    }
    root->addLayout(linie);

    // m_pas is used directly as the page index, so the pages must be added in the order of the
    // steps.
    m_continut = new QStackedWidget(this);
    // Step 0: teachers.
    {
        auto *pagina = new QWidget(m_continut);
        auto *l = new QVBoxLayout(pagina);
        auto *sus = new QHBoxLayout;
        m_cauta = new QLineEdit(pagina);
        m_cauta->setObjectName(u"cautaCadru"_s);
        m_cauta->setPlaceholderText(u"Caută cadru…"_s);
        m_cauta->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
        // The search changes which rows are listed, not who is chosen: a ticked teacher who no
        // longer matches stays in m_alesi and is ticked again when shown.
        connect(m_cauta, &QLineEdit::textChanged, this, [this](const QString &t) {
            m_cautare = t;
            _deseneazaCadre();
        });
        sus->addWidget(m_cauta, 1);
        m_toate = new QPushButton(pagina);
        m_toate->setObjectName(u"toate"_s);
        m_toate->setFlat(true);
        connect(m_toate, &QPushButton::clicked, this, [this] {
            // Works on the whole of m_cadre, including teachers hidden by the search. With 38 of
            // 40 chosen a press adds the missing 2; with all 40 chosen it clears them. Those
            // already chosen are skipped, so no CNP is entered twice.
            if (m_alesi.size() == m_cadre.size()) {
                m_alesi.clear();
            } else {
                for (const QJsonObject &c : std::as_const(m_cadre))
                    if (const QString cnp = json::text(c, u"cnp"); !m_alesi.contains(cnp))
                        m_alesi.append(cnp);
            }
            _deseneazaCadre();
        });
        sus->addWidget(m_toate);
        l->addLayout(sus);
        m_nrAlesi = condica_ui::eticheta(QString(), pagina, u"nrAlesi"_s, u"color:#757575;"_s);
        l->addWidget(m_nrAlesi);
        m_lista = new QListWidget(pagina);
        m_lista->setObjectName(u"listaCadre"_s);
        // The signal comes for any change of an item, not just its tick, so the handler compares
        // the tick with m_alesi before adding.
        connect(m_lista, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
            const QString cnp = item->data(Qt::UserRole).toString();
            const bool bifat = item->checkState() == Qt::Checked;
            if (bifat && !m_alesi.contains(cnp))
                m_alesi.append(cnp);
            else if (!bifat)
                m_alesi.removeAll(cnp);
            // Redraws the counters and buttons but not the list: rebuilding it here would delete
            // the item whose signal is still being handled.
            _deseneaza();
        });
        l->addWidget(m_lista, 1);
        m_continut->addWidget(pagina);
    }
    // Step 1: when.
    {
        // This call also adds the page to the stack, so it has to stay between the teachers' page
        // and the attribute page.
        QVBoxLayout *l = condica_ui::paginaLista(m_continut);
        QWidget *pagina = l->parentWidget();
        auto *segmente = new QHBoxLayout;
        // A button group is exclusive by default, so checking one mode unchecks the other and
        // pressing the checked one leaves it checked.
        auto *grup = new QButtonGroup(pagina);
        m_modPerioada = new QPushButton(kit::pictograma(u"date_range"_s, AppTheme::primary, 18), u"Perioadă continuă"_s, pagina);
        m_modPerioada->setObjectName(u"modPerioada"_s);
        m_modZile = new QPushButton(kit::pictograma(u"event"_s, AppTheme::primary, 18), u"Zile separate"_s, pagina);
        m_modZile->setObjectName(u"modZile"_s);
        for (QPushButton *b : {m_modPerioada, m_modZile}) {
            b->setCheckable(true);
            kit::varianta(b, kit::Varianta::cip);
            grup->addButton(b);
            segmente->addWidget(b);
        }
        segmente->addStretch(1);
        m_modPerioada->setChecked(true);
        // Clicked follows a press, not setChecked, so the initial tick above does not run this.
        // Switching modes keeps both the period and the separate days; _potContinua and _salveaza
        // look at the ones the mode calls for.
        connect(m_modPerioada, &QPushButton::clicked, this, [this] {
            m_mod = u"perioada"_s;
            _deseneaza();
        });
        connect(m_modZile, &QPushButton::clicked, this, [this] {
            m_mod = u"zile"_s;
            _deseneaza();
        });
        l->addLayout(segmente);
        m_alegePerioada = new kit::ButonInterval(condica_ui::limite(), m_perioada,
                                                 {.gol = u"Alege perioada (de la – până la)"_s,
                                                  .titlu = u"Perioada"_s,
                                                  .forma = condica_admin::fmtRo,
                                                  .pictograma = u"date_range"_s},
                                                 pagina);
        m_alegePerioada->setObjectName(u"alegePerioada"_s);
        connect(m_alegePerioada, &kit::ButonInterval::ales, this, &WizardCompletareScreen::setPerioada);
        l->addWidget(m_alegePerioada, 0, Qt::AlignLeft);
        m_boxZile = new QWidget(pagina);
        auto *zl = new QVBoxLayout(m_boxZile);
        zl->setContentsMargins(0, 0, 0, 0);
        auto *zr = new QHBoxLayout;
        auto *adauga = new kit::ButonData(
            condica_ui::limite(), std::nullopt,
            {.eticheta = u"Adaugă zi"_s, .varianta = kit::Varianta::plin, .pictograma = u"add"_s, .textFix = true},
            m_boxZile);
        adauga->setObjectName(u"adaugaZi"_s);
        // Each pick adds a day: the picker opens at today, not at the last day added.
        connect(adauga, &kit::ButonData::aleasa, this, [this, adauga](QDate zi) {
            adauga->setData(std::nullopt);
            adaugaZi(zi);
        });
        zr->addWidget(adauga);
        m_nrZile = condica_ui::eticheta(QString(), m_boxZile, u"nrZile"_s);
        zr->addWidget(m_nrZile, 1);
        zl->addLayout(zr);
        m_chipuriZile = new QWidget(m_boxZile);
        // The layout installs itself on the widget, and _deseneazaZile reaches it again through
        // layout().
        new kit::FlowLayout(m_chipuriZile, 6);
        zl->addWidget(m_chipuriZile);
        l->addWidget(m_boxZile);
        l->addStretch(1);
    }
    // Step 2: attribute.
    {
        QVBoxLayout *l = condica_ui::paginaLista(m_continut);
        QWidget *pagina = l->parentWidget();
        l->addWidget(condica_ui::eticheta(u"Atribut (ce se completează în condică):"_s, pagina, {}, u"font-weight:bold;"_s));
        auto *chipuri = new QWidget(pagina);
        auto *fl = new kit::FlowLayout(chipuri, 6);
        for (const condica_admin::TipCompletare &t : condica_admin::tipuriCompletare()) {
            auto *chip = new QPushButton(t.eticheta, chipuri);
            // _deseneaza finds the chosen chip by this name, so the prefix must be the same in
            // both places.
            chip->setObjectName(u"tip_"_s + t.tip);
            chip->setCheckable(true);
            kit::varianta(chip, kit::Varianta::cip);
            const QString tip = t.tip;
            // The chips are in no group. Pressing the chosen one unchecks it for a moment, and
            // _deseneaza then sets every chip from m_tip, so the chosen one is checked again and
            // the others are not.
            connect(chip, &QPushButton::clicked, this, [this, tip] {
                m_tip = tip;
                _deseneaza();
            });
            fl->addWidget(chip);
            m_chipuriTip.append(chip);
        }
        l->addWidget(chipuri);
        m_nrDocument = new QLineEdit(pagina);
        m_nrDocument->setObjectName(u"nrDocument"_s);
        m_nrDocument->setPlaceholderText(u"Nr. document (opțional)"_s);
        l->addWidget(m_nrDocument);
        m_observatie = new QPlainTextEdit(pagina);
        m_observatie->setObjectName(u"observatie"_s);
        m_observatie->setPlaceholderText(u"Observație (opțional)"_s);
        // Room for two lines of text plus 16 pixels for the frame and margins: a line spacing of
        // 15 gives a height of 46.
        m_observatie->setFixedHeight(m_observatie->fontMetrics().lineSpacing() * 2 + 16);
        l->addWidget(m_observatie);
        m_rezumat = condica_ui::eticheta(QString(), pagina, u"rezumat"_s,
                                         u"background:rgba(46,125,50,20);border-radius:6px;padding:8px;"_s);
        kit::fontLaMarime(m_rezumat, 12);
        l->addWidget(m_rezumat);
        l->addStretch(1);
    }
    root->addWidget(m_continut, 1);

    auto *jos = new QHBoxLayout;
    jos->setContentsMargins(16, 8, 16, 12);
    m_inapoi = new QPushButton(u"Înapoi"_s, this);
    m_inapoi->setObjectName(u"inapoiPas"_s);
    connect(m_inapoi, &QPushButton::clicked, this, [this] { _mergi(m_pas - 1); });
    jos->addWidget(m_inapoi);
    jos->addStretch(1);
    m_continua = new QPushButton(u"Continuă"_s, this);
    m_continua->setObjectName(u"continua"_s);
    kit::varianta(m_continua, kit::Varianta::plin);
    // The step is tested again at the press, so the move depends on the current choices and not
    // just on the button having been enabled.
    connect(m_continua, &QPushButton::clicked, this, [this] {
        if (_potContinua())
            _mergi(m_pas + 1);
    });
    jos->addWidget(m_continua);
    // Shares the row's end with the forward button; _deseneaza shows the forward button on steps 0
    // and 1 and this one on step 2.
    m_salveaza = new QPushButton(u"Completează condica"_s, this);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setIcon(kit::pictograma(u"check"_s, Qt::white, 18));
    kit::varianta(m_salveaza, kit::Varianta::succes);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    jos->addWidget(m_salveaza);
    root->addLayout(jos);
    // The first drawing waits until here because _deseneaza touches widgets from all three pages
    // and the bottom row.
    _deseneazaCadre();
    // Teachers, days or a document chosen: leaving drops the fill begun.
    m_garda = new kit::GardaModificari(this, [this] {
        // The step, the mode and the attribute do not count as changes, so a user who has just
        // looked around leaves without a question. Texts of blanks alone do not count either.
        return !m_alesi.isEmpty() || !m_zile.isEmpty() || m_perioada.has_value() || !m_nrDocument->text().trimmed().isEmpty()
            || !m_observatie->toPlainText().trimmed().isEmpty();
    });
}

WizardCompletareScreen::~WizardCompletareScreen() = default;

// Step 0 needs at least one teacher. Step 1 needs what its mode uses: a period already picked does
// not help while separate days are selected and none is added. The last step has nothing that must
// be filled in.
bool WizardCompletareScreen::_potContinua() const
{
    switch (m_pas) {
    case 0:
        return !m_alesi.isEmpty();
    case 1:
        return m_mod == u"zile" ? !m_zile.isEmpty() : m_perioada.has_value();
    default:
        return true;
    }
}

void WizardCompletareScreen::_mergi(int pas)
{
    // Keeps the step within the three pages: -1 becomes 0 and 3 becomes 2.
    m_pas = std::clamp(pas, 0, 2);
    _deseneaza();
}

void WizardCompletareScreen::adaugaZi(QDate zi)
{
    // A day picked twice is kept once. The days stay in the order they were picked, and the chips
    // and the request follow that order.
    if (!m_zile.contains(zi))
        m_zile.append(zi);
    _deseneazaZile();
    _deseneaza();
}

void WizardCompletareScreen::setPerioada(QDate de, QDate pana)
{
    // Replaces any earlier period; _deseneaza then passes it to the interval button, so a period
    // set from code shows there as well.
    m_perioada = std::pair(de, pana);
    _deseneaza();
}

void WizardCompletareScreen::_deseneazaCadre()
{
    // Filling the list sets texts and ticks, which would send itemChanged for the rows. Without
    // the blocker the handler would run on half-built items and redraw the page again and again.
    const QSignalBlocker blocat(m_lista);
    m_lista->clear();
    for (const QJsonObject &c : condica_admin::cadreFiltrate(m_cadre, m_cautare)) {
        auto *item = new QListWidgetItem(condica_admin::numeCadru(c), m_lista);
        const QString cnp = json::text(c, u"cnp");
        // The CNP travels with the item, because under a search the row number does not match the
        // position in m_cadre.
        item->setData(Qt::UserRole, cnp);
        // Without the selectable flag a row can be ticked but not highlighted, so the tick is the
        // one sign of a choice.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The ticks are restored from m_alesi, which is why a choice survives every rebuild of the
        // list.
        item->setCheckState(m_alesi.contains(cnp) ? Qt::Checked : Qt::Unchecked);
    }
    _deseneaza();
}

void WizardCompletareScreen::_deseneazaZile()
{
    // The chips are rebuilt from m_zile as a whole, so a day added or removed needs no search for
    // its chip.
    kit::goleste(m_chipuriZile->layout());
    for (const QDate &zi : std::as_const(m_zile)) {
        auto *chip = new QFrame(m_chipuriZile);
        chip->setObjectName(u"chipZi"_s);
        kit::suprafata(chip, kit::Suprafata::info);
        auto *cl = new QHBoxLayout(chip);
        cl->setContentsMargins(10, 2, 4, 2);
        cl->addWidget(condica_ui::eticheta(condica_admin::fmtRo(zi), chip, u"textZi"_s));
        auto *sterge = new QToolButton(chip);
        sterge->setObjectName(u"stergeZi"_s);
        sterge->setIcon(kit::pictograma(u"close"_s, QColor(0x61, 0x61, 0x61), 16));
        sterge->setToolTip(u"Scoate ziua"_s);
        sterge->setAccessibleName(sterge->toolTip());
        sterge->setAutoRaise(true);
        // The day is captured by value, since zi refers to an element of m_zile that this handler
        // removes.
        connect(sterge, &QToolButton::clicked, this, [this, zi] {
            m_zile.removeAll(zi);
            _deseneazaZile();
            _deseneaza();
        });
        cl->addWidget(sterge);
        m_chipuriZile->layout()->addWidget(chip);
    }
}

// Sets the widgets from the members without changing any choice, so it can be called after every
// change. The rows of teachers and the day chips are not rebuilt here.
void WizardCompletareScreen::_deseneaza()
{
    for (int i = 0; i < m_marcaje.size(); ++i) {
        const QString eticheta = QStringList{u"Cadre"_s, u"Când"_s, u"Atribut"_s}.at(i);
        QLabel *disc = m_discuri[i];
        // On step 1 the first disc is green with a check, the second is blue with "2" and the
        // third is grey with "3".
        const QColor culoare = i == m_pas ? QColor(0xFF1565C0) : i < m_pas ? QColor(0xFF2E7D32) : QColor(0xFF9E9E9E);
        kit::cercInCuloare(disc, culoare, disc->width());
        if (i < m_pas) {
            // A label holds either a text or a picture and the last one set wins, so the unwanted
            // one is cleared first; the reverse order would leave the disc blank.
            disc->setText(QString());
            disc->setPixmap(kit::pictograma(u"check"_s, Qt::white, 14).pixmap(14, 14));
        } else {
            disc->setPixmap(QPixmap());
            disc->setText(QString::number(i + 1));
        }
        m_marcaje[i]->setText(eticheta);
        QFont f = m_marcaje[i]->font();
        f.setBold(i == m_pas);
        m_marcaje[i]->setFont(f);
    }
    m_continut->setCurrentIndex(m_pas);
    // The label follows the same comparison as the button's press, so it names what the press will
    // do.
    m_toate->setText(m_alesi.size() == m_cadre.size() ? u"Deselectează"_s : u"Toate"_s);
    m_nrAlesi->setText(QString::number(m_alesi.size()) + u" selectate"_s);
    const bool perioada = m_mod == u"perioada";
    // One of the two ways of choosing days is visible at a time; the hidden one keeps what was
    // entered.
    m_alegePerioada->setVisible(perioada);
    m_boxZile->setVisible(!perioada);
    m_alegePerioada->setInterval(m_perioada);
    m_nrZile->setText(QString::number(m_zile.size()) + u" zile"_s);
    for (QPushButton *chip : std::as_const(m_chipuriTip))
        chip->setChecked(chip->objectName() == u"tip_"_s + m_tip);
    m_rezumat->setText(condica_admin::rezumatWizard(m_tip, int(m_alesi.size()), m_mod, int(m_zile.size())));
    m_inapoi->setVisible(m_pas > 0);
    m_continua->setVisible(m_pas < 2);
    m_continua->setEnabled(_potContinua());
    m_salveaza->setVisible(m_pas == 2);
    // Disabled with a ring while m_salvare is set, which keeps a second press from starting
    // another request.
    m_salveaza->setEnabled(!m_salvare);
    kit::inelInButon(m_salveaza, m_salvare, 16, Qt::white);
}

QCoro::Task<> WizardCompletareScreen::_salveaza()
{
    // Covers a call that arrives while a save is still waiting; the flag is set before the first
    // wait, so two requests cannot overlap.
    if (m_salvare)
        co_return;
    m_salvare = true;
    _deseneaza();
    // Just the fields of the current mode get a value. With separate days chosen and a period left
    // over from the other mode, zile is sent and de and pana stay empty.
    std::optional<QString> de;
    std::optional<QString> pana;
    std::optional<QStringList> zile;
    if (m_mod == u"perioada" && m_perioada) {
        de = condica_admin::fmtApi(m_perioada->first);
        pana = condica_admin::fmtApi(m_perioada->second);
    }
    if (m_mod == u"zile") {
        QStringList z;
        for (const QDate &d : std::as_const(m_zile))
            z.append(condica_admin::fmtApi(d));
        zile = z;
    }
    QPointer<WizardCompletareScreen> self(this);
    try {
        // The members and the text fields are read before the wait. The number that comes back is
        // handed on through salvat.
        const int n = co_await ApiService::instance().condicaSecMotivariBulk(
            m_alesi, de, pana, m_idAn, m_mod, m_observatie->toPlainText().trimmed(), m_nrDocument->text().trimmed(),
            m_tip, zile);
        // The screen may have been destroyed during the wait, so no member is touched before this
        // test.
        if (!self)
            co_return;
        // Written: the page closes with nothing left to ask about.
        m_garda->elibereaza();
        Q_EMIT salvat(n);
        Router &router = routerProvider();
        // A page opened with nothing beneath it cannot be popped and stays on screen.
        if (router.canPop())
            router.pop();
    } catch (...) {
        if (!self)
            co_return;
        // Cleared on failure alone, so the user can correct the choices and save again. After a
        // success it stays set, and the same fill cannot be sent twice from this page.
        m_salvare = false;
        _deseneaza();
        kit::snack(this, mesajEroare(std::current_exception()), condica_ui::kRosuCd);
    }
}
