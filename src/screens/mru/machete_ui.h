#pragma once

#include "core/api/api_mru.h"
#include "screens/mru/mru_dialog.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

// What a host of the templates view gives it: the reply, the two drill-down loaders, what
// opening a unit means, and optionally a download control for a template file's card.
class MacheteGazda
{
public:
    virtual ~MacheteGazda() = default;
    virtual const QJsonObject &rezultate() const = 0;
    virtual QCoro::Task<QJsonObject> incarcaCelula(CelulaMacheta celula) = 0;
    virtual QCoro::Task<QJsonObject> incarcaT4(int rand) = 0;
    virtual void deschideUnitatea(int idUnitSc) = 0;
    virtual QWidget *butonFisier(const QString &cheie, const QString &fisier, QWidget *parent)
    {
        Q_UNUSED(cheie) Q_UNUSED(fisier) Q_UNUSED(parent) return nullptr;
    }
};

// The ministry templates view: the "Machete", "Controale" and "Explicații" tabs built from
// the host's reply, the copy action and the two drill-down dialogs.
class MacheteUi
{
public:
    // `context` carries the dialogs and snack bars; `intro` is the "Machete" tab's first card.
    MacheteUi(MacheteGazda &gazda, QWidget *context, QString intro);
    // An open drill-down goes with its host: its loaders and callbacks are the host's.
    ~MacheteUi();
    Q_DISABLE_COPY_MOVE(MacheteUi)

    QWidget *tabMachete(QWidget *parent);
    QWidget *tabControale(QWidget *parent);
    QWidget *tabExplicatii(QWidget *parent);

    void copiaza(const QString &text, const QString &loc);
    void snack(const QString &text, bool err = false);
    void sursa(CelulaMacheta celula);
    void detaliuT4(int rand);
    // The drill-down shown now, if any.
    MruDialog *dialog() const { return m_dialog; }

private:
    QWidget *_cardFisier(const QJsonObject &fisier, QWidget *parent);
    QWidget *_foaieRand(const QString &cheie, const QJsonObject &foaie, QWidget *parent);
    QWidget *_foaieMatrice(const QString &cheie, const QJsonObject &foaie, QWidget *parent);
    void _copiazaLista(const QString &text);
    void _deschideDinDialog(int idUnitSc);

    MacheteGazda &m_gazda;
    QPointer<QWidget> m_context;
    QString m_intro;
    QPointer<MruDialog> m_dialog;
};
