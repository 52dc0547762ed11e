/*
 * Builds the scholarship dialogs: a prompt for one value, a result notice and the form that names
 * a class. They differ in who ends their life: cereCamp waits for the answer and releases its own
 * dialog, arataRezultat returns at once and its dialog deletes itself on closing, and DialogClasa
 * is left to its caller, which reads the getters after acceptance. Both forms check their input
 * only on the accept button or Enter, and stay open with the problem shown in an error label until
 * the check passes.
 */
#include "screens/burse/burse_dialoguri.h"

#include "core/sesiune/auth_provider.h"
#include "widgets/cipuri_alegere.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"
#include "widgets/text_simplu.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Starts hidden, so it takes no room in the layout until there is a problem to show.
QLabel *etichetaEroareDialogBurse(QWidget *parinte)
{
    auto *l = kit::textEroare(u"eroare"_s, parinte);
    l->setStyleSheet(u"font-weight: 600;"_s);
    l->hide();
    return l;
}

// Sets text and visibility together: a problem is shown, while nullopt both clears the old message
// and hides the label.
void aratEroareDialogBurse(QLabel *eticheta, const std::optional<QString> &text)
{
    eticheta->setText(text.value_or(QString()));
    eticheta->setVisible(text.has_value());
}

} // namespace

namespace burse_ui {

// Returns a copy, so a caller's session does not change under it when the auth state does; empty
// when the state has no session.
std::optional<UserSession> sesiune()
{
    return authProvider().state().session;
}

QLabel *text(const QString &text, QWidget *parinte, const QString &stil)
{
    return kit::textSimplu(text, parinte, stil);
}

// Returns the text exactly as typed, untrimmed, or nullopt when the dialog was not accepted. An
// accepted empty field gives an empty string, which callers must tell apart from nullopt. The
// request is taken by value so that it stays in the coroutine's frame across the wait.
QCoro::Task<std::optional<QString>> cereCamp(QWidget *parinte, CerereCamp cerere)
{
    auto *dialog = new QDialog(parinte);
    dialog->setObjectName(cerere.nume);
    dialog->setWindowTitle(cerere.titlu);
    dialog->setMinimumWidth(420);
    auto *col = new QVBoxLayout(dialog);
    if (!cerere.antet.isEmpty()) {
        auto *antet = new QLabel(cerere.antet, dialog);
        antet->setTextFormat(Qt::PlainText);
        antet->setWordWrap(true);
        col->addWidget(antet);
    }
    col->addWidget(new QLabel(cerere.eticheta, dialog));
    auto *camp = new QLineEdit(cerere.text, dialog);
    camp->setObjectName(u"camp"_s);
    // These hints only guide on-screen keyboards and do not stop other characters, so `verifica`
    // has to judge the text. Each call replaces the previous hints: if both flags are set, the
    // decimal one wins.
    if (cerere.numeric)
        camp->setInputMethodHints(Qt::ImhDigitsOnly);
    if (cerere.zecimal)
        camp->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    col->addWidget(camp);
    if (!cerere.nota.isEmpty())
        col->addWidget(kit::textSecundar(cerere.nota, dialog));
    QLabel *eroare = etichetaEroareDialogBurse(dialog);
    col->addWidget(eroare);
    // The field is judged when its button or Enter asks, not while it is typed.
    auto *butoane = kit::subsolDialog(dialog);
    butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *ok = butoane->addButton(cerere.ok, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"aplica"_s);
    ok->setDefault(true);
    col->addWidget(butoane);
    QObject::connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Keeps its own copy of the check. An empty `verifica` accepts any text; otherwise a returned
    // problem is shown and the dialog stays open for another try.
    const auto aplica = [dialog, camp, eroare, verifica = cerere.verifica] {
        const std::optional<QString> problema = verifica ? verifica(camp->text()) : std::nullopt;
        aratEroareDialogBurse(eroare, problema);
        if (!problema)
            dialog->accept();
    };
    QObject::connect(butoane, &QDialogButtonBox::accepted, dialog, aplica);
    camp->setFocus();
    // With the initial text selected, the first keystroke replaces it.
    camp->selectAll();
    // The parent may be destroyed during the wait and take the dialog and its field along, so both
    // are tested before use afterwards.
    QPointer<QDialog> p(dialog);
    QPointer<QLineEdit> pc(camp);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    std::optional<QString> text;
    // Read before the dialog is released, since the field belongs to it.
    if (rezultat == QDialog::Accepted && pc)
        text = pc->text();
    if (p)
        p->deleteLater();
    co_return text;
}

// Hands back the label it was given, so the call can sit directly inside the one that adds it to a
// layout.
QLabel *laMijlocRand(QLabel *eticheta, int inaltime)
{
    eticheta->setMinimumHeight(inaltime);
    eticheta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return eticheta;
}

// Opens the notice without waiting for it. The returned pointer is good only until the dialog
// closes, so a caller that keeps it longer needs a QPointer.
QDialog *arataRezultat(QWidget *parinte, const QString &titlu, const QStringList &linii)
{
    auto *dialog = new QDialog(parinte);
    dialog->setObjectName(u"burseRezultat"_s);
    // The close button ends in reject(), and QDialog's done() honours this attribute as well, so
    // both ways of closing delete the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(titlu);
    auto *col = new QVBoxLayout(dialog);
    auto *antet = new QLabel(u"✓  "_s + titlu, dialog);
    antet->setObjectName(u"titlu"_s);
    antet->setTextFormat(Qt::PlainText);
    kit::ton(antet, kit::Ton::succes);
    antet->setStyleSheet(u"font-weight: bold;font-size: 15px;"_s);
    col->addWidget(antet);
    auto *continut = new QWidget(dialog);
    continut->setFixedWidth(460);
    auto *randuri = new QVBoxLayout(continut);
    randuri->setContentsMargins(0, 6, 0, 6);
    for (const QString &linie : linii) {
        auto *l = new QLabel(linie, continut);
        l->setObjectName(u"linie"_s);
        // Shows each line literally; automatic detection could take part of it for markup.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        randuri->addWidget(l);
    }
    col->addWidget(continut);
    auto *butoane = kit::subsolDialog(dialog);
    // The reject role sends the button down the same path as Escape.
    butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole)->setObjectName(u"inchide"_s);
    QObject::connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    col->addWidget(butoane);
    dialog->open();
    return dialog;
}

