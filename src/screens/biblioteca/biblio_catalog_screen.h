#pragma once

#include "core/biblioteca/biblioteca_texte.h"

#include <QJsonObject>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class QComboBox;
class QLineEdit;
namespace kit {
class ListaCarduri;
}

// The library's titles: a search by text (350 ms after the last keystroke) and by kind,
// each title with its counts of copies; a title opens in the editor above the list.
class BiblioCatalogScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioCatalogScreen)
public:
    static constexpr int kIntarziere = 350;

    explicit BiblioCatalogScreen(QWidget *parent = nullptr);

    QCoro::Task<> _load();
    // Opens the editor (a new title when no id) and reloads once it is gone or replaced.
    QCoro::Task<> _open(std::optional<int> idTitlu);
    void alegeTip(int index);

    const QList<QJsonObject> &titluri() const { return m_titluri; }
    bool incarca() const { return m_incarca; }
    bool cautareProgramata() const { return m_timer.isActive(); }
    QString tip() const { return m_tip; }

private:
    void _arata();

    ApiBiblioteca &m_api;
    QList<QJsonObject> m_titluri;
    bool m_incarca = false;
    QString m_tip;
    QLineEdit *m_cautare = nullptr;
    QComboBox *m_tipuri = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QTimer m_timer;
    biblioteca::UltimaCerere m_cerere;
};
