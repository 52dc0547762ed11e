#pragma once

#include "core/overprint/formular_diploma.h"
#include "screens/overprint/dialog_date_overprint.h"

#include <QHash>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace kit {
class ButonData;
}

// A diploma's form from a constant field list ("Din Excel", "Manual"): headings, notes,
// text fields and issue-date buttons over the Romanian calendar.
class DialogFormularDiploma final : public DialogDateOverprint
{
    Q_OBJECT
public:
    DialogFormularDiploma(const QJsonObject &inregistrare, const QString &titlu, const QList<overprint::RandFormular> &lista,
                          const QColor &culoare, QWidget *parent);

    QJsonObject corp() const override;
    overprint::DataFormular data(const QString &cheie) const { return m_date.value(cheie); }

private:
    struct RandData
    {
        QString eticheta;
        kit::ButonData *buton = nullptr;
        QToolButton *sterge = nullptr;
    };
    void _arataData(const QString &cheie);

    QList<overprint::RandFormular> m_lista;
    QHash<QString, QLineEdit *> m_texte;
    QHash<QString, overprint::DataFormular> m_date;
    QHash<QString, RandData> m_randuriData;
};
