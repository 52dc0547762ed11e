/*
 * Opens files and shows messages on behalf of a screen that may be destroyed at any time. The
 * widget is held by QPointer, which turns null with it, so messages are then dropped and the
 * screen counts as not shown; opening a file does not depend on it.
 */
#include "widgets/ecran_widget.h"

#include "platform/system/desktop_opener.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kit {

EcranWidget::EcranWidget(QWidget *ecran) : m_ecran(ecran) {}

bool EcranWidget::esteAfisat() const
{
    return m_ecran && m_ecran->isVisible();
}

bool EcranWidget::deschide(const QString &cale, QString *motiv)
{
    const QFileInfo fisier(cale);
    QString eroare;
    if (cale.isEmpty() || !fisier.isAbsolute() || !fisier.isFile())
        eroare = u"fișierul nu există: "_s + QDir::toNativeSeparators(cale);
    else if (!platform::openFileWithDefaultHandler(fisier.absoluteFilePath()))
        eroare = motivNedeschis(cale);
    // Empty text stands for success; both failure texts begin with fixed words, so neither can be
    // empty.
    if (eroare.isEmpty())
        return true;
    // The reason is optional, and a success leaves the caller's string untouched.
    if (motiv)
        *motiv = eroare;
    return false;
}

QString EcranWidget::motivNedeschis(const QString &cale)
{
    return u"nicio aplicație nu a putut deschide "_s + QDir::toNativeSeparators(QFileInfo(cale).absoluteFilePath());
}

void EcranWidget::arataMesaj(const QString &text)
{
    if (m_ecran)
        snack(m_ecran, text);
}

void EcranWidget::arataNedeschis(const QString &cale, const QString &text)
{
    if (m_ecran)
        snack(m_ecran, text, actiuneArataInFolder(m_ecran, cale));
}

} // namespace kit
