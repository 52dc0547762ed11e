/*
 * Builds the data dialogs of one record and runs their saves. The base dialog makes the frame, the
 * error line and the buttons; a subclass fills the scrolling column and gives the body through
 * corp(). A press on the save button only emits salveaza once the checks pass; salveazaDinDialog
 * then marks the dialog busy, awaits the operation and either accepts the dialog or shows the
 * error. The body recorded at the first show is what later bodies are compared with to find
 * unsaved changes.
 */
#include "screens/overprint/dialog_date_overprint.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "core/overprint/valori_verificate.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"
#include "widgets/verificare_camp.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

DialogDateOverprint::DialogDateOverprint(const QString &titlu, const QString &pictograma, const QColor &culoare,
                                         const QJsonObject &inregistrare, QWidget *parent)
    : QDialog(parent), m_inregistrare(inregistrare), m_culoare(culoare)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titlu);
    auto *l = new QVBoxLayout(this);
    auto *linieTitlu = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(kit::pixmapPictograma(pictograma, culoare, 22));
    linieTitlu->addWidget(icon);
    auto *t = new QLabel(titlu, this);
    t->setObjectName(u"titluDialog"_s);
    t->setTextFormat(Qt::PlainText);
    kit::fontLaMarime(t, 15, kit::Greutate::bold);
    linieTitlu->addWidget(t, 1);
    l->addLayout(linieTitlu);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *corp = new QWidget(scroll);
    corp->setFixedWidth(480);
    m_continut = new QVBoxLayout(corp);
    m_continut->setContentsMargins(0, 0, 8, 0);
    auto *elev = new QLabel(overprint_ui::linieElev(inregistrare), corp);
    elev->setObjectName(u"linieElev"_s);
    elev->setTextFormat(Qt::PlainText);
    kit::fontLaMarime(elev, 12, kit::Greutate::bold);
    m_continut->addWidget(elev);
    scroll->setWidget(corp);
    // The column is fixed at 480 and there is no horizontal scroll bar, so the view needs the
    // extra 24 to keep the right edge in sight beside the vertical one.
    scroll->setMinimumWidth(480 + 24);
    scroll->setMinimumHeight(420);
    l->addWidget(scroll, 1);

    m_eroare = kit::textEroare(u"eroareDialog"_s, this);
    m_eroare->hide();
    l->addWidget(m_eroare);

    auto *butoane = kit::subsolDialog(this);
    QPushButton *renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renuntaDialog"_s);
    m_salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveazaDialog"_s);
    kit::butonInCuloare(m_salveaza, QColor(culoare));
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salveaza, &QPushButton::clicked, this, [this] {
        // A wrong grade or number is named and gets the focus; nothing is sent.
        if (kit::opresteLaGreseala(this))
            return;
        Q_EMIT salveaza();
    });
    l->addWidget(butoane);
    // corp() is pure virtual here, so it must not run during this constructor; the test of
    // m_pornire comes first and holds it back until the first show. The call needs this-> because
    // the local widget corp hides the method.
    auto *garda = new kit::GardaModificari(this, [this] { return m_pornire && this->corp() != *m_pornire; });
    garda->setButonSalvare(m_salveaza);
}

// Recorded only once: showing a hidden dialog again keeps the first body, so edits made before
// still count as changes.
void DialogDateOverprint::showEvent(QShowEvent *event)
{
    // Filled by then: the subclass made its fields before it was shown.
    if (!m_pornire)
        m_pornire = corp();
    QDialog::showEvent(event);
}

// The heading is a child of the scrolling column but is not placed in it; the caller adds it to a
// layout.
QLabel *DialogDateOverprint::titluGrup(const QString &text)
{
    auto *h = new QLabel(text, m_continut->parentWidget());
    h->setTextFormat(Qt::PlainText);
    kit::textInCuloare(h, QColor(m_culoare));
    h->setStyleSheet(u"margin-top:10px;"_s);
    kit::fontLaMarime(h, 12.5, kit::Greutate::bold);
    return h;
}

// Called with true before a save and with false after a refusal. The focus is noted before the
// button is disabled, since disabling moves it. On the way back the button is enabled first, so
// that it passes the isEnabled test when it was the one holding the focus. The pointer turns null
// if that widget has been deleted meanwhile.
void DialogDateOverprint::setOcupat(bool ocupat)
{
    if (ocupat)
        m_focusSalvare = focusWidget();
    m_salveaza->setEnabled(!ocupat);
    // The disabled button handed the focus on down the chain (to another field, or a date's
    // clear button): it goes back where the user was.
    if (!ocupat && m_focusSalvare && m_focusSalvare->isEnabled())
        m_focusSalvare->setFocus(Qt::OtherFocusReason);
}

// An empty text hides the line, which is how a new save clears the previous failure.
void DialogDateOverprint::arataEroare(const QString &mesaj)
{
    m_eroare->setText(mesaj);
    m_eroare->setVisible(!mesaj.isEmpty());
}

// isVisible also depends on the dialog: while that is hidden the result is empty, even if a
// message has been set.
QString DialogDateOverprint::eroare() const
{
    return m_eroare->isVisible() ? m_eroare->text() : QString();
}

