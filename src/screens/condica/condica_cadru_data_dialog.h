#pragma once

#include "widgets/cereri_noi.h"
#include "widgets/dialog_salvare.h"

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QJsonObject>
#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kit {
class ButonData;
}

// One teacher's day for an intervention or an assisted signature: the teacher, the day,
// one timetabled hour of it (or the whole day) and an optional reason. Accepted only with
// a teacher and a day; `rezultat` then holds "cnp", "data", "motiv" and "id_orar".
class DialogCadruData final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogCadruData)
public:
    DialogCadruData(QColor culoare, QString textButon, QString descriere, QString titlu, QList<QJsonObject> cadre,
                    int idAnScolar, QWidget *parent);

    QJsonObject rezultat() const { return m_rezultat; }
    const QList<QJsonObject> &ore() const { return m_ore; }

private:
    QCoro::Task<> _incarcaOre();
    void _deseneazaOre();
    void _confirma();

    QList<QJsonObject> m_cadre;
    int m_idAn;
    std::optional<QString> m_cnp;
    std::optional<QDate> m_zi;
    QList<QJsonObject> m_ore;
    bool m_incarcareOre = false;
    kit::CereriNoi m_cereriOre;
    QJsonObject m_rezultat;

    QComboBox *m_cadru;
    kit::ButonData *m_ziBtn;
    QProgressBar *m_progres;
    QLabel *m_oraEticheta;
    QComboBox *m_ora;
    QLabel *m_indiciu;
    QPlainTextEdit *m_motiv;
};
