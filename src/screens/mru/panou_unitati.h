#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;

namespace mru_ui {

// What a units panel knows of the year's units and of how its list is narrowed.
struct StareUnitati
{
    QList<QJsonObject> unitati;
    bool incarcare = true;
    std::optional<QString> eroare;
    QString cautare;
    bool inactive = false;
};

// A panel over the county's units of one year: the units read when it is first shown (a newer
// read makes an older answer stale), kept with their folded search texts, in the stack of
// loading, the error with "Reîncearcă" and the panel's own content (face 2, added by it).
class PanouUnitati : public QWidget
{
    Q_DISABLE_COPY_MOVE(PanouUnitati)
public:
    QCoro::Task<> incarca();

protected:
    PanouUnitati(int idAn, QWidget *parent);
    ~PanouUnitati() override;

    void showEvent(QShowEvent *event) override;

    virtual StareUnitati &_stareUnitati() = 0;
    virtual void _redeseneaza() = 0;
    // Called after the redraw that shows a read's units.
    virtual void _unitatiPrimite() {}
    // The stack's face for the state; true when the content shows.
    bool _aratFata();

    const int m_idAn;
    QStringList m_chei;   // the units' folded search texts, made with each read
    QStackedWidget *m_stiva = nullptr;

private:
    QLabel *m_textEroare = nullptr;
    bool m_pornit = false;
    int m_cerere = 0;
};

} // namespace mru_ui
