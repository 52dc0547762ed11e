/*
 * Collects a mark or a qualifier with its date, for a new entry or an existing one. adauga and
 * editeaza each create the dialog, build the form with _construieste, set the starting values,
 * then refresh the button and install the guard, in that order. The button's callback emits
 * confirmat(), and the owner reads the choice through valoare().
 */
#include "screens/cadre/elev_nota_dialog.h"

#include "core/cadre/student_detail_logic.h"
#include "screens/cadre/elev_ui.h"
#include "widgets/selector_data.h"
#include "widgets/garda_modificari.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Sets up only the window; the fields come from adauga or editeaza, so a dialog made with this
// constructor alone has no form.
ElevNotaDialog::ElevNotaDialog(bool editare, bool calificative, QWidget *parent)
    : QDialog(parent), m_editare(editare), m_calificative(calificative)
{
    setObjectName(u"notaDialog"_s);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    if (editare)
        setWindowTitle(calificative ? u"Editează calificativ"_s : u"Editează nota"_s);
    else
        setWindowTitle(calificative ? u"Adaugă calificativ"_s : u"Adaugă notă"_s);
    setMinimumWidth(380);
}

ElevNotaDialog *ElevNotaDialog::adauga(const QList<Subject> &subjects, const QList<GradeValue> &valori,
                                       std::optional<Subject> implicit, bool calificative, const QDate &azi,
                                       QWidget *parent)
{
    auto *d = new ElevNotaDialog(false, calificative, parent);
    d->m_subjects = subjects;
    // Must be created before _construieste, which adds the discipline row only if this box exists.
    d->m_disciplina = new QComboBox(d);
    d->m_disciplina->setObjectName(u"disciplina"_s);
    d->m_disciplina->setPlaceholderText(u"Alegeți disciplina"_s);
    for (const Subject &s : subjects)
        d->m_disciplina->addItem(s.nume_disciplina, s.id_disciplina);
    d->m_disciplina->setCurrentIndex(implicit ? d->m_disciplina->findData(implicit->id_disciplina) : -1);
    d->_construieste(valori, azi, azi);
    // Qt selects the first item put into an empty box, so the selection is cleared to make the
    // teacher choose a value.
    d->m_nota->setCurrentIndex(-1);
    // Called directly because the index signal comes only on a change: with no values the index is
    // already -1.
    d->_actualizeaza();
    d->_pazeste();
    return d;
}

ElevNotaDialog *ElevNotaDialog::editeaza(const Grade &nota, const QList<GradeValue> &valori, bool calificative,
                                         const QDate &azi, QWidget *parent)
{
    auto *d = new ElevNotaDialog(true, calificative, parent);
    // Fills m_valori, which the preset lookup below needs. The date limits follow from today,
    // while the starting date is worked out from the mark.
    d->_construieste(valori, azi, elev_detaliu::dataEditare(nota, azi));
    const std::optional<int> preset = elev_detaliu::valoareEditare(d->m_valori, nota);
    // If the old value is not among those offered, nothing is selected and saving waits for a
    // choice.
    d->m_nota->setCurrentIndex(preset ? d->m_nota->findData(*preset) : -1);
    auto *disciplina = new QLabel(u"Disciplină: "_s + nota.disciplina.value_or(QString()), d);
    disciplina->setObjectName(u"disciplinaFixa"_s);
    // The cast holds because _construieste installs a QVBoxLayout. Index 0 puts the fixed
    // discipline above the form.
    static_cast<QVBoxLayout *>(d->layout())->insertWidget(0, disciplina);
    d->_actualizeaza();
    d->_pazeste();
    return d;
}

void ElevNotaDialog::_construieste(const QList<GradeValue> &valori, const QDate &azi, const QDate &start)
{
    m_valori = valori;
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    if (m_disciplina) {
        form->addRow(u"Disciplină"_s, m_disciplina);
        connect(m_disciplina, &QComboBox::currentIndexChanged, this, &ElevNotaDialog::_actualizeaza);
    }
    m_nota = new QComboBox(this);
    m_nota->setObjectName(u"nota"_s);
    // The id travels as item data and is read back in valoare(). The items are added before the
    // signal is connected, so the automatic first selection does not call _actualizeaza while m_ok
    // is not yet made.
    for (const GradeValue &v : valori)
        m_nota->addItem(v.nota, v.id_nota);
    // With nothing to offer the dialog still opens and asks for a value.
    m_nota->setPlaceholderText(valori.isEmpty() ? u"Nu există valori de ales"_s
                                                : (m_calificative ? u"Alegeți calificativul"_s : u"Alegeți nota"_s));
    connect(m_nota, &QComboBox::currentIndexChanged, this, &ElevNotaDialog::_actualizeaza);
    form->addRow(m_calificative ? u"Calificativ"_s : u"Nota"_s, m_nota);

    const elev_detaliu::Interval limite = elev_detaliu::limiteNota(azi);
    m_data = elev_ui::campData(this, u"dd/MM/yyyy"_s, limite.minim, limite.maxim, start);
    form->addRow(u"Data"_s, m_data);
    connect(m_data, &kit::SelectorData::schimbata, this, &ElevNotaDialog::_actualizeaza);
    layout->addLayout(form);

    m_ok = elev_ui::butoaneConfirmare(this, layout, m_editare ? u"Salvează"_s : u"Adaugă"_s,
                                      [this] { Q_EMIT confirmat(); });
}

void ElevNotaDialog::_pazeste()
{
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_ok);
}

void ElevNotaDialog::_actualizeaza()
{
    // When editing there is no discipline box, so that condition counts as met.
    const bool disciplina = !m_disciplina || m_disciplina->currentIndex() >= 0;
    m_ok->setEnabled(disciplina && m_nota->currentIndex() >= 0 && (!m_data || m_data->valida()));
}

// Fields without a choice keep their defaults: `subiect` is not set when editing, and a missing
// date becomes an invalid QDate.
ElevNotaDialog::Valoare ElevNotaDialog::valoare() const
{
    Valoare v;
    if (m_disciplina && m_disciplina->currentIndex() >= 0)
        v.subiect = m_subjects.value(m_disciplina->currentIndex());
    if (m_nota->currentIndex() >= 0)
        v.idNota = m_nota->currentData().toInt();
    v.data = m_data->data().value_or(QDate());
    return v;
}
