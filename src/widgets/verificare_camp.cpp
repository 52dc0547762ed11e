/*
 * Ties a rule to a line edit: at construction and on each text change the rule runs, and its
 * reason is painted on the field and in a message label. The label may be missing at first; it is
 * then made and placed when a wrong value first appears. The functions at the end gather the
 * checks under a widget and ask their rules anew, so their answer does not rest on what was last
 * painted.
 */
#include "widgets/verificare_camp.h"

#include "core/app_theme.h"
#include "widgets/campuri_formular.h"
#include "widgets/snack_bar.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The box or form layout under `l` (itself or one nested in it) that holds `camp`.
QLayout *layoutCuCamp(QLayout *l, const QWidget *camp)
{
    // The test on `l` also takes the null that item->layout() gives for a plain widget, ending the
    // recursion there.
    for (int i = 0; l && i < l->count(); ++i) {
        QLayoutItem *item = l->itemAt(i);
        if (item->widget() == camp)
            return l;
        if (QLayout *gasit = layoutCuCamp(item->layout(), camp))
            return gasit;
    }
    return nullptr;
}

// A message line right after the field: below it in its column, beside it in its row, or on
// the form's row under it.
QLabel *mesajDupaCamp(QLineEdit *camp)
{
    QWidget *parinte = camp->parentWidget();
    // A field without a parent, or in a grid, gets no label; its frame and description still tell
    // the error.
    QLayout *l = parinte ? layoutCuCamp(parinte->layout(), camp) : nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(l)) {
        QLabel *mesaj = eroareCamp(camp->objectName() + u"_eroare"_s, parinte);
        mesaj->setWordWrap(true);
        box->insertWidget(box->indexOf(camp) + 1, mesaj);
        return mesaj;
    }
    if (auto *form = qobject_cast<QFormLayout *>(l)) {
        int rand = -1;
        QFormLayout::ItemRole rol{};
        form->getWidgetPosition(camp, &rand, &rol);
        QLabel *mesaj = eroareCamp(camp->objectName() + u"_eroare"_s, parinte);
        mesaj->setWordWrap(true);
        // The null label leaves the form's first column empty, so the message stands under the
        // field: field on row 2, message on row 3.
        form->insertRow(rand + 1, static_cast<QWidget *>(nullptr), mesaj);
        return mesaj;
    }
    return nullptr;
}

} // namespace

VerificareCamp::VerificareCamp(QLineEdit *camp, QString numeCamp, Regula regula, QLabel *mesaj)
    : QObject(camp), m_camp(camp), m_nume(std::move(numeCamp)), m_regula(std::move(regula)), m_mesaj(mesaj)
{
    setObjectName(u"verificareCamp"_s);
    connect(camp, &QLineEdit::textChanged, this, &VerificareCamp::verifica);
    // A value wrong from the start emits schimbat() here, before anyone can connect to it.
    verifica();
}

QString VerificareCamp::motiv() const
{
    // A field already destroyed or an empty rule counts as right.
    return m_camp && m_regula ? m_regula(m_camp->text()) : QString();
}

void VerificareCamp::verifica()
{
    if (!m_camp)
        return;
    const QString acum = motiv();
    const bool corect = acum.isEmpty();
    if (!corect && !m_mesaj)
        m_mesaj = mesajDupaCamp(m_camp);
    m_camp->setProperty("error", !corect);
    // Restyling sets the theme's least height again: a field its form made taller keeps its height.
    const int inaltime = m_camp->minimumHeight();
    // Changing a property does not make a style sheet match its selectors again; unpolish and
    // polish do.
    m_camp->style()->unpolish(m_camp);
    m_camp->style()->polish(m_camp);
    m_camp->setMinimumHeight(std::max(inaltime, m_camp->minimumHeight()));
    m_camp->setAccessibleDescription(acum);
    if (m_mesaj) {
        m_mesaj->setText(acum);
        m_mesaj->setVisible(!corect);
    }
    // A new reason for a still wrong value changes the label without a signal.
    if (corect != m_corect) {
        m_corect = corect;
        Q_EMIT schimbat(corect);
    }
}

QList<VerificareCamp *> verificari(const QWidget *zona)
{
    QList<VerificareCamp *> ale;
    if (!zona)
        return ale;
    // A dialog opened from the zone checks its own fields.
    for (VerificareCamp *v : zona->findChildren<VerificareCamp *>()) {
        if (v->camp() && v->camp()->window() == zona->window())
            ale.append(v);
    }
    return ale;
}

QString primaGreseala(const QWidget *zona)
{
    for (const VerificareCamp *v : verificari(zona)) {
        const QString m = v->motiv();
        if (!m.isEmpty())
            return v->numeCamp().isEmpty() ? m : v->numeCamp() + u": "_s + m;
    }
    return {};
}

bool opresteLaGreseala(QWidget *zona)
{
    for (VerificareCamp *v : verificari(zona)) {
        if (v->motiv().isEmpty())
            continue;
        // Painted again first: the rule's inputs may have changed since the last typing.
        v->verifica();
        snack(zona->window(), primaGreseala(zona), AppTheme::error);
        if (v->camp())
            v->camp()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

} // namespace kit
