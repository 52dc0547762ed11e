/*
 * Builds the dialog that prints or exports a year's register, and runs the request. The radio
 * buttons and date fields write into m_cerere as they change, while the number fields are read
 * when filtre() is called. filtre() turns the request into filters or shows why it was refused.
 * _genereaza then fetches the bytes through the session, closes the dialog and hands the file on.
 * While m_genereaza holds a value the buttons are disabled and a second request is ignored.
 */
#include "screens/registru/registru_printare_dialog.h"

#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "screens/registru/registru_comun.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/tema.h"
#include "widgets/verificare_camp.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RegistruPrintareDialog::RegistruPrintareDialog(RegistruSesiune &sesiune, AnRegistru an, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_an(an)
{
    setObjectName(u"registruPrintareDialog"_s);
    setFixedWidth(480);
    m_cerere.idAnul = m_an.idAnul;
    // Set before the heading below, which copies its text from windowTitle().
    setWindowTitle(u"Printare și export — registrul "_s + QString::number(m_an.anul));
    auto *l = new QVBoxLayout(this);
    auto *titlu = textRegistru(windowTitle(), this, {}, u"titluPrintare"_s);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    auto *nota = textRegistru(u"PDF A4 orientat pe lățime, în formatul registrului tipărit până acum, sau Excel cu "
                             u"aceleași coloane (pentru sortare și filtre)."_s,
                             this);
    nota->setStyleSheet(u"font-size:9pt;"_s);
    l->addWidget(nota);
    m_moduri = new QButtonGroup(this);
    const std::pair<const char16_t *, const char16_t *> moduri[] = {
        {u"Tot anul", u"modTot"}, {u"Între două date", u"modDate"}, {u"Între două numere", u"modNumere"}};
    // The index becomes the button's id, and the click handler casts that id to ModPrintare, so
    // the rows must stay in the enum's order. A click on "Între două numere" sends 2, for example.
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
    // Both dates start empty, as m_cerere's do until a date is picked or setDate is called.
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
    ln->addWidget(cuEtichetaRegistru(u"De la nr."_s, m_nrDeLa, 0, m_numere), 0, Qt::AlignTop);
    ln->addWidget(cuEtichetaRegistru(u"Până la nr."_s, m_nrPanaLa, 0, m_numere), 0, Qt::AlignTop);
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
    kit::varianta(m_excel, kit::Varianta::contur);
    m_excel->setIcon(kit::pictograma(u"table_chart"_s, AppTheme::primary, 18));
    m_pdf = new QPushButton(u"Generează PDF"_s, this);
    m_pdf->setObjectName(u"genereazaPdf"_s);
    m_pdf->setProperty("role", u"primary"_s);
    m_pdf->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18));
    for (QPushButton *b : {m_renunta, m_excel, m_pdf})
        butoane->addWidget(b);
    l->addLayout(butoane);

    // idClicked comes from a user's click and not from setChecked, so alegeMod can check a button
    // without being called again.
    connect(m_moduri, &QButtonGroup::idClicked, this,
            [this](int id) { alegeMod(static_cast<registru::ModPrintare>(id)); });
    // filtre() takes the dates from m_cerere and never from the fields, so a change has to be
    // stored there as well as shown.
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

// Usable from code as well as from a click: the radio button is brought in line with the mode when
// it isn't checked yet.
void RegistruPrintareDialog::alegeMod(registru::ModPrintare mod)
{
    m_cerere.mod = mod;
    if (QAbstractButton *b = m_moduri->button(int(mod)); b && !b->isChecked())
        b->setChecked(true);
    _redraw();
}

// Fills the fields and the request together, since the fields alone would not reach filtre(). The
// mode is left as it is, so call alegeMod too when the dates are to be used.
void RegistruPrintareDialog::setDate(std::optional<QDate> deLa, std::optional<QDate> panaLa)
{
    m_deLa->setValoare(deLa);
    m_panaLa->setValoare(panaLa);
    m_cerere.deLa = deLa;
    m_cerere.panaLa = panaLa;
}

