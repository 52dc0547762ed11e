/*
 * Supplies ready-made widgets, two-step date and time entry and a link fallback to the
 * questionnaire screens. The functions keep no state between calls: what they build belongs to the
 * Qt parent passed in, and the chips and buttons come back without a click handler, so the caller
 * connects them. The link dialog and the password field wire up their own behaviour. Only
 * alegeDataOra is a coroutine; it waits on two pickers in turn and checks after each that its
 * parent still exists.
 */
#include "screens/chestionare/teste_lansare_ui.h"

#include "core/adrese_web.h"
#include "core/ceas.h"
#include "core/limite_data.h"
#include "platform/system/desktop_opener.h"
#include "widgets/alege_data.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace teste_lansare_ui {

void deschideLinkPdf(QWidget *parent, const QString &link)
{
    // An empty link is dropped silently, without opening the dialog.
    if (link.isEmpty())
        return;
    if (const std::optional<QUrl> adresa = adrese_web::adresaWeb(link))
        if (platform::openWithDefaultHandler(*adresa))
            return;
    // Reached both when the link is no web address and when the system could not open it, so the
    // user still gets the text.
    auto *d = new QDialog(parent);
    d->setObjectName(u"linkPdf"_s);
    // The dialog frees itself: open() below returns at once and no pointer to it is kept.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(u"Link PDF"_s);
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(u"Link PDF"_s, d, u"font-weight:bold;font-size:15px;"_s));
    QLabel *text = kit::textSimplu(link, d, {}, u"link"_s);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    l->addWidget(text);
    QPushButton *inchide = kit::butonSubsol(kit::subsolDialog(d, l), u"Închide"_s, QDialogButtonBox::RejectRole,
                                            u"inchide"_s);
    // accept and reject would serve equally well here, since no one reads the dialog's result.
    QObject::connect(inchide, &QPushButton::clicked, d, &QDialog::accept);
    d->open();
}

QPushButton *chipMic(const QString &icon, const QString &text, const QColor &culoare, QWidget *parent,
                     const QString &nume)
{
    // A button shows its text as it is, and the clickable chips need one anyway.
    auto *c = new QPushButton(kit::pictograma(icon, culoare, 14), text, parent);
    c->setObjectName(nume.isEmpty() ? u"chipMic"_s : nume);
    c->setFocusPolicy(Qt::NoFocus);
    // The arguments fill the markers in order, so red, green and blue must come before the name.
    // For QColor(0x75, 0x75, 0x75) this gives the background rgba(117,117,117,26) and the text
    // colour #757575. An alpha of 26 out of 255 is about 10 %, and name() leaves out any alpha of
    // the colour itself.
    c->setStyleSheet(u"QPushButton{background:rgba(%1,%2,%3,26);color:%4;border:none;border-radius:10px;"
                     u"padding:2px 8px;font-size:12px;}"_s
                         .arg(culoare.red())
                         .arg(culoare.green())
                         .arg(culoare.blue())
                         .arg(culoare.name()));
    return c;
}

QPushButton *chipAlegere(const QString &text, bool ales, QWidget *parent, const QString &nume)
{
    auto *c = new QPushButton(text, parent);
    c->setObjectName(nume);
    // The chip flips its own checked state on a click. It joins no button group here, so a caller
    // that wants a single choice must uncheck the others.
    c->setCheckable(true);
    c->setChecked(ales);
    c->setCursor(Qt::PointingHandCursor);
    kit::varianta(c, kit::Varianta::cip);
    return c;
}

QPushButton *butonContur(const QString &icon, const QString &text, const QColor &culoare, QWidget *parent,
                         const QString &nume)
{
    auto *b = new QPushButton(kit::pictograma(icon, culoare, 18), text, parent);
    b->setObjectName(nume);
    b->setCursor(Qt::PointingHandCursor);
    // The single argument replaces both %1 markers, so the border and the text share one colour.
    b->setStyleSheet(u"QPushButton{border:1px solid %1;color:%1;border-radius:6px;padding:4px 10px;background:white;}"_s
                         .arg(culoare.name()));
    return b;
}

// curent and prima are taken by value because the coroutine outlives the caller's expression while
// a picker is open; references could dangle by then. The parent is a bare pointer, hence the
// QPointer beside it.
QCoro::Task<std::optional<QDateTime>> alegeDataOra(QWidget *parent, QDateTime curent, QDate prima)
{
    QPointer<QWidget> self(parent);
    const LimiteData limite(prima, ceas::acum().date().addDays(365));
    // curent may lie outside the limits, for instance before prima, so the picker's starting day
    // is fitted to them first.
    const QDate start = limite.limiteaza(curent.date());
    const std::optional<QDate> zi = co_await kit::alegeZi(parent, u"Alege data"_s, limite, start);
    // The check on self has to come before the second picker, which uses parent again.
    if (!zi || !self)
        co_return std::nullopt;
    const QTime oraStart(curent.time().hour(), curent.time().minute());
    const std::optional<QTime> ora = co_await kit::alegeOra(parent, u"Alege ora"_s, oraStart);
    if (!ora || !self)
        co_return std::nullopt;
    // Seconds are dropped on purpose: with 14:35:20 in curent the time picker starts at 14:35, and
    // confirming it unchanged returns 14:35:00 on the chosen day.
    co_return QDateTime(*zi, QTime(ora->hour(), ora->minute()));
}

QPushButton *butoaneDialog(QDialog *d, QVBoxLayout *l, const QString &nu, const QString &da, const QString &numeDa)
{
    QDialogButtonBox *b = kit::subsolDialog(d, l);
    QPushButton *butonNu = kit::butonSubsol(b, nu, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    QPushButton *butonDa = kit::butonSubsol(b, da, QDialogButtonBox::AcceptRole, numeDa);
    QObject::connect(butonNu, &QPushButton::clicked, d, &QDialog::reject);
    return butonDa;
}

// An absent error stays absent, so callers can go on testing the optional to learn whether the
// load failed. "timeout" becomes "Eroare: timeout".
std::optional<QString> eroareAfisata(const std::optional<QString> &eroare)
{
    return eroare ? std::optional<QString>(u"Eroare: "_s + *eroare) : std::nullopt;
}

QLineEdit *campParola(const QString &text, QWidget *parent)
{
    auto *camp = new QLineEdit(text, parent);
    camp->setObjectName(u"parola"_s);
    camp->setEchoMode(QLineEdit::Password);
    QAction *arata = camp->addAction(kit::pictograma(u"visibility"_s, QColor(0x75, 0x75, 0x75), 18),
                                     QLineEdit::TrailingPosition);
    arata->setObjectName(u"arataParola"_s);
    arata->setCheckable(true);
    arata->setToolTip(u"Arată parola"_s);
    // The field is also the connection's context object, so the connection ends with the field and
    // the captured pointer is not used after that.
    QObject::connect(arata, &QAction::toggled, camp, [camp](bool vizibila) {
        camp->setEchoMode(vizibila ? QLineEdit::Normal : QLineEdit::Password);
    });
    return camp;
}

} // namespace teste_lansare_ui
