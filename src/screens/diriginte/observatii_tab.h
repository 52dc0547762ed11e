#pragma once

#include "models/cadre_models.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace kit {
class ListaCarduri;
}

// The pupil detail's observations page: the quick entries (click sends, a long press asks
// for a message), the list of observations sent, and a free-text line. It only shows and
// forwards; the pupil detail sends and reloads.
class ObservatiiTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ObservatiiTab)
public:
    explicit ObservatiiTab(QWidget *parent = nullptr);

    void afiseaza(const QList<Observatie> &observatii);
    QString textIntrare() const;
    void golesteIntrare();

Q_SIGNALS:
    void rapida(int index);
    void rapidaCuMesaj(int index);
    void textTrimis();
    void stergere(const Observatie &observatie);

private:
    QList<Observatie> m_observatii;
    kit::ListaCarduri *m_lista;
    QLineEdit *m_intrare;
};
