#pragma once

#include "models/cadre_models.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QPushButton;
namespace kit {
class SelectorData;
}

// Records an absence: the discipline and, when the school lets absences be entered on any
// day, the date. Like the grade dialog it only collects; the caller saves and closes it.
class ElevAbsentaDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElevAbsentaDialog)
public:
    ElevAbsentaDialog(const QList<Subject> &subjects, std::optional<Subject> implicit, bool dataLibera,
                      const QDate &azi, QWidget *parent);

    std::optional<Subject> subiect() const;
    // Only with the free-date flag; nothing means the server records today.
    std::optional<QDate> data() const;

Q_SIGNALS:
    void confirmat();

private:
    void _actualizeaza();

    QList<Subject> m_subjects;
    QComboBox *m_disciplina;
    kit::SelectorData *m_data = nullptr;
    QPushButton *m_ok;
};
