#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;
class VeridanAppBar;

// One order of study documents, new or edited: promotion, kind (typed to filter the list)
// and number of forms. It stays open with what was typed while a save fails.
class FormularComanda final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormularComanda)
public:
    // Saves the promotion, the kind and the number; throws on failure.
    using Salvare = std::function<QCoro::Task<>(int promotia, int tip, int numarul)>;

    FormularComanda(std::optional<QJsonObject> comanda, QList<QJsonObject> promotii, QList<QJsonObject> tipuri,
                    Salvare salvare, QWidget *parent = nullptr);
    ~FormularComanda() override;

    std::optional<int> promotia() const { return m_promotia; }
    std::optional<int> tip() const { return m_tip; }
    QString eroare() const;

    QCoro::Task<> _ok();

private:
    void _seteazaSalvare(bool salvare);

    QList<QJsonObject> m_tipuri;
    Salvare m_salvare;
    std::optional<int> m_promotia;
    std::optional<int> m_tip;
    bool m_salvareInCurs = false;
    QComboBox *m_promotii = nullptr;
    QLineEdit *m_tipCtrl = nullptr;
    QLineEdit *m_nr = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveaza = nullptr;
    QProgressBar *m_progres = nullptr;
};

// The unit's orders of study documents: add, edit and delete those in work, tick "Blocat"
// to send one to the inspectorate, print the list and write it to a workbook.
class ActeComenziScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActeComenziScreen)
public:
    explicit ActeComenziScreen(QWidget *parent = nullptr);
    ~ActeComenziScreen() override;

    struct Stare
    {
        bool incarcare = true;
        QString eroare;
        QList<QJsonObject> comenzi;
        QList<QJsonObject> promotii;
        QList<QJsonObject> tipuri;
        QSet<int> ocupate;
        QString mesaj;
        bool mesajSucces = true;
    };
    const Stare &stare() const { return m_stare; }
    // The orders' table, while orders are shown.
    QTableView *tabel() const { return m_tabel; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _formular(std::optional<QJsonObject> comanda);
    QCoro::Task<> _sterge(QJsonObject comanda);
    QCoro::Task<> _blocheaza(QJsonObject comanda, bool valoare);
    void _arata(const QString &text, bool succes = true);
    void _tipareste();
    void _excel();

private:
    void _redeseneaza();
    QWidget *_tabel(QWidget *parent);

    Stare m_stare;
    VeridanAppBar *m_bara = nullptr;
    QVBoxLayout *m_zona = nullptr;
    QPointer<QWidget> m_continut;
    QPointer<QTableView> m_tabel;
    struct TabelPastrat
    {
        int rand = -1;
        int coloana = 0;
        int derulare = 0;
        bool focus = false;
        bool inAsteptare = false;
    };
    TabelPastrat m_tabelPastrat;
};
