/*
 * Shows a scholar's record as an editable form and hands the result to a save function supplied by
 * the opener. The record becomes a FormularElevBursier that fills the widgets; on saving,
 * formular() reads them back into another, which is checked and turned into JSON. The save
 * function's answer decides the ending: nothing accepts the dialog, a text is shown and the form
 * stays open. The flag m_salveaza drives the buttons through _arataStare while the answer is
 * awaited.
 */
#include "screens/burse/elev_edit_dialog.h"

#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QFrame *separatorElevEdit(QWidget *parinte)
{
    auto *linie = new QFrame(parinte);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    return linie;
}

constexpr char16_t kNotaVerificareElevEdit[] = u"  — debifează doar pe răspunderea ta (ex. CNP din R. Moldova)";

} // namespace

ElevEditDialog::ElevEditDialog(const QJsonObject &inregistrare, const QList<QJsonObject> &banci, Salvare salveaza,
                               bool nou, QWidget *parent)
    : QDialog(parent), m_salvare(std::move(salveaza))
{
    setObjectName(u"elevEditDialog"_s);
    setWindowTitle(nou ? u"Adaugă bursier nou"_s : u"Editează date personale"_s);
    resize(560, 640);
    const FormularElevBursier f = FormularElevBursier::dinInregistrare(inregistrare);
    // Kept apart from the combo box, which cannot show a bank missing from the list. formular()
    // returns this value until the user picks an entry.
    m_bancaInitiala = f.banca;

    auto *exterior = new QVBoxLayout(this);
    auto *derulare = new QScrollArea(this);
    derulare->setWidgetResizable(true);
    derulare->setFrameShape(QFrame::NoFrame);
    auto *corp = new QWidget(derulare);
    auto *col = new QVBoxLayout(corp);
    derulare->setWidget(corp);
    exterior->addWidget(derulare, 1);

    // _tf returns the edit, but its label sits beside it in a parent block. The block is what must
    // go into the layout, which also moves it under the scrolled widget.
    const auto adauga = [col](QLineEdit *camp) { col->addWidget(camp->parentWidget()); };
    m_numele = _tf(u"Nume"_s, u"numele"_s, f.numele, false);
    adauga(m_numele);
    // Two fields side by side, sharing the width as `la` to `lb`.
    const auto alaturate = [col](QLineEdit *a, int la, QLineEdit *b, int lb) {
        auto *rand = new QHBoxLayout;
        rand->addWidget(a->parentWidget(), la);
        rand->addWidget(b->parentWidget(), lb);
        col->addLayout(rand);
    };
    m_initiala = _tf(u"Inițiala tată"_s, u"initiala"_s, f.initiala, false);
    m_pre1 = _tf(u"Prenume 1"_s, u"prenumele1"_s, f.pre1, false);
    // The numbers are stretch factors: with 500 pixels to share, the initial gets about 200 and
    // the first name about 300.
    alaturate(m_initiala, 2, m_pre1, 3);
    m_pre2 = _tf(u"Prenume 2"_s, u"prenumele2"_s, f.pre2, false);
    m_pre3 = _tf(u"Prenume 3"_s, u"prenumele3"_s, f.pre3, false);
    alaturate(m_pre2, 1, m_pre3, 1);
    m_cnp = _tf(u"CNP"_s, u"cnp"_s, f.cnp, true);
    adauga(m_cnp);
    m_verificaCnp = _chkVerifica(u"Verifică CNP elev"_s, u"verificaCnp"_s, true);
    col->addWidget(m_verificaCnp->parentWidget());
    m_faraCnp = new QCheckBox(u"Fără CNP (elev fără cod numeric)"_s, corp);
    m_faraCnp->setObjectName(u"faraCnp"_s);
    m_faraCnp->setChecked(f.faraCnp);
    // Connected only after setChecked, since a toggle at that point would run _arataStare before
    // the footer buttons exist.
    connect(m_faraCnp, &QCheckBox::toggled, this, &ElevEditDialog::_arataStare);
    col->addWidget(m_faraCnp);
    col->addWidget(separatorElevEdit(corp));
    m_cont = _tf(u"Cont bancar (IBAN, 24 caractere)"_s, u"cont"_s, f.cont, false);
    adauga(m_cont);
    col->addWidget(new QLabel(u"Banca"_s, corp));
    m_banca = new QComboBox(corp);
    m_banca->setObjectName(u"banca"_s);
    m_banca->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_banca->setMinimumContentsLength(24);
    // An entry without an id gets an invalid QVariant, which formular() reads back as no bank.
    for (const BancaBursier &b : optiuniBanci(banci))
        m_banca->addItem(b.denumire, b.id ? QVariant(*b.id) : QVariant());
    // findData gives -1 for an id that is not listed, and max turns it into 0. A record with bank
    // 7 and no such entry therefore shows the first one, while m_bancaInitiala still holds 7.
    m_banca->setCurrentIndex(f.banca ? std::max(0, m_banca->findData(*f.banca)) : 0);
    // activated fires only on a user's choice, not on the setCurrentIndex above, and also when the
    // entry already shown is picked again. That lets the user confirm the displayed bank on
    // purpose.
    connect(m_banca, &QComboBox::activated, this, [this] { m_bancaAtinsa = true; });
    col->addWidget(m_banca);
    col->addWidget(separatorElevEdit(corp));
    m_titular = _tf(u"Titular cont (dacă nu e elevul)"_s, u"titular"_s, f.titular, false);
    adauga(m_titular);
    m_cnpTit = _tf(u"CNP titular"_s, u"cnpTitular"_s, f.cnpTit, true);
    adauga(m_cnpTit);
    m_verificaTitular = _chkVerifica(u"Verifică CNP titular"_s, u"verificaCnpTitular"_s, true);
    col->addWidget(m_verificaTitular->parentWidget());
    m_eroare = kit::textEroare(u"eroare"_s, corp);
    m_eroare->setStyleSheet(u"font-weight: 600;"_s);
    // Hidden explicitly because eroare() takes the hidden flag to mean that there is no error.
    m_eroare->hide();
    col->addWidget(m_eroare);
    col->addStretch(1);

    QDialogButtonBox *butoane = kit::subsolDialog(this, exterior);
    m_anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    connect(m_anuleaza, &QPushButton::clicked, this, &QDialog::reject);
    m_salveazaBtn = kit::butonSubsol(butoane, u"Salvează"_s, QDialogButtonBox::AcceptRole, u"salveaza"_s);
    m_salveazaBtn->setIcon(kit::pictograma(u"save"_s, QColor(0xFF1565C0), 18));
    connect(m_salveazaBtn, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_save()); });
    _arataStare();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveazaBtn);
}