// More than a getter: it copies the number texts into m_cerere and, on refusal, shows the reason
// and may move the focus. The result is nullopt exactly when the request was refused.
std::optional<registru::FiltrePrintare> RegistruPrintareDialog::filtre()
{
    // Read in all modes, even when the fields are hidden; filtrePrintare receives the mode along
    // with them.
    m_cerere.nrDeLa = m_nrDeLa->text();
    m_cerere.nrPanaLa = m_nrPanaLa->text();
    const registru::RezultatFiltre r = registru::filtrePrintare(m_cerere);
    if (!r.filtre) {
        m_eroare->arata(r.refuz);
        // In the other modes the number fields are hidden and must not take the focus. Here it
        // goes to the first field whose check has a complaint; if none has one, the focus stays
        // put.
        if (m_cerere.mod == registru::ModPrintare::Numere)
            for (kit::VerificareCamp *v : kit::verificari(m_numere))
                if (!v->motiv().isEmpty()) {
                    v->camp()->setFocus(Qt::OtherFocusReason);
                    break;
                }
    }
    return r.filtre;
}

// Derives visibility, enabled state and spinners from m_cerere.mod and m_genereaza, so it must run
// after either changes.
void RegistruPrintareDialog::_redraw()
{
    m_date->setVisible(m_cerere.mod == registru::ModPrintare::Date);
    m_numere->setVisible(m_cerere.mod == registru::ModPrintare::Numere);
    const bool ocupat = m_genereaza.has_value();
    for (QPushButton *b : {m_renunta, m_excel, m_pdf})
        b->setEnabled(!ocupat);
    // An empty optional equals neither text, so both spinners go off when idle; with "pdf" only
    // the PDF button gets one.
    kit::inelInButon(m_excel, m_genereaza == u"excel", 16, AppTheme::primary);
    kit::inelInButon(m_pdf, m_genereaza == u"pdf", 16, Qt::white);
}

// Takes tip by value because the text is needed after the first suspension, when the caller's
// string may be gone.
QCoro::Task<void> RegistruPrintareDialog::_genereaza(QString tip)
{
    if (m_genereaza)
        co_return;
    // A refusal ends here with its message already shown by filtre(), before anything is marked as
    // busy.
    const std::optional<registru::FiltrePrintare> f = filtre();
    if (!f)
        co_return;
    // The dialog can be destroyed while the reply is awaited; the pointer then turns null and no
    // member may be touched.
    const QPointer<RegistruPrintareDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    // What the later steps need is copied into locals now, because they can run after the dialog
    // is gone.
    const QString baza = registru::numeBazaPrintare(m_an.anul, f->sufix);
    const QJsonObject corp = f->filtre;
    const int anul = m_an.anul;
    QWidget *sub = parentWidget();
    // Set before _redraw, which reads it to disable the buttons and start the spinner.
    m_genereaza = tip;
    m_eroare->arata(std::nullopt);
    _redraw();
    try {
        const bool excel = tip == u"excel";
        // Any tip other than "excel" asks for a PDF. The filters are captured by value, so the
        // operation doesn't depend on the dialog.
        const std::function<QCoro::Task<QByteArray>(RegistruApi &)> operatie = [excel, corp](RegistruApi &api) {
            return excel ? api.excel(corp) : api.pdf(corp);
        };
        // Control returns to the event loop here. "Renunță" is disabled meanwhile, but Escape can
        // still close the dialog, hence the test that follows.
        const QByteArray octeti = co_await sesiune.apel<QByteArray>(operatie);
        // Closed meanwhile: the file is neither saved nor shown.
        if (!self || !isVisible())
            co_return;
        if (excel) {
            // The parent window is preferred as the owner, since this dialog closes right after.
            deschideFisierRegistru(sub ? sub : this, octeti, baza, u"xlsx"_s);
            m_genereaza.reset();
            accept();
            co_return;
        }
        m_genereaza.reset();
        // Closes the dialog before the viewer opens. From here on only locals are used, as the
        // dialog may be destroyed while the viewer is awaited.
        accept();
        const QString titlu = u"Registrul "_s + QString::number(anul);
        co_await arataPdfRegistru(octeti, titlu, baza, true);
        co_return;
    } catch (const RegistruException &error) {
        if (self)
            m_eroare->arata(error.message());
    }
    // Reached after a failure only, since the successful paths have returned. A surviving dialog
    // gets its buttons back and keeps its choices for another try.
    if (!self)
        co_return;
    m_genereaza.reset();
    _redraw();
}
