#pragma once

#include <QByteArray>
#include <QString>

// What a generator needs of the screen that asked for a document; the screen side
// implements it (the generators know nothing of widgets; kit::EcranWidget is the usual one).
class EcranApelant
{
public:
    virtual ~EcranApelant() = default;
    // A screen that has closed gets its file written but not opened.
    virtual bool esteAfisat() const = 0;
    // Opens the file with the default application; false with the reason when it cannot.
    virtual bool deschide(const QString &cale, QString *motiv) = 0;
    virtual void arataMesaj(const QString &text) = 0;
    // A written file that did not open: the message, with a way to its folder where the
    // screen has one.
    virtual void arataNedeschis(const QString &cale, const QString &text)
    {
        Q_UNUSED(cale);
        arataMesaj(text);
    }
};

// Opens a written file while the screen is shown; when that fails and the screen is still
// shown, it says why ("Nu s-a putut deschide PDF: " and the reason).
inline void deschideDacaAfisat(EcranApelant &ecran, const QString &cale)
{
    if (!ecran.esteAfisat())
        return;
    QString motiv;
    if (!ecran.deschide(cale, &motiv) && ecran.esteAfisat())
        ecran.arataNedeschis(cale, QStringLiteral("Nu s-a putut deschide PDF: ") + motiv);
}

// Writes a generated PDF to `cale` whole or not at all (an `AppError` "Fișierul PDF nu a
// putut fi scris: …" when it cannot), then opens it as above when there is a screen.
// Returns `cale`.
QString scriePdfSiDeschide(EcranApelant *ecran, const QString &cale, const QByteArray &pdf);
