#pragma once

#include "core/chestionare/teste_lansare.h"
#include "models/teste_models.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QCheckBox;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
}

// The new launch: the questionnaire, the title, the instructions, the window, the password,
// the random order, and the classes ticked with their pupils. Closes with true once sent.
class CreareLansareScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreareLansareScreen)
public:
    explicit CreareLansareScreen(QWidget *parent = nullptr);
    kit::ListaCarduri *clase() const { return m_clase; }

    struct Stare
    {
        QList<ClasaLansare> clase;
        std::optional<Chestionar> chestionar;
        QDateTime inceput, sfarsit;
        bool randomizat = true;
        bool loadingClase = true;
        std::optional<QString> eroareClase;
        bool lansare = false;
        int eleviInIncarcare = 0;
        QHash<int, QList<teste::ElevLansare>> elevi; // by "id_clasa"
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _loadClase();
    QCoro::Task<> _onClasaToggle(int index, bool bifata);
    QCoro::Task<> _pickDateTime(bool start);
    QCoro::Task<> _lanseaza();
    void _alegeChestionar(const Chestionar &c);

private:
    void _selecteazaChestionar();
    void _deseneaza();
    void _deseneazaChestionar();
    void _deseneazaClase();
    void _numaraElevi();
    void _bifaRand(int rand, bool bifat);
    void _deseneazaFereastra();
    void _msg(const QString &text, bool eroare);

    Stare m_stare;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_textEroare = nullptr;
    QWidget *m_cutie = nullptr;
    QLineEdit *m_titlu = nullptr;
    QPlainTextEdit *m_nota = nullptr;
    QLineEdit *m_parola = nullptr;
    QPushButton *m_inceput = nullptr;
    QPushButton *m_sfarsit = nullptr;
    QCheckBox *m_randomizat = nullptr;
    QProgressBar *m_progresElevi = nullptr;
    kit::ListaCarduri *m_clase = nullptr;
    // Each row of `m_clase`: its class (-1 for a school's heading) and pupil (-1 for the class).
    QList<std::pair<int, int>> m_randuriClase;
    QLabel *m_numarElevi = nullptr;
    QPushButton *m_lanseaza = nullptr;
};

// The questionnaires that may be launched (those with questions), searched and filtered by
// discipline; a tap hands the chosen one back and closes the picker.
class SelecteazaChestionarScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelecteazaChestionarScreen)
public:
    SelecteazaChestionarScreen(std::function<void(const Chestionar &)> laAlegere, QWidget *parent = nullptr);

    bool loading() const { return m_loading; }
    const QList<Chestionar> &afisate() const { return m_afisate; }
    kit::ListaCarduri *lista() const { return m_lista; }
    QCoro::Task<> _load();

private:
    void _applyFilters();

    std::function<void(const Chestionar &)> m_laAlegere;
    QList<Chestionar> m_toate;
    QList<Chestionar> m_afisate;
    QString m_cautare;
    QString m_disciplina;
    bool m_loading = true;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_eroare = nullptr;
    QVBoxLayout *m_discipline = nullptr;
    QLabel *m_numar = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};