DialogCampuriOverprint::DialogCampuriOverprint(const QJsonObject &inregistrare,
                                               const QList<overprint::GrupCampuri> &grupe, const Texte &texte,
                                               QWidget *parent)
    : DialogDateOverprint(texte.titlu, texte.pictograma, texte.culoare, inregistrare, parent)
{
    setObjectName(u"dialogCampuri"_s);
    // The widget that carries the column's layout, used as parent of the fields and labels; inside
    // this constructor the name hides the method corp().
    QWidget *corp = continut()->parentWidget();
    if (!texte.explicatie.isEmpty()) {
        auto *e = new QLabel(texte.explicatie, corp);
        e->setObjectName(u"explicatieCampuri"_s);
        e->setWordWrap(true);
        kit::ton(e, kit::Ton::secundar);
        kit::fontLaMarime(e, 11);
        continut()->addWidget(e);
    }
    QList<QLabel *> etichete;
    for (const overprint::GrupCampuri &g : grupe) {
        QLabel *h = titluGrup(g.nume);
        h->setObjectName(u"grupCampuri"_s);
        continut()->addWidget(h);
        auto *form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (const overprint::CampPlasat &c : g.campuri) {
            auto *e = new QLineEdit(c.valoare, corp);
            e->setObjectName(u"camp_"_s + c.col);
            auto *eticheta = new QLabel(c.eticheta, corp);
            eticheta->setTextFormat(Qt::PlainText);
            // addRow sets a buddy only on labels it makes itself from text, and the row's widget
            // may be a column and not the field, so the link is made by hand.
            eticheta->setBuddy(e);
            form->addRow(eticheta, overprint_ui::campRand(e, c.col, c.eticheta));
            etichete.append(eticheta);
            m_campuri.append({c.col, e});
        }
        continut()->addLayout(form);
    }
    // Each group is a form of its own: one label width lines the fields of all groups up.
    int latime = 0;
    // Polishing applies the style and its font before the size is asked for; the dialog is not
    // shown yet, so this would otherwise not have happened. Labels 80, 130 and 95 wide all get a
    // minimum of 130.
    for (QLabel *e : std::as_const(etichete)) {
        e->ensurePolished();
        latime = std::max(latime, e->sizeHint().width());
    }
    for (QLabel *e : std::as_const(etichete))
        e->setMinimumWidth(latime);
    continut()->addStretch(1);
}

// The id is copied as a JSON value, so a number stays a number, and a record without one gives a
// body without the key. Emptied fields are sent as empty strings. If two fields share a col, the
// later one's text is kept.
QJsonObject DialogCampuriOverprint::corp() const
{
    QJsonObject out{{u"id"_s, inregistrare().value(u"id"_s)}};
    for (const auto &[col, e] : m_campuri)
        out.insert(col, e->text().trimmed());
    return out;
}

namespace overprint_ui {

// Both parameters are taken by value so that they live in the coroutine across the await. The
// dialog may be destroyed while the operation runs, so the pointer is tested again after it. A
// dialog already gone at the start gives false and the operation is not run.
QCoro::Task<bool> salveazaDinDialog(QPointer<DialogDateOverprint> dialog, std::function<QCoro::Task<>()> operatie)
{
    if (!dialog)
        co_return false;
    dialog->setOcupat(true);
    dialog->arataEroare({});
    // Esc and the close button wait for the answer, which the dialog then shows.
    const kit::GardaSalvare garda(dialog);
    try {
        co_await operatie();
    } catch (const std::exception &error) {
        // The buttons come back before the message is shown; if the dialog is gone, the failure is
        // told only by the false result.
        if (dialog) {
            dialog->setOcupat(false);
            dialog->arataEroare(mesajEroare(error));
        }
        co_return false;
    }
    // The dialog is left busy on success, as it closes now. True means the operation succeeded,
    // even when no dialog is left to close.
    if (dialog)
        dialog->accept();
    co_return true;
}

// A record with nume "Pop" and prenume "Ana" gives "Pop Ana — CNP " followed by its cnp.
QString linieElev(const QJsonObject &inregistrare)
{
    return json::text(inregistrare, u"nume") + u' ' + json::text(inregistrare, u"prenume") + u" — CNP "_s
        + json::text(inregistrare, u"cnp");
}

// The key is copied into the check because it runs at later edits, after this call's reference has
// ended. A key without a rule adds nothing.
void verificaCamp(QLineEdit *camp, const QString &cheie, const QString &eticheta)
{
    if (overprint::areVerificare(cheie))
        new kit::VerificareCamp(camp, eticheta, [cheie](const QString &text) { return overprint::motivValoare(cheie, text); });
}

// The caller must add the returned widget to its row, not the field: for a checked key the field
// is moved into a new parent.
QWidget *campRand(QLineEdit *camp, const QString &cheie, const QString &eticheta)
{
    if (!overprint::areVerificare(cheie))
        return camp;
    // The column takes the field's present parent, so it has to be made before the field is moved
    // into it.
    auto *coloana = new QWidget(camp->parentWidget());
    auto *l = new QVBoxLayout(coloana);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    camp->setParent(coloana);
    l->addWidget(camp);
    // Attached last, when the field already sits in the column where the reason is to appear.
    verificaCamp(camp, cheie, eticheta);
    return coloana;
}

} // namespace overprint_ui
