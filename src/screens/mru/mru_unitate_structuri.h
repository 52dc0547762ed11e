/*
 * Declares the tab that lists a unit's structures and the dialog that edits one of them. The tab
 * gives the dialog its last server answer and gets back just Accepted or Rejected, so after a save
 * it learns the new data by loading again.
 */
#pragma once

#include "screens/mru/mru_unitate_ui.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
namespace kit {
class TabelBife;
}
namespace mru_formular {
class Camp;
}

// The unit register's second tab: the unit's SIIIR structures, searched, added, edited and
// made invalid or valid again; what each change did is what the reload shows.
class TabStructuri final : public mru_unitate_ui::TabUnitate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabStructuri)
public:
    struct Stare
    {
        // True from the start, so the tab counts as loading even before its first request.
        bool incarcare = true;
        std::optional<QString> eroare;
        // The last whole answer, kept because the unit's validity and the form's choice lists are
        // read from it.
        QJsonObject raspuns;
        // Taken from raspuns at each successful load, before any search.
        QList<QJsonObject> structuri;
        QString cautare;
    };

    explicit TabStructuri(int idUnitateSc, QWidget *parent = nullptr);
    ~TabStructuri() override;

    const Stare &stare() const { return m_stare; }
    QList<QJsonObject> afisate() const;
    kit::TabelBife *tabel() const { return m_tabel; }

    QCoro::Task<> incarca() override;
    QCoro::Task<> editeaza(std::optional<QJsonObject> structura);
    QCoro::Task<> schimbaStarea(QJsonObject structura, bool valid);

private:
    void _redeseneaza();
    void _randuri();

    int m_id;
    Stare m_stare;
    // Number of the latest load; raspunsNou watches it by reference to recognise outdated answers.
    int m_cerere = 0;
    QStackedWidget *m_stiva;
    QLabel *m_eroare;
    QLineEdit *m_cauta;
    QLabel *m_total;
    QPushButton *m_adauga;
    QWidget *m_banda;
    kit::TabelBife *m_tabel;
    QLabel *m_faraStructuri;
    // The structures now in the table, row by row.
    QList<QJsonObject> m_afisate;
};

// One structure's form; closes with Accepted after a save, Rejected by "Renunță" or otherwise.
class StructuraDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StructuraDialog)
public:
    StructuraDialog(int idUnitateSc, std::optional<QJsonObject> structura, const QJsonObject &raspuns,
                    QWidget *parent = nullptr);
    ~StructuraDialog() override;

    mru_formular::Camp *camp(const QString &cheie) const;
    bool ocupat() const { return m_ocupat; }
    QCoro::Task<> salveaza();

private:
    void _stareButoane();

    int m_id;
    // 0 for a structure not yet created.
    int m_isStructuri;
    // Chosen ids in the order of ru::kListeStructura; an empty slot means nothing chosen.
    std::array<std::optional<int>, 4> m_lk;
    // In the order of ru::cheiStructura, which differs from the order on screen.
    QList<mru_formular::Camp *> m_c;
    QWidget *m_formular;
    QLabel *m_eroare;
    QPushButton *m_renunta;
    QPushButton *m_salveaza;
    QWidget *m_inel;
    bool m_valid = true;
    bool m_ocupat = false;
};
