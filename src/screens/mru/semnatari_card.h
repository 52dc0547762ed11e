#pragma once

#include "widgets/loc_focus.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;
namespace kit {
class SelectorData;
class CardPliabil;
}
namespace mru_formular {
class Camp;
}

// The year's signatories of the allocation documents and the project's two approval dates,
// in a folded card. Nothing is sent until "Salvează semnatarii".
class SemnatariCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SemnatariCard)
public:
    struct Stare
    {
        std::optional<QDate> data1;
        std::optional<QDate> data2;
        bool areRand = false;
        bool incarcare = true;
        bool salvare = false;
        std::optional<QString> eroare;
    };

    SemnatariCard(int idAn, bool doarCitire, QWidget *parent = nullptr);
    ~SemnatariCard() override;

    const Stare &stare() const { return m_stare; }
    kit::CardPliabil *card() const { return m_card; }
    // The role's field, by its key ("general" … "secretar").
    mru_formular::Camp *camp(const QString &rol) const;
    kit::SelectorData *campData(int nr) const { return nr == 1 ? m_data1 : m_data2; }
    QString subtitlu() const;

    QCoro::Task<> incarca();
    QCoro::Task<> salveaza();
    void redeseneaza();

private:
    void _arataParti();
    // The save body of what the card holds now.
    QJsonObject _corp() const;

    int m_idAn;
    bool m_doarCitire;
    bool m_desfacut = false;   // the body has been unfolded once
    Stare m_stare;
    kit::CardPliabil *m_card = nullptr;
    QWidget *m_corp = nullptr;
    QWidget *m_incarcare = nullptr;
    QWidget *m_continut = nullptr;
    QLabel *m_faraRand = nullptr;
    QList<mru_formular::Camp *> m_campuri;
    kit::SelectorData *m_data1 = nullptr;
    kit::SelectorData *m_data2 = nullptr;
    QVBoxLayout *m_salvareLoc = nullptr;
    QPointer<QWidget> m_randSalvare;
    std::optional<std::pair<std::optional<QString>, bool>> m_salvareDesenata;   // what the save row shows
    QJsonObject m_salvat;   // what the server holds, as the save body would send it
    kit::LocFocus m_loc;
};
