/*
 * Builds the modal form for one order of study documents and runs its save. The constructor fills
 * the fields from an existing order when one is given; after that the combo box and the text field
 * write each choice into m_promotia and m_tip, while the number is read from its field only when
 * saving. _ok() checks the three values, passes them to the m_salvare callback and waits for it,
 * then closes the dialog, or shows the failure and gives the buttons back.
 */
#include "screens/acte_comenzi/formular_comanda.h"

#include "core/acte_comenzi/acte_comenzi_logic.h"
#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/json_util.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/text_simplu.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace ac = acte_comenzi;

namespace {

constexpr auto kRosuFormularComanda = "#D32F2F";

} // namespace

FormularComanda::FormularComanda(std::optional<QJsonObject> comanda, QList<QJsonObject> promotii,
                                 QList<QJsonObject> tipuri, Salvare salvare, QWidget *parent)
    : QDialog(parent), m_tipuri(std::move(tipuri)), m_salvare(std::move(salvare))
{
    setObjectName(u"formularComanda"_s);
    setModal(true);
    setWindowTitle(comanda ? u"Modifică comanda"_s : u"Comandă nouă de acte de studii"_s);
    setFixedWidth(560);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(24, 20, 24, 16);
    auto *titlu = kit::textSimplu(windowTitle(), this, u"font-size:18px;font-weight:bold;"_s);
    titlu->setObjectName(u"titlu"_s);
    l->addWidget(titlu);

    l->addWidget(kit::textSimplu(u"Promoția"_s, this));
    m_promotii = new QComboBox(this);
    m_promotii->setObjectName(u"promotia"_s);
    m_promotii->setMaxVisibleItems(12); // about 360 units
    for (const QJsonObject &p : promotii)
        m_promotii->addItem(json::text(p, u"promotia"), json::looseInt(p.value(u"id"_s)));
    if (comanda) {
        const int id = json::looseInt(comanda->value(u"id_promotia"_s));
        // A promotion the server no longer offers is not kept unseen: the user chooses again.
        if (m_promotii->findData(id) >= 0)
            m_promotia = id;
    }
    // Filling the box selects its first item by itself; -1 takes that away, so a new order, or one
    // whose promotion is gone from the list, starts without a choice.
    m_promotii->setCurrentIndex(m_promotia ? m_promotii->findData(*m_promotia) : -1);
    // activated is sent for the user's picks and not for changes made by code, so m_promotia must
    // be set by hand wherever code moves the index.
    connect(m_promotii, &QComboBox::activated, this,
            [this](int i) { m_promotia = m_promotii->itemData(i).toInt(); });
    l->addWidget(m_promotii);

    l->addWidget(kit::textSimplu(u"Tipul actului de studii (scrieți ca să căutați)"_s, this));
    m_tipCtrl = new QLineEdit(this);
    m_tipCtrl->setObjectName(u"tip"_s);
    QStringList nume;
    for (const QJsonObject &t : m_tipuri)
        nume.append(json::text(t, u"denumire"));
    auto *completer = new QCompleter(new QStringListModel(nume, this), this);
    completer->setObjectName(u"tipuri"_s);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    m_tipCtrl->setCompleter(completer);
    auto *lista = m_tipCtrl->addAction(kit::pictograma(u"arrow_drop_down"_s, QColor(u"#616161"_s), 20),
                                       QLineEdit::TrailingPosition);
    connect(lista, &QAction::triggered, this, [this, completer] {
        // An empty prefix matches every name, so the arrow opens the whole list whatever is typed
        // in the field.
        completer->setCompletionPrefix(QString());
        completer->complete();
        m_tipCtrl->setFocus();
    });
    // The text goes in before textChanged is connected, so m_tip is the order's own id_tip;
    // connected earlier, the text would set it by a search among m_tipuri.
    if (comanda) {
        m_tipCtrl->setText(json::text(*comanda, u"tip"));
        m_tip = json::looseInt(comanda->value(u"id_tip"_s));
    }
    // Only a text that names a kind of the list counts; any other text clears the choice, so
    // the saved kind is always the one shown.
    connect(m_tipCtrl, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_tip = ac::tipDinText(m_tipuri, text); });
    l->addWidget(m_tipCtrl);

    l->addWidget(kit::textSimplu(u"Numărul de acte"_s, this));
    m_nr = new QLineEdit(this);
    m_nr->setObjectName(u"numarul"_s);
    m_nr->setMaxLength(5);
    m_nr->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,5}"_s), m_nr));
    m_nr->setInputMethodHints(Qt::ImhDigitsOnly);
    if (comanda)
        m_nr->setText(json::text(*comanda, u"numarul"));
    l->addWidget(m_nr);

    m_eroare = kit::textSimplu(QString(), this, u"color:%1;font-weight:600;"_s.arg(QLatin1String(kRosuFormularComanda)));
    m_eroare->setObjectName(u"eroare"_s);
    m_eroare->hide();
    l->addWidget(m_eroare);

    l->addSpacing(8);
    const kit::SubsolRenunta rb = kit::subsolRenunta(this);
    QDialogButtonBox *butoane = rb.subsol;
    m_renunta = rb.renunta;
    m_salveaza = new QPushButton(u"Salvează"_s, this);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setMinimumWidth(96);
    // The task is dropped here: _ok() runs at once up to its first wait and goes on by itself
    // afterwards, so it has to handle the save's failures itself.
    connect(m_salveaza, &QPushButton::clicked, this, [this] { _ok(); });
    butoane->addButton(m_salveaza, QDialogButtonBox::AcceptRole);
    l->addWidget(butoane);
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
}

FormularComanda::~FormularComanda() = default;

QString FormularComanda::eroare() const
{
    // isHidden() tells only of the label's own hide(), so the text is reported even while the
    // dialog itself is not on screen; isVisible() would be false then.
    return m_eroare->isHidden() ? QString() : m_eroare->text();
}

// Locks or frees both buttons together with m_salvareInCurs, the flag by which _ok() refuses a
// second start.
void FormularComanda::_seteazaSalvare(bool salvare)
{
    m_salvareInCurs = salvare;
    m_renunta->setEnabled(!salvare);
    m_salveaza->setEnabled(!salvare);
    // The ring stands in the text's place while the save runs; the name stays for screen readers.
    m_salveaza->setText(salvare ? QString() : u"Salvează"_s);
    m_salveaza->setAccessibleName(u"Salvează"_s);
    kit::inelInButon(m_salveaza, salvare, 16, Qt::white);
}

QCoro::Task<> FormularComanda::_ok()
{
    if (m_salvareInCurs)
        co_return;
    const ac::Formular f{m_promotia, m_tip, m_nr->text()};
    if (const std::optional<QString> e = ac::verifica(f)) {
        m_eroare->setText(*e);
        m_eroare->show();
        co_return;
    }
    m_eroare->clear();
    m_eroare->hide();
    _seteazaSalvare(true);
    // The dialog can be destroyed while the save runs; after the wait no member may be touched
    // until self has been tested.
    QPointer<FormularComanda> self(this);
    // Read before the wait, so what is sent is what was checked. The dereferences need
    // ac::verifica() to have refused a form without a promotion, a kind or a readable number.
    const int promotia = *m_promotia;
    const int tip = *m_tip;
    const int numarul = *ac::citesteNumar(f.numar);
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        co_await m_salvare(promotia, tip, numarul);
        if (!self)
            co_return;
        accept();
    } catch (...) {
        if (!self)
            co_return;
        m_eroare->setText(isj_admin::mesaj(std::current_exception()));
        m_eroare->show();
        _seteazaSalvare(false);
    }
}
