/*
 * Turns a click on a flag button into a ready-written e-mail that names the screen. The static
 * functions build the text and the mailto link without touching a widget, so raporteazaContinutAi
 * also serves a caller that has no button. That function hands the link to the system and, when
 * this fails, shows a box with the same address to copy by hand.
 */
#include "widgets/report_ai_action.h"

#include "core/app_constants.h"
#include "platform/system/desktop_opener.h"

#include <QEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

// The icon size has to be set before _deseneazaIcon runs, because the pixmap takes its size from
// it.
ReportAiAction::ReportAiAction(QString numeEcran, QWidget *parent) : QToolButton(parent), m_numeEcran(std::move(numeEcran))
{
    setObjectName(u"raporteazaAi"_s);
    setToolTip(u"Raportează conținut AI nepotrivit"_s);
    setAccessibleName(toolTip());
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(22, 22));
    _deseneazaIcon();
    connect(this, &QToolButton::clicked, this, [this] { raporteazaContinutAi(this, m_numeEcran); });
}

QString ReportAiAction::subiect()
{
    return u"VERIDAN III — Raportare conținut AI nepotrivit"_s;
}

QString ReportAiAction::corp(const QString &numeEcran)
{
    return u"Raportez un conținut generat de inteligența artificială care mi se pare nepotrivit.\n\nEcran: "_s
        + numeEcran
        + u"\n\nDescrierea problemei (ce a generat AI-ul și de ce este nepotrivit):\n\n\n— Trimis din aplicația VERIDAN III"_s;
}

// Apart from the marks listed here, the reserved characters are encoded: & becomes %26 and a line
// break %0A, so a screen name cannot end the body early.
QByteArray ReportAiAction::codificaComponenta(const QString &text)
{
    return QUrl::toPercentEncoding(text, "!*'()");
}

QUrl ReportAiAction::link(const QString &adresa, const QString &numeEcran)
{
    // The address is a setting: whatever it holds must not open a query or a fragment.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(adresa, "@!$'()*+,;=") + "?subject="
        + codificaComponenta(subiect()) + "&body=" + codificaComponenta(corp(numeEcran));
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void ReportAiAction::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    // The icon takes the text colour of wherever the button sits (an app bar or a page).
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        _deseneazaIcon();
}

// The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it is 44
// pixels wide, while the coordinates still run to 22. The ratio must be set before the painter
// begins.
void ReportAiAction::_deseneazaIcon()
{
    const qreal dpr = devicePixelRatioF();
    QPixmap pixmap(iconSize() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::ButtonText), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // An outlined flag on its pole, drawn on a 22 × 22 grid.
    p.drawLine(QPointF(5, 3), QPointF(5, 19.5));
    QPainterPath steag;
    steag.moveTo(5, 4);
    steag.lineTo(17, 4);
    steag.lineTo(14.5, 8);
    steag.lineTo(17, 12);
    steag.lineTo(5, 12);
    p.drawPath(steag);
    p.end();
    setIcon(QIcon(pixmap));
}

void raporteazaContinutAi(QWidget *ecran, const QString &numeEcran)
{
    QPointer<QWidget> garda(ecran);
    const QString adresa = AppConstants::supportEmail();
    if (platform::openWithDefaultHandler(ReportAiAction::link(adresa, numeEcran)))
        return;
    // A null ecran still gets the box, without a parent; a screen destroyed during the call ends
    // here. The button passes its own m_numeEcran by reference, so numeEcran must not be read once
    // the button is gone.
    if (ecran && !garda)
        return;

    // open() returns at once, so the box lives on the heap and deletes itself when closed.
    auto *alerta = new QMessageBox(ecran);
    alerta->setObjectName(u"raportareAiFaraEmail"_s);
    alerta->setAttribute(Qt::WA_DeleteOnClose);
    alerta->setWindowTitle(u"Raportează conținut AI nepotrivit"_s);
    alerta->setIcon(QMessageBox::NoIcon);
    alerta->setTextFormat(Qt::PlainText);
    alerta->setText(u"Nu am putut deschide aplicația de email.\n\nTrimiteți sesizarea la adresa:\n"_s + adresa
                    + u"\n\nMenționați ecranul ("_s + numeEcran
                    + u") și conținutul generat de AI care este nepotrivit."_s);
    alerta->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    alerta->addButton(u"Închide"_s, QMessageBox::RejectRole);
    alerta->open();
}
