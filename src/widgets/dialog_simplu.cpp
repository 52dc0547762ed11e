/*
 * Lays out a dialog as a heading, a stretching content area and a row of buttons at the right. A
 * plain button ends the dialog with its own code; a save button runs its task through
 * salveazaDeschis, which accepts the dialog on success. Save buttons share one error line, made
 * when the first of them is added.
 */
#include "widgets/dialog_simplu.h"

#include "widgets/dialog_salvare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/text_simplu.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

QLabel *titluInDialog(const QString &titlu, QWidget *dialog)
{
    QLabel *t = textSimplu(titlu, dialog, u"font-size:13pt;font-weight:bold;"_s);
    t->setObjectName(u"titluDialog"_s);
    return t;
}

DialogSimplu::DialogSimplu(const QString &nume, const QString &titlu, QWidget *parent, int latime, int inaltime)
    : QDialog(parent)
{
    setObjectName(nume);
    setWindowTitle(titlu);
    setAttribute(Qt::WA_DeleteOnClose);
    if (latime > 0)
        setFixedWidth(latime);
    if (inaltime > 0)
        setFixedHeight(inaltime);
    m_radacina = new QVBoxLayout(this);
    m_radacina->addWidget(titluInDialog(titlu, this));
    m_continut = new QVBoxLayout;
    m_radacina->addLayout(m_continut, 1);
    m_butoane = new QWidget(this);
    auto *r = new QHBoxLayout(m_butoane);
    r->setContentsMargins(0, 8, 0, 0);
    r->addStretch(1);
    m_radacina->addWidget(m_butoane);
}

QPushButton *DialogSimplu::buton(const QString &text, const QString &nume, int cod, bool principal)
{
    auto *b = new QPushButton(text, m_butoane);
    b->setObjectName(nume);
    // Otherwise Enter in a field could press this button, since buttons in a QDialog are
    // auto-default.
    b->setAutoDefault(false);
    varianta(b, principal ? Varianta::plin : Varianta::text);
    connect(b, &QPushButton::clicked, this, [this, cod] { done(cod); });
    m_butoane->layout()->addWidget(b);
    return b;
}

QPushButton *DialogSimplu::butonSalvare(const QString &text, const QString &nume, std::function<QCoro::Task<>()> salvare)
{
    if (!m_eroare) {
        m_eroare = eroareSalvare(this);
        // With the heading at index 0, the content at 1 and the buttons at 2, the line goes in at
        // 2 and moves the buttons to 3.
        m_radacina->insertWidget(m_radacina->indexOf(m_butoane), m_eroare);
    }
    auto *b = new QPushButton(text, m_butoane);
    b->setObjectName(nume);
    b->setAutoDefault(false);
    varianta(b, Varianta::plin);
    QPointer<QPushButton> pb(b);
    connect(b, &QPushButton::clicked, this, [this, pb, salvare = std::move(salvare)] {
        // The call takes a copy of salvare, so the button can run it again after a refusal.
        ruleazaFundal(salveazaDeschis(this, pb.data(), m_eroare, salvare));
    });
    m_butoane->layout()->addWidget(b);
    return b;
}

} // namespace kit
