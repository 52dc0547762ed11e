/*
 * Collects a teacher, a day, an hour of that day and a reason, and turns them into one JSON object
 * on confirmation. Picking the teacher or the day stores the choice and starts _incarcaOre, which
 * waits until both are known before it asks the server for the hours. _deseneazaOre rebuilds the
 * hour area from m_ore and m_incarcareOre, so those two are set before each call to it. _confirma
 * fills m_rezultat before accept(), so the result is ready by the time the dialog reports
 * acceptance.
 */
#include "screens/condica/condica_cadru_data_dialog.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/condica/condica_logica.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "screens/condica/condica_ui.h"
#include "widgets/buton_data.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DialogCadruData::DialogCadruData(QColor culoare, QString textButon, QString descriere, QString titlu,
                                 QList<QJsonObject> cadre, int idAnScolar, QWidget *parent)
    : kit::DialogSalvabil(parent), m_cadre(std::move(cadre)), m_idAn(idAnScolar)
{
    setObjectName(u"dialogCadruData"_s);
    setWindowTitle(titlu);
    setFixedWidth(460);
    auto *root = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *continut = new QWidget(scroll);
    auto *l = new QVBoxLayout(continut);
    l->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(continut);
    root->addWidget(scroll, 1);

    l->addWidget(condica_ui::eticheta(descriere, continut, u"descriere"_s,
                                      u"background:#FFF8E1;border-radius:8px;padding:8px;font-size:9pt;"_s));
    l->addWidget(condica_ui::eticheta(u"Cadru didactic"_s, continut));
    m_cadru = new QComboBox(continut);
    m_cadru->setObjectName(u"cadru"_s);
    m_cadru->setPlaceholderText(u"Cadru didactic"_s);
    m_cadru->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cadru->setMinimumContentsLength(20);
    // The cnp travels as item data, which the handler below reads back; the visible name is for
    // display and identifies nobody.
    for (const QJsonObject &c : std::as_const(m_cadre))
        m_cadru->addItem(condica_admin::numeCadru(c), json::text(c, u"cnp"));
    // With index -1 the placeholder shows, so no teacher looks chosen while m_cnp is still empty.
    m_cadru->setCurrentIndex(-1);
    // activated comes from a user's pick and not from setCurrentIndex. Picking the same teacher
    // again also fires it and asks for the hours once more.
    connect(m_cadru, &QComboBox::activated, this, [this](int i) {
        m_cnp = m_cadru->itemData(i).toString();
        kit::ruleazaFundal(_incarcaOre());
    });
    l->addWidget(m_cadru);

    m_ziBtn = new kit::ButonData(condica_ui::limite(), std::nullopt, {.gol = u"Alege ziua"_s}, continut);
    m_ziBtn->setObjectName(u"alegeZi"_s);
    connect(m_ziBtn, &kit::ButonData::aleasa, this, [this](QDate zi) {
        m_zi = zi;
        kit::ruleazaFundal(_incarcaOre());
    });
    l->addWidget(m_ziBtn);

    m_progres = new QProgressBar(continut);
    m_progres->setObjectName(u"progresOre"_s);
    // A range of 0 to 0 turns the bar into a busy indicator, as the length of the request is
    // unknown.
    m_progres->setRange(0, 0);
    m_progres->setMaximumHeight(4);
    m_progres->setTextVisible(false);
    l->addWidget(m_progres);
    m_oraEticheta = condica_ui::eticheta(u"La care oră?"_s, continut, u"etichetaOra"_s);
    l->addWidget(m_oraEticheta);
    m_ora = new QComboBox(continut);
    m_ora->setObjectName(u"ora"_s);
    m_oraEticheta->setBuddy(m_ora);
    m_ora->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_ora->setMinimumContentsLength(20);
    l->addWidget(m_ora);
    m_indiciu = condica_ui::eticheta(QString(), continut, u"indiciuOre"_s);
    l->addWidget(m_indiciu);

    m_motiv = new QPlainTextEdit(continut);
    m_motiv->setObjectName(u"motiv"_s);
    m_motiv->setPlaceholderText(u"Motiv / observație (opțional)"_s);
    // Two lines high; Tab moves on, as from the other fields.
    m_motiv->setTabChangesFocus(true);
    // Two text lines plus 16 pixels for frame and margins: a line spacing of 18 gives 52.
    m_motiv->setFixedHeight(m_motiv->fontMetrics().lineSpacing() * 2 + 16);
    l->addWidget(m_motiv);
    l->addStretch(1);

    // The error line and the buttons go into root, outside the scroll area, so they stay in view
    // when the form is scrolled.
    QLabel *eroare = kit::eroareSalvare(this);
    root->addWidget(eroare);
    QDialogButtonBox *butoane = kit::subsolDialog(this, root);
    QPushButton *renunta = kit::butonSubsol(butoane, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *ok = kit::butonSubsol(butoane, textButon, QDialogButtonBox::AcceptRole, u"confirma"_s);
    kit::butonInCuloare(ok, QColor(culoare));
    connect(ok, &QPushButton::clicked, this, &DialogCadruData::_confirma);
    setLocSalvare(ok, eroare);
    // The first draw hides the bar and the hour controls, and already puts the whole-day entry
    // into m_ora.
    _deseneazaOre();
    // A teacher or a day chosen, a reason typed.
    auto *garda = new kit::GardaModificari(this, [this] {
        // The hour needs no test of its own: its list is shown after a teacher and a day are set,
        // and either of those already counts as a change.
        return m_cnp.has_value() || m_zi.has_value() || !m_motiv->toPlainText().trimmed().isEmpty();
    });
    garda->setButonSalvare(ok);
}

// Called after each choice. With half of the pair missing it leaves the dialog as it is.
QCoro::Task<> DialogCadruData::_incarcaOre()
{
    if (!m_cnp || !m_zi)
        co_return;
    m_incarcareOre = true;
    // The hours of the previous teacher or day go before the request starts, so they cannot be
    // confirmed with the new pair. While it runs, the list holds the whole-day entry alone.
    m_ore.clear();
    _deseneazaOre();
    // No hours on a failure: the whole day stays available, with no message.
    auto sarcina = m_cereriOre.asteapta(
        this, ApiService::instance().condicaSecCadruOreZi(*m_cnp, condica_admin::fmtApi(*m_zi), m_idAn),
        [this](QList<QJsonObject> ore) { m_ore = std::move(ore); }, [](const QString &) {});
    if (!co_await std::move(sarcina))
        co_return;
    m_incarcareOre = false;
    _deseneazaOre();
}

// Three states come out of it: before both choices nothing shows, during a request the bar alone,
// and afterwards the hour list with its hint, also when the request failed.
void DialogCadruData::_deseneazaOre()
{
    m_progres->setVisible(m_incarcareOre);
    const bool arata = !m_incarcareOre && m_cnp && m_zi;
    m_oraEticheta->setVisible(arata);
    m_ora->setVisible(arata);
    m_indiciu->setVisible(arata);
    // The refill selects the first entry, so each redraw sets the hour back to the whole day,
    // whose data is 0.
    m_ora->clear();
    m_ora->addItem(u"Toată ziua (toate orele)"_s, 0);
    for (const QJsonObject &o : std::as_const(m_ore))
        m_ora->addItem(condica_admin::etichetaOra(o), json::looseInt(o.value(u"id"_s)));
    m_indiciu->setText(condica_admin::indiciuOre(m_ore));
    const bool vacanta = condica_admin::felIndiciu(m_ore) == condica_admin::IndiciuOre::Vacanta;
    kit::ton(m_indiciu, vacanta ? kit::Ton::primar : kit::Ton::secundar);
    m_indiciu->setStyleSheet(vacanta ? u"font-style:italic;font-size:11pt;"_s : u"font-size:11pt;"_s);
}

void DialogCadruData::_confirma()
{
    // Without a teacher or a day the button does nothing and the dialog stays open.
    if (!m_cnp || !m_zi)
        return;
    // The hour goes out as text: "0" for the whole day, "37" for the hour whose id is 37.
    m_rezultat = QJsonObject{{u"cnp"_s, *m_cnp},
                             {u"data"_s, condica_admin::fmtApi(*m_zi)},
                             {u"motiv"_s, m_motiv->toPlainText().trimmed()},
                             {u"id_orar"_s, QString::number(m_ora->currentData().toInt())}};
    accept();
}