ElevEditDialog::~ElevEditDialog() = default;

// Builds a label over a line edit inside a block of their own and returns only the edit; callers
// reach the block through parentWidget(). The numeric flag is a keyboard hint and does not
// restrict the text.
QLineEdit *ElevEditDialog::_tf(const QString &eticheta, const QString &nume, const QString &text, bool numeric)
{
    auto *bloc = new QWidget(this);
    auto *col = new QVBoxLayout(bloc);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(new QLabel(eticheta, bloc));
    auto *camp = new QLineEdit(text, bloc);
    camp->setObjectName(nume);
    camp->setInputMethodHints(numeric ? Qt::ImhDigitsOnly : Qt::ImhNone);
    col->addWidget(camp);
    return camp;
}

// Puts a check box and its small warning note in one row and returns the box. As with _tf, the
// caller lays out its parentWidget(), or the note would be left behind.
QCheckBox *ElevEditDialog::_chkVerifica(const QString &eticheta, const QString &nume, bool valoare)
{
    auto *bloc = new QWidget(this);
    auto *rand = new QHBoxLayout(bloc);
    rand->setContentsMargins(0, 0, 0, 0);
    auto *chk = new QCheckBox(eticheta, bloc);
    chk->setObjectName(nume);
    chk->setChecked(valoare);
    rand->addWidget(chk);
    auto *nota = new QLabel(QString::fromUtf16(kNotaVerificareElevEdit), bloc);
    kit::ton(nota, kit::Ton::secundar);
    nota->setStyleSheet(u"font-size: 11px;"_s);
    rand->addWidget(nota, 1);
    return chk;
}

