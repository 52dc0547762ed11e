#pragma once

#include "core/cataloage/catalog_ordine_logic.h"
#include "widgets/loc_focus.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
namespace kit {
class DialogSalvare;
}

// The secretariat's editor of one class catalogue: the header card with its dialog, one card a
// column with add, edit and delete, and the column proposals from the class's framework
// curriculum. A column is never written over another one by accident.
class CatalogEditorScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogEditorScreen)
public:
    CatalogEditorScreen(int id, QString titlu, QWidget *parent = nullptr);

    struct Stare
    {
        std::optional<QJsonObject> header;
        QJsonArray coloane;
        QJsonObject lookups;
        bool loading = false;
    };
    const Stare &stare() const { return m_stare; }
    int _id() const { return m_id; }

    QCoro::Task<> _load();
    QCoro::Task<> _loadLookups();
    kit::DialogSalvare *_editHeader();
    kit::DialogSalvare *_editProf(std::optional<QJsonObject> coloana = std::nullopt);
    QCoro::Task<> _delProf(QJsonObject coloana);
    QCoro::Task<> _propuneColoane();

Q_SIGNALS:
    void incarcat();
    void mesaj(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _msg(const catalog_ordine::Mesaj &mesaj);
    void _deseneaza();
    QWidget *_focusInLocul() const;
    QWidget *_cardAntet(QWidget *parent);
    QWidget *_cardColoana(const QJsonObject &coloana, QWidget *parent);
    void _laSalvare(kit::DialogSalvare *dialog, std::shared_ptr<QString> mesaj);

    int m_id;
    QString m_titlu;
    Stare m_stare;
    quint64 m_cerere = 0;
    QVBoxLayout *m_corp = nullptr;
    QPushButton *m_adauga = nullptr;
    // The list is kept across loads and refilled in place.
    QPointer<QScrollArea> m_lista;
    QVBoxLayout *m_randuri = nullptr;
    QPointer<QPushButton> m_propune;
    kit::LocFocus m_loc;
    int m_indexFocus = -1;
};
