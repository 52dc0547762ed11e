#pragma once

// The warning shown before a transcript is printed when its class averages differ from the
// ones the catalogue archive saved: the user either goes on or gives up.

#include <QDialog>
#include <QList>

#include <qcoro/qcorotask.h>

struct DiferentaMedie;

class AvertizeazaDiferenteMediiDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AvertizeazaDiferenteMediiDialog)
public:
    AvertizeazaDiferenteMediiDialog(const QList<DiferentaMedie> &diferente, QWidget *parent);
    ~AvertizeazaDiferenteMediiDialog() override;
};

// True at once for an empty list, with no dialog. Otherwise shows the dialog over the calling
// screen and answers true only through its confirming button; Escape, "Renunță" or the
// screen closing meanwhile answer false.
QCoro::Task<bool> avertizeazaDiferenteMedii(QWidget *ecran, QList<DiferentaMedie> diferente);