// Brings the controls in line with m_salveaza and the without-CNP switch. It uses both footer
// buttons, so it may run only once they are built.
void ElevEditDialog::_arataStare()
{
    // The pupil's check keeps its value while the without-CNP switch holds it disabled.
    m_verificaCnp->setEnabled(!m_faraCnp->isChecked() && !m_salveaza);
    m_anuleaza->setEnabled(!m_salveaza);
    m_salveazaBtn->setEnabled(!m_salveaza);
    // While the save runs the button turns the kit's ring in place of its save icon.
    kit::inelInButon(m_salveazaBtn, m_salveaza, 16, QColor(0xFF1565C0));
}

// Takes a snapshot of the widgets with the text exactly as typed, without trimming or checking.
FormularElevBursier ElevEditDialog::formular() const
{
    FormularElevBursier f;
    f.numele = m_numele->text();
    f.initiala = m_initiala->text();
    f.pre1 = m_pre1->text();
    f.pre2 = m_pre2->text();
    f.pre3 = m_pre3->text();
    f.cnp = m_cnp->text();
    f.cont = m_cont->text();
    f.cnpTit = m_cnpTit->text();
    f.titular = m_titular->text();
    // The record's own bank until the user picks an entry.
    const QVariant banca = m_banca->currentData();
    // There are three outcomes: an untouched combo gives the record's own bank, even if that is
    // none; a picked entry with an id gives that id; a picked entry without one clears the bank.
    f.banca = m_bancaAtinsa ? (banca.isValid() ? std::optional<int>(banca.toInt()) : std::nullopt) : m_bancaInitiala;
    f.faraCnp = m_faraCnp->isChecked();
    f.verificaCnp = m_verificaCnp->isChecked();
    f.verificaCnpTitular = m_verificaTitular->isChecked();
    return f;
}

QString ElevEditDialog::eroare() const
{
    // isHidden() reports the label's own flag. isVisible() would also be false whenever the dialog
    // itself is not on screen, and would lose the text.
    return m_eroare->isHidden() ? QString() : m_eroare->text();
}

// Checks the form, then waits for the opener's save. A problem found by verifica() is shown at
// once and the save function is not called.
QCoro::Task<> ElevEditDialog::_save()
{
    QPointer self(this);
    const FormularElevBursier f = formular();
    if (const std::optional<QString> problema = f.verifica()) {
        m_eroare->setText(*problema);
        m_eroare->show();
        co_return;
    }
    m_salveaza = true;
    m_eroare->hide();
    _arataStare();
    // Built from the same snapshot that passed the checks, so edits made later cannot slip in
    // unchecked.
    const QJsonObject campuri = f.campuri();
    std::optional<QString> raspuns;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    // The call itself is inside the try as well, so a function that throws before returning its
    // task ends in the same general message.
    try {
        auto task = m_salvare(campuri);
        raspuns = co_await std::move(task);
    } catch (...) {
        raspuns = u"Eroare salvare"_s;
    }
    // Closed meanwhile: the opener shows nothing.
    if (!self || !isVisible())
        co_return;
    // An empty optional means success. An empty string would still count as a refusal, because
    // only the presence of a value is tested.
    if (!raspuns) {
        accept();
        co_return;
    }
    // A refusal clears the flag before _arataStare, which enables the buttons again and stops the
    // ring; the typed values stay for another try.
    m_salveaza = false;
    m_eroare->setText(*raspuns);
    m_eroare->show();
    _arataStare();
}