// One form with two shapes. A rename starts with the old class filled in; a move starts with empty
// fields and, if classes exist, offers them as chips. The caller reads the getters after
// acceptance and then releases the dialog.
DialogClasa::DialogClasa(const Date &date, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogClasa"_s);
    setWindowTitle(burse::titluDialogClasa(date.redenumire));
    setMinimumWidth(520);
    auto *col = new QVBoxLayout(this);
    auto *antet = new QLabel(date.antet, this);
    antet->setObjectName(u"antet"_s);
    antet->setTextFormat(Qt::PlainText);
    antet->setWordWrap(true);
    col->addWidget(antet);

    auto *campuri = new QHBoxLayout;
    // Builds one column of caption, field and hint, and returns the field. The widgets get the
    // dialog as parent explicitly because `campuri` joins the dialog's layout only later; the
    // equal stretch gives both columns the same share.
    const auto camp = [this, campuri](const QString &eticheta, const QString &indiciu, const QString &nume) {
        auto *bloc = new QVBoxLayout;
        bloc->addWidget(new QLabel(eticheta, this));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(nume);
        bloc->addWidget(edit);
        bloc->addWidget(kit::textSecundar(indiciu, this));
        campuri->addLayout(bloc, 1);
        return edit;
    };
    m_clasa = camp(u"Clasa (număr)"_s, u"0 = pregătitoare"_s, u"clasa"_s);
    m_clasa->setInputMethodHints(Qt::ImhDigitsOnly);
    m_litera = camp(u"Litera / denumirea"_s, u"ex. A, B, A NR.1"_s, u"litera"_s);
    m_litera->setInputMethodHints(Qt::ImhUppercaseOnly);
    col->addLayout(campuri);

    if (date.redenumire) {
        // A label not found in the table yields a default pair, so the fields simply start empty.
        const burse::ClasaLitera pereche = date.clase.perEticheta.value(*date.redenumire);
        m_clasa->setText(pereche.clasa);
        m_litera->setText(pereche.litera);
    } else if (!date.clase.perEticheta.isEmpty()) {
        auto *eticheta = new QLabel(u"Sau alege o clasă existentă:"_s, this);
        col->addWidget(eticheta);
        auto *chipuri = new kit::CipuriAlegere(this);
        chipuri->setObjectName(u"claseExistente"_s);
        chipuri->setAccessibleName(eticheta->text());
        QList<kit::Cip> cipuri;
        // Runs parallel to `cipuri`, so a chip's index finds its class and letter: index 2 fills
        // the fields from the third label. Both lists must be appended to together.
        QList<burse::ClasaLitera> perechi;
        for (const QString &e : date.clase.etichete()) {
            cipuri.append({e, e});
            perechi.append(date.clase.perEticheta.value(e));
        }
        chipuri->setCipuri(std::move(cipuri));
        // Captures the pairs by value because the local list ends with the constructor. m_eroare
        // is assigned further down, so this slot counts on being called only after construction.
        connect(chipuri, &kit::CipuriAlegere::ales, this, [this, perechi](int rand) {
            if (rand < 0 || rand >= perechi.size())
                return;
            m_clasa->setText(perechi.at(rand).clasa);
            m_litera->setText(perechi.at(rand).litera);
            // The message concerned the values just replaced, so it goes away with them.
            aratEroareDialogBurse(m_eroare, std::nullopt);
        });
        col->addWidget(chipuri);
    }
    // The box is created only when there is text for later months; urmatoare() treats its absence
    // as a no.
    if (!date.luniUrmatoare.isEmpty()) {
        m_urmatoare = new QCheckBox(date.luniUrmatoare, this);
        m_urmatoare->setObjectName(u"urmatoare"_s);
        col->addWidget(m_urmatoare);
        col->addWidget(kit::textSecundar(u"doar unde elevul are încă vechea clasă"_s, this));
    }
    col->addWidget(kit::textSecundar(
        u"Se schimbă doar în modulul Burse — clasele din catalog nu se ating. Lunile trecute rămân cum sunt."_s, this));
    m_eroare = etichetaEroareDialogBurse(this);
    col->addWidget(m_eroare);
    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *ok = butoane->addButton(date.redenumire ? u"Redenumește"_s : u"Mută"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"aplica"_s);
    // Enter in either field presses it.
    ok->setDefault(true);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(butoane, &QDialogButtonBox::accepted, this, &DialogClasa::_aplica);
    col->addWidget(butoane);
    (date.redenumire ? m_litera : m_clasa)->setFocus();
}

// Surrounding spaces are dropped, so " 5 " is read as "5". The same holds for the letter, while
// spaces inside it stay, as in "A NR.1".
QString DialogClasa::clasa() const { return m_clasa->text().trimmed(); }
QString DialogClasa::litera() const { return m_litera->text().trimmed(); }
bool DialogClasa::urmatoare() const { return m_urmatoare && m_urmatoare->isChecked(); }
// Tests isHidden() rather than isVisible(), because a label inside a dialog not yet on screen is
// not visible even when it has an error set.
QString DialogClasa::eroare() const { return m_eroare->isHidden() ? QString() : m_eroare->text(); }

// Each attempt replaces or clears the previous message, and the dialog is accepted only when
// burse::aplica reports no problem.
void DialogClasa::_aplica()
{
    const std::optional<QString> problema = burse::aplica(m_clasa->text(), m_litera->text());
    aratEroareDialogBurse(m_eroare, problema);
    if (!problema)
        accept();
}

} // namespace burse_ui
