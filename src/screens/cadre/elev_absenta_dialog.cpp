/*
 * Collects the discipline and, with the free-date flag, the date of an absence. The selection and
 * date signals lead to _actualizeaza, which decides whether the add button is enabled; the
 * button's callback emits confirmat(), and the owner then reads subiect() and data().
 */
#include "screens/cadre/elev_absenta_dialog.h"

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

ElevAbsentaDialog::ElevAbsentaDialog(const QList<Subject> &subjects, std::optional<Subject> implicit,
                                     bool dataLibera, const QDate &azi, QWidget *parent)
    : QDialog(parent), m_subjects(subjects)
{
    setObjectName(u"absentaDialog"_s);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Adaugă absență"_s);
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    auto *info = new QLabel(dataLibera ? u"Alege disciplina și data absenței."_s
                                       : u"Absența va fi înregistrată cu data de azi."_s, this);
    info->setObjectName(u"info"_s);
    layout->addWidget(info);

    auto *form = new QFormLayout;
    m_disciplina = new QComboBox(this);
    m_disciplina->setObjectName(u"disciplina"_s);
    m_disciplina->setPlaceholderText(u"Alegeți disciplina"_s);
    for (const Subject &s : subjects)
        m_disciplina->addItem(s.nume_disciplina, s.id_disciplina);
    // findData gives -1 when the preset discipline is not in the list, which leaves the box on its
    // placeholder, just as with no preset.
    m_disciplina->setCurrentIndex(implicit ? m_disciplina->findData(implicit->id_disciplina) : -1);
    form->addRow(u"Disciplină"_s, m_disciplina);
    // Without the flag m_data stays null, and the methods below take that as "no date to ask for".
    if (dataLibera) {
        const elev_detaliu::Interval limite = elev_detaliu::limiteAbsenta(azi);
        m_data = elev_ui::campData(this, u"dd.MM.yyyy"_s, limite.minim, limite.maxim, azi);
        form->addRow(u"Data absenței"_s, m_data);
        connect(m_data, &kit::SelectorData::schimbata, this, &ElevAbsentaDialog::_actualizeaza);
    }
    layout->addLayout(form);

    m_ok = elev_ui::butoaneConfirmare(this, layout, u"Adaugă"_s, [this] { Q_EMIT confirmat(); });
    // Connected after the preset and after m_ok is created, since _actualizeaza uses m_ok; the
    // direct call then sets the first state.
    connect(m_disciplina, &QComboBox::currentIndexChanged, this, &ElevAbsentaDialog::_actualizeaza);
    _actualizeaza();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_ok);
}

std::optional<Subject> ElevAbsentaDialog::subiect() const
{
    if (m_disciplina->currentIndex() < 0)
        return std::nullopt;
    // Items were added in the order of m_subjects, so the box index is also the list index.
    // Sorting or filtering the box would break this.
    return m_subjects.value(m_disciplina->currentIndex());
}

std::optional<QDate> ElevAbsentaDialog::data() const
{
    return m_data ? m_data->data() : std::nullopt;
}

void ElevAbsentaDialog::_actualizeaza()
{
    // A missing date field does not block the button; a present one must hold a valid date.
    m_ok->setEnabled(m_disciplina->currentIndex() >= 0 && (!m_data || m_data->valida()));
}
