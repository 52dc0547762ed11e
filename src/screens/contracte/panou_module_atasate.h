#pragma once

#include "core/contracte/contracte_service.h"
#include "models/contracte_models.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStackedWidget>

#include <functional>
#include <utility>

#include <qcoro/qcorotask.h>

class QLabel;
class QListWidget;
class QTabWidget;

// Where a document's attached modules come from and go to, and the texts of its kind.
struct SursaModuleAtasate
{
    std::function<QCoro::Task<QJsonObject>()> citeste;                      // "get_module"
    std::function<QCoro::Task<QJsonObject>(QList<QJsonObject>)> scrie;      // "set_module", the whole list
    std::function<QCoro::Task<contracte::Lista<ModulContract>>()> biblioteca;
    QString textGol;            // the empty list's second line
    QString bibliotecaGoala;    // the orange warning of an empty library; none when empty
};

// The "Module" tab of a numbered document's page (contracts, letters, minutes): the count,
// the cards in the attached order (dragged to reorder, opened for their text and "Elimină")
// and "Adaugă modul". Every change sends the whole list renumbered by position; a refused or
// failed one is shown in red and the back office's list is read again.
class PanouModuleAtasate final : public QStackedWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanouModuleAtasate)
public:
    // Messages show on `ecran`.
    PanouModuleAtasate(SursaModuleAtasate sursa, QWidget *ecran, QWidget *parent);

    const QList<QJsonObject> &moduleAtasate() const { return m_atasate; }
    const QList<ModulContract> &biblioteca() const { return m_biblioteca; }
    bool incarca() const { return m_incarca; }
    QListWidget *lista() const { return m_lista; }

    QCoro::Task<> _incarcaModule();
    // A drag from `de` dropped before position `la` of the list as it was.
    QCoro::Task<> _reordoneazaModule(int de, int la);
    QCoro::Task<> _stergeModul(int pozitie);
    QCoro::Task<> _adaugaModul();
    QCoro::Task<> _atasazaModul(ModulContract modul);

private:
    void _arata();
    QCoro::Task<> _trimite(QList<QJsonObject> lista, bool reincarca);

    SursaModuleAtasate m_sursa;
    QPointer<QWidget> m_ecran;
    QList<QJsonObject> m_atasate;
    QList<ModulContract> m_biblioteca;
    bool m_incarca = true;
    bool m_reconstruieste = false;
    QLabel *m_numar = nullptr;
    QStackedWidget *m_corp = nullptr;
    QListWidget *m_lista = nullptr;
};

namespace detalii_ui {
// A "Detalii" row: the grey bold label in a 180 px column, the value wrapping beside it;
// both plain text.
QWidget *randDetaliu(const QString &eticheta, const QString &valoare, QWidget *parent);
// A document page's tabs under its indigo bar: white labels, a white line under the chosen
// one, the others in translucent white.
QTabWidget *taburiDocument(QWidget *parent);

// The scrolling "Detalii" tab of those rows.
QWidget *paginaDetalii(const QString &nume, const QList<std::pair<QString, QString>> &randuri, QWidget *parent);
} // namespace detalii_ui
