/*
 * Shows the pupils of the class with their register entry and lets the tutor edit one entry in a
 * dialog. _citeste supplies the list, and the header and the cards are both drawn from it: _antet
 * counts the completed entries and _rand picks each card's icon with the same registruCompletat
 * test, so the figure and the ticks agree. editeaza fills a dialog from the pupil's stored entry
 * and passes on two callbacks, one that builds the body from the fields and one that sends it.
 */
#include "screens/diriginte/registru_matricol_tab.h"

#include "core/cadre/cadre_api_provider.h"
#include "foundation/json_util.h"
#include "widgets/lista_carduri.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class DialogRegistru final : public QDialog
{
public:
    DialogRegistru(const QString &nume, const QJsonObject &registru, QWidget *parent) : QDialog(parent)
    {
        setObjectName(u"dialogRegistru"_s);
        setWindowTitle(u"Registru Matricol — "_s + nume);
        setFixedWidth(400);
        auto *root = new QVBoxLayout(this);
        root->addWidget(diriginte_ui::titluDialog(u"Registru Matricol — "_s + nume, this));
        auto *form = new QFormLayout;
        // The pattern also matches an empty text, so a number or a page can be cleared. The volume
        // gets no validator and takes letters too.
        auto *cifre = new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this);
        m_numar = camp(u"numar"_s, json::text(registru, u"numar"), cifre);
        m_volumul = camp(u"volumul"_s, json::text(registru, u"volumul"), nullptr);
        m_pagina = camp(u"pagina"_s, json::text(registru, u"pagina"), cifre);
        form->addRow(u"Număr"_s, m_numar);
        form->addRow(u"Volumul"_s, m_volumul);
        form->addRow(u"Pagina"_s, m_pagina);
        root->addLayout(form);
        diriginte_ui::butoaneDialog(this, root);
    }

    // Reads the fields at the moment of the call, so it needs the dialog to be still alive.
    json::PerechiOrdonate corp(const QJsonValue &cnp) const
    {
        return diriginte::corpRegistru(cnp, m_numar->text(), m_volumul->text(), m_pagina->text());
    }

private:
    QLineEdit *camp(const QString &nume, const QString &text, QValidator *validator)
    {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(nume);
        if (validator) {
            edit->setValidator(validator);
            edit->setInputMethodHints(Qt::ImhDigitsOnly);
        }
        // A stored value that is not all digits is shown as it came; typing only adds digits.
        edit->setText(text);
        return edit;
    }

    QLineEdit *m_numar;
    QLineEdit *m_volumul;
    QLineEdit *m_pagina;
};

} // namespace

RegistruMatricolTab::RegistruMatricolTab(QWidget *parent) : TabListaElevi(parent)
{
    setObjectName(u"registruMatricolTab"_s);
    // Called from this constructor's body, where this class's overrides are in force; from a base
    // constructor they could not be reached.
    reincarca();
}

QCoro::Task<QList<QJsonObject>> RegistruMatricolTab::_citeste()
{
    co_return co_await cadreApiProvider()->getDiriginteRegistru();
}

QWidget *RegistruMatricolTab::_antet(QWidget *parent)
{
    int completate = 0;
    // With 30 pupils of whom 12 have a complete entry, the header is given 12 and 30.
    for (const QJsonObject &e : elevi())
        completate += diriginte::registruCompletat(e) ? 1 : 0;
    return diriginte_ui::antetCompletare(u"menu_book"_s, u"Registru completat: "_s, completate, int(elevi().size()),
                                         parent, [this] { reincarca(); });
}

kit::RandCard RegistruMatricolTab::_rand(const QJsonObject &elev) const
{
    const bool completat = diriginte::registruCompletat(elev);
    kit::RandCard r = diriginte_ui::randElev(completat ? u"check"_s : u"add"_s,
                                             completat ? diriginte_ui::kVerde : diriginte_ui::kRosu,
                                             diriginte::numeLista(elev), elev, {diriginte::linieRegistru(elev)});
    if (!completat)
        r.culoareSubtitlu = QColor(Qt::gray);
    return r;
}

void RegistruMatricolTab::editeaza(const QJsonObject &elev)
{
    auto *dialog = new DialogRegistru(diriginte::numeDialog(elev), diriginte::registruDe(elev), this);
    const QJsonValue cnp = elev.value(u"cnp"_s);
    // The pupil's identifier is captured by value, so the body stays tied to the pupil the dialog
    // was opened for. The dialog itself is captured as a bare pointer, so the first callback may
    // run only while it exists.
    editeazaCu(dialog, [dialog, cnp] { return dialog->corp(cnp); },
               [](json::PerechiOrdonate corp) { return cadreApiProvider()->saveDiriginteRegistru(std::move(corp)); });
}
