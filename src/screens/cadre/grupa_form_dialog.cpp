/*
 * Edits a group's form held by value in m_formular: the fields write each change into it, and it
 * alone answers whether the group can be saved. Starting values are put into the fields before
 * their signals are connected, so filling them does not write back. Ticking the simultan box can
 * change the name inside the form, which then travels back to the name field. Accepting only
 * closes the dialog; no request is sent from here.
 */
#include "screens/cadre/grupa_form_dialog.h"

#include "core/app_theme.h"

#include "widgets/pictograme.h"

#include "screens/cadre/grupe_ui.h"
#include "widgets/campuri_formular.h"
#include "widgets/garda_modificari.h"
#include "widgets/subsol_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

GrupaFormDialog::GrupaFormDialog(grupe_logic::FormularGrupa formular, QWidget *parent)
    : QDialog(parent), m_formular(std::move(formular))
{
    setObjectName(u"grupaFormDialog"_s);
    const QString titlu = m_formular.nou() ? u"Grupă nouă de lucru"_s : u"Editează grupa"_s;
    setWindowTitle(titlu);
    setFixedWidth(420);
    auto *layout = new QVBoxLayout(this);
    auto *randTitlu = new QHBoxLayout;
    auto *oameni = new QLabel(this);
    oameni->setPixmap(kit::pixmapPictograma(u"groups"_s, AppTheme::primary, 24));
    randTitlu->addWidget(oameni);
    randTitlu->addWidget(grupe_ui::eticheta(titlu, this, 14, true), 1);
    layout->addLayout(randTitlu);

    layout->addWidget(new QLabel(u"Numele grupei"_s, this));
    m_nume = new QLineEdit(m_formular.nume(), this);
    m_nume->setObjectName(u"numeGrupa"_s);
    m_nume->setPlaceholderText(u"ex. Engleză avansați, Franceză începători"_s);
    // The same constant is the limit shown by the counter, so the count cannot pass it.
    m_nume->setMaxLength(grupe_logic::FormularGrupa::kLungimeNume);
    kit::majusculeDePropozitie(m_nume);
    m_nume->addAction(kit::pictograma(u"label"_s, QColor(0xFF757575), 18), QLineEdit::LeadingPosition);
    layout->addWidget(m_nume);
    auto *contor = grupe_ui::eticheta(QString(), this, 8, false, u"grey"_s);
    contor->setAlignment(Qt::AlignRight);
    layout->addWidget(contor);

    layout->addWidget(new QLabel(u"Disciplina implicită la notare (opțional)"_s, this));
    m_disciplina = new QComboBox(this);
    m_disciplina->setObjectName(u"disciplina"_s);
    // Added without data, which is how the change handler below tells "no discipline" from a real
    // id. It also stays selected when no discipline matches the form's.
    m_disciplina->addItem(u"— fără (aleg la fiecare notă) —"_s);
    for (const Subject &d : m_formular.discipline()) {
        m_disciplina->addItem(d.nume_disciplina, d.id_disciplina);
        // An empty optional equals no id. The item just added is the last one: if the third
        // discipline matches, the count is 4 and index 3 is chosen, the first item being the empty
        // choice.
        if (m_formular.idDisciplina() == d.id_disciplina)
            m_disciplina->setCurrentIndex(m_disciplina->count() - 1);
    }
    auto *randDisciplina = new QHBoxLayout;
    auto *carte = new QLabel(this);
    carte->setPixmap(kit::pixmapPictograma(u"menu_book"_s, QColor(0xFF757575), 20));
    randDisciplina->addWidget(carte);
    randDisciplina->addWidget(m_disciplina, 1);
    layout->addLayout(randDisciplina);

    // The box exists only when the form offers it; nothing after this block touches m_simultan, so
    // the rest works without it.
    if (m_formular.simultanOferit()) {
        m_simultan = new QCheckBox(u"Grupă de SIMULTAN — clasele mele de diriginte"_s, this);
        m_simultan->setObjectName(u"simultan"_s);
        QFont font = m_simultan->font();
        font.setWeight(QFont::DemiBold);
        m_simultan->setFont(font);
        m_simultan->setChecked(m_formular.simultan());
        layout->addWidget(m_simultan);
        auto *subtitlu = grupe_ui::eticheta(m_formular.subtitluSimultan(), this, 8);
        subtitlu->setWordWrap(true);
        subtitlu->setContentsMargins(24, 0, 0, 0);
        layout->addWidget(subtitlu);
        connect(m_simultan, &QCheckBox::toggled, this, [this](bool bifat) {
            m_formular.setSimultan(bifat);
            // Setting the text moves the cursor and clears the undo history, so it is done only
            // when the form really changed the name. It fires textChanged, which stores the same
            // name again and renews the counter.
            if (m_nume->text() != m_formular.nume())
                m_nume->setText(m_formular.nume());
            // Needed even so, because with an unchanged name textChanged does not fire.
            _actualizeaza();
        });
    }

    auto *nota = grupe_ui::eticheta(u"Grupa nu apare în catalog. Notele și absențele puse din grupă ajung în "
                                    u"catalogul clasei fiecărui elev."_s,
                                    this, 8, false, u"grey"_s);
    nota->setWordWrap(true);
    layout->addWidget(nota);

    auto *buttons = kit::subsolDialog(this);
    QPushButton *anuleaza = buttons->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole);
    anuleaza->setObjectName(u"anuleaza"_s);
    m_salveaza = buttons->addButton(m_formular.nou() ? u"Creează"_s : u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setDefault(true);
    // Asks the form again, so the dialog cannot be accepted through this button box while the form
    // refuses, whatever state the button is in.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_formular.poateSalva())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The form is updated first, since _actualizeaza reads the name from it. The counter uses
    // size(), so "Engleză" shows 7 before the slash.
    connect(m_nume, &QLineEdit::textChanged, this, [this, contor](const QString &text) {
        m_formular.setNume(text);
        contor->setText(QString::number(text.size()) + u'/' + QString::number(grupe_logic::FormularGrupa::kLungimeNume));
        _actualizeaza();
    });
    // Going from a discipline with id 12 to the first item gives an invalid QVariant and so
    // nullopt; toInt() alone would have turned it into 0.
    connect(m_disciplina, &QComboBox::currentIndexChanged, this, [this](int) {
        const QVariant id = m_disciplina->currentData();
        m_formular.setIdDisciplina(id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt);
    });
    // The name was set before textChanged was connected, so the counter and the button need this
    // one update by hand.
    contor->setText(QString::number(m_nume->text().size()) + u'/'
                    + QString::number(grupe_logic::FormularGrupa::kLungimeNume));
    _actualizeaza();
    // Given the whole dialog, so it comes once the fields stand and hold their starting values.
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
    m_nume->setFocus();
}

// Run after a change of the name or of the simultan box, and once at construction; a change of
// discipline does not pass through here.
void GrupaFormDialog::_actualizeaza()
{
    m_salveaza->setEnabled(m_formular.poateSalva());
}
