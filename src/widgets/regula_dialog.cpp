#include "widgets/regula_dialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "widgets/tema.h"

using namespace Qt::StringLiterals;

namespace kit {
namespace {

constexpr const char *kSalvareInCurs = "veridanSalvareInCurs";
constexpr const char *kFaraEnter = "veridanFaraEnter";

QDialogButtonBox *cutiaButonului(const QPushButton *buton)
{
    return qobject_cast<QDialogButtonBox *>(buton->parentWidget());
}

bool butonProceda(const QPushButton *buton)
{
    const QDialogButtonBox *cutie = cutiaButonului(buton);
    if (!cutie)
        return false;
    const QDialogButtonBox::ButtonRole rol = cutie->buttonRole(const_cast<QPushButton *>(buton));
    return rol == QDialogButtonBox::AcceptRole || rol == QDialogButtonBox::YesRole;
}

QList<QPushButton *> butoaneleDialogului(QDialog *dialog)
{
    QList<QPushButton *> butoane = dialog->findChildren<QPushButton *>();
    // A dialog opened from this one keeps its own buttons.
    butoane.removeIf([dialog](const QPushButton *b) { return b->window() != dialog; });
    return butoane;
}

void aplicaButonului(QPushButton *buton)
{
    if (butonDeRenuntare(buton) || distructiv(buton) || buton->property(kFaraEnter).toBool()) {
        buton->setDefault(false);
        buton->setAutoDefault(false);
    } else if (!buton->isDefault()) {
        buton->setAutoDefault(false);
    }
}

// The footer's look of a button in a dialog's box: the proceeding one filled in the primary
// colour, a destructive one filled red, the rest as text. A look the screen chose stays.
void marcheazaInSubsol(QPushButton *b, bool singurulProceda)
{
    const QDialogButtonBox *cutie = cutiaButonului(b);
    if (!cutie || b->property("role").isValid() || b->property("ton").isValid() || !b->styleSheet().isEmpty())
        return;
    const bool pericol = distructiv(b) || cutie->buttonRole(b) == QDialogButtonBox::DestructiveRole;
    QString subsol;
    if (pericol)
        subsol = u"pericol"_s;
    else if (butonProceda(b) && (b->isDefault() || singurulProceda))
        subsol = u"principal"_s;
    if (b->property("subsol").toString() == subsol)
        return;
    b->setProperty("subsol", subsol.isEmpty() ? QVariant() : QVariant(subsol));
    b->style()->unpolish(b);
    b->style()->polish(b);
}

// With nothing focused, a footer gives the focus to its first proceeding button: a step that
// destroys (or that Enter must not take) hands it to the declining button, so that Space on
// opening does not take that step.
void focusNuPeDistructiv(QDialog *dialog)
{
    auto *b = qobject_cast<QPushButton *>(dialog->focusWidget());
    if (!b || !(distructiv(b) || b->property(kFaraEnter).toBool()))
        return;
    if (QDialogButtonBox *cutie = cutiaButonului(b))
        for (QAbstractButton *x : cutie->buttons())
            if (auto *nu = qobject_cast<QPushButton *>(x); nu && butonDeRenuntare(nu) && !nu->isHidden()) {
                nu->setFocus(Qt::OtherFocusReason);
                return;
            }
}

// Runs when a dialog is shown, after its children (button boxes pick their default then) and
// before the dialog's own fallback would make the first auto-default button the default.
void aplicaDialogului(QDialog *dialog)
{
    const QList<QPushButton *> butoane = butoaneleDialogului(dialog);
    bool areImplicit = false;
    QList<QPushButton *> proceda;
    for (QPushButton *b : butoane) {
        aplicaButonului(b);
        areImplicit = areImplicit || b->isDefault();
        if (butonProceda(b) && !b->isHidden())
            proceda.append(b);
    }
    // A destructive step is never the one Enter takes: with it alone Enter does nothing.
    if (!areImplicit && proceda.size() == 1 && !distructiv(proceda.first())
        && !proceda.first()->property(kFaraEnter).toBool())
        proceda.first()->setDefault(true);
    for (QPushButton *b : butoane)
        marcheazaInSubsol(b, proceda.size() == 1);
    // QDialog gives the focus once the show is over, to the button it last saw as the default.
    QTimer::singleShot(0, dialog, [d = QPointer<QDialog>(dialog)] {
        if (d)
            focusNuPeDistructiv(d);
    });
}

class RegulaDialog final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Polish:
            // A button added to a dialog already open.
            if (auto *b = qobject_cast<QPushButton *>(obj); b && qobject_cast<QDialog *>(b->window()))
                aplicaButonului(b);
            break;
        case QEvent::Show:
            if (auto *d = qobject_cast<QDialog *>(obj))
                aplicaDialogului(d);
            break;
        default:
            break;
        }
        return false;
    }
};

void instaleazaLaPornireRegulaDialog()
{
    instaleazaRegulaDialog();
}

// Tests build their own application object; the rule holds there too.
Q_COREAPP_STARTUP_FUNCTION(instaleazaLaPornireRegulaDialog)

// Refuses Esc and every close of the dialog but its own accept() and reject(): those close
// through a close event that the dialog's own filter, installed after this one, eats first.
class FiltruSalvare final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj != parent())
            return false;
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->matches(QKeySequence::Cancel)) {
            e->accept();
            return true;
        }
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void instaleazaRegulaDialog()
{
    static QPointer<RegulaDialog> regula;
    if (regula || !QCoreApplication::instance())
        return;
    regula = new RegulaDialog(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(regula);
}

void faraEnter(QPushButton *buton)
{
    buton->setProperty(kFaraEnter, true);
    buton->setDefault(false);
    buton->setAutoDefault(false);
}

bool butonDeRenuntare(const QPushButton *buton)
{
    if (const QDialogButtonBox *cutie = cutiaButonului(buton)) {
        const QDialogButtonBox::ButtonRole rol = cutie->buttonRole(const_cast<QPushButton *>(buton));
        if (rol == QDialogButtonBox::RejectRole || rol == QDialogButtonBox::NoRole)
            return true;
    }
    static const QStringList cuvinte{u"Anulează"_s, u"Renunță"_s, u"Renunț"_s,  u"Închide"_s, u"Nu"_s,    u"Anuleaza"_s,
                                     u"Renunta"_s,  u"Renunt"_s,  u"Inchide"_s, u"Cancel"_s,  u"Close"_s, u"No"_s};
    QString text = buton->text();
    text.remove(u'&');
    return cuvinte.contains(text.trimmed(), Qt::CaseInsensitive);
}

GardaSalvare::GardaSalvare(QDialog *dialog) : m_dialog(dialog)
{
    if (!dialog)
        return;
    dialog->setProperty(kSalvareInCurs, dialog->property(kSalvareInCurs).toInt() + 1);
    m_filtru = new FiltruSalvare(dialog);
    dialog->installEventFilter(m_filtru);
    for (QPushButton *b : butoaneleDialogului(dialog)) {
        if (b->isEnabled() && butonDeRenuntare(b)) {
            b->setEnabled(false);
            m_oprite.append(b);
        }
    }
}

GardaSalvare::~GardaSalvare()
{
    delete m_filtru;
    if (!m_dialog)
        return;
    m_dialog->setProperty(kSalvareInCurs, std::max(0, m_dialog->property(kSalvareInCurs).toInt() - 1));
    for (const QPointer<QPushButton> &b : std::as_const(m_oprite))
        if (b)
            b->setEnabled(true);
}

bool salvareInCurs(const QDialog *dialog)
{
    return dialog && dialog->property(kSalvareInCurs).toInt() > 0;
}

} // namespace kit
