#pragma once

#include "core/cataloage/catalog_ordine_logic.h"
#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

// What the header must hold before the server is asked for a proposal.
class DialogCerinte final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogCerinte)
public:
    DialogCerinte(const catalog_ordine::Cerinte &cerinte, QWidget *parent);
    QPushButton *butonVezi() const { return m_vezi; }

private:
    QPushButton *m_vezi = nullptr;
};

// The server's proposal row by row: tick, column number, teacher, discipline text. The editor
// hands over the writes, which run with the dialog open.
class DialogRevizie final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogRevizie)
public:
    DialogRevizie(const QJsonObject &propunere, const QString &titlu, QWidget *parent);

    QList<catalog_ordine::RandRevizie> revizie() const { return m_revizie; }
    void bifeaza(int rand, bool bifat);
    void alegeCandidat(int rand, int pozitie);
    void setNumar(int rand, const QString &numar);
    QPushButton *butonScrie() const { return m_scrie; }

private:
    void _actualizeaza();

    QJsonArray m_randuri;
    QList<catalog_ordine::RandRevizie> m_revizie;
    QList<QCheckBox *> m_bife;
    QList<QLineEdit *> m_numere;
    QList<QComboBox *> m_alegeri;
    QList<QFrame *> m_fonduri;
    QPushButton *m_scrie = nullptr;
};
